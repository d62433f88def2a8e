#pragma once

#include "ScopedPopupMenu.h"
#include "processor/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The preset menu and save dialog of one editor content. Destroying it dismisses an open menu
    and closes an open save dialog, both with result 0, and no callback reaches the content,
    the preset box or this object afterwards.

    The menu and the dialog get no look-and-feel or parent of their own, so JUCE draws them with
    its default look-and-feel. Message thread only. */
class PresetMenu
{
public:
    /** target: the header's preset box (menu and dialog open at it); onPresetChanged: the
        content's refreshPresetBox (gives the box the manager's current name). */
    PresetMenu (PresetManager& presets, juce::Component& target, std::function<void()> onPresetChanged);
    ~PresetMenu();

    /** showPresetMenu: lists the user files and reads the current name once, shows the menu
        asynchronously, returns at once. */
    void showPresetMenu();

    /** The menu's items: the factory presets (ids 1..), the user files (ids 1000..), "Save
        preset..." (5000) and "Open presets folder" (5001); every item named exactly currentName
        is ticked. A name longer than 60 characters shows at most its first 59 and an ellipsis.
        Only the first 4000 user files are listed, so no id reaches 5000. */
    juce::PopupMenu createMenu (const juce::Array<juce::File>& userFiles, const juce::String& currentName) const;

    /** Acts on a menu result: 1..999 applies a factory preset and 1000..4999 loads one of
        userFiles (the files the menu was built from), both then calling onPresetChanged; 5000
        opens the save dialog; 5001 opens the presets folder; anything else does nothing. */
    void handlePresetMenuResult (int result, const juce::Array<juce::File>& userFiles);

    /** Opens the modal save dialog at the target, proposing the current name ("My preset" for
        exactly "Default"). Returns at once; does nothing while a save dialog is open. */
    void showSaveDialog();

    /** Acts on the save dialog's result: 1 writes the user preset file named after the dialog's
        "name" field (as PresetManager::legalPresetName makes it) and, only when that worked,
        makes the name current and calls onPresetChanged. Any other result, an empty name or a
        null dialog does nothing. */
    void savePresetFromDialog (int result, const juce::AlertWindow* dialog);

    /** The open menu's window and the open save dialog, or null. */
    juce::Component* getMenuWindow() const noexcept { return menuWindow.getWindow(); }
    juce::AlertWindow* getSaveDialog() const noexcept { return saveDialog.getComponent(); }

    /** Opens a folder in the desktop's file manager (openWithDesktop, no shell). Replaceable,
        so that tests launch nothing. */
    std::function<void (const juce::File& folder)> openFolder;

private:
    void openPresetsFolder();
    void presetChanged();

    PresetManager& presets;
    juce::Component& target;
    std::function<void()> onPresetChanged;

    juce::Component::SafePointer<juce::AlertWindow> saveDialog;
    ScopedPopupMenu menuWindow; // last, so that an open menu closes first

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetMenu)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetMenu)
};
