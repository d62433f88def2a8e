#include "PresetMenu.h"

#include "platform/DesktopOpener.h"

namespace
{
    // Menu item ids: a factory preset is firstFactoryId + its index, a user file firstUserId +
    // its position in the list.
    constexpr int firstFactoryId = 1;
    constexpr int lastFactoryId = 999;
    constexpr int firstUserId = 1000;
    constexpr int lastUserId = 4999;
    constexpr int saveId = 5000;
    constexpr int openFolderId = 5001;

    const juce::String presetExtension (".zavp");
    const juce::String defaultPresetName ("Default");
    const juce::String proposedName ("My preset");
    const juce::String nameField ("name");

    // A name of up to 128 characters would stretch the menu across the window; the menu shows
    // the start of a longer one, the box and the file keep the whole name.
    constexpr int maxMenuTextLength = 60;

    juce::String menuText (const juce::String& name)
    {
        if (name.length() <= maxMenuTextLength)
            return name;

        return name.substring (0, maxMenuTextLength - 1).trimEnd() + juce::String::charToString (0x2026); // ellipsis
    }
} // namespace

PresetMenu::PresetMenu (PresetManager& presetManager, juce::Component& targetComponent, std::function<void()> presetChangedCallback)
    : openFolder ([] (const juce::File& folder) { openWithDesktop (folder.getFullPathName()); })
    , presets (presetManager)
    , target (targetComponent)
    , onPresetChanged (std::move (presetChangedCallback))
{
}

PresetMenu::~PresetMenu()
{
    // An open menu closes with menuWindow; results still on their way find this object gone
    // (weak reference) and do nothing. The dialog refers to the target for its placement: it
    // must not outlive it.
    saveDialog.deleteAndZero();
}

juce::PopupMenu PresetMenu::createMenu (const juce::Array<juce::File>& userFiles, const juce::String& currentName) const
{
    juce::PopupMenu menu;

    menu.addSectionHeader ("FACTORY");

    for (size_t i = 0; i < presets.factoryPresets.size(); ++i)
    {
        const auto& name = presets.factoryPresets[i].name;
        menu.addItem (firstFactoryId + (int) i, menuText (name), true, name == currentName);
    }

    if (! userFiles.isEmpty())
    {
        menu.addSectionHeader ("MY PRESETS");

        const auto numListed = juce::jmin (userFiles.size(), lastUserId - firstUserId + 1);

        for (int i = 0; i < numListed; ++i)
        {
            const auto name = userFiles.getReference (i).getFileNameWithoutExtension();
            menu.addItem (firstUserId + i, menuText (name), true, name == currentName);
        }
    }

    menu.addSeparator();
    menu.addItem (saveId, "Save preset...");
    menu.addItem (openFolderId, "Open presets folder");

    return menu;
}

void PresetMenu::showPresetMenu()
{
    const auto userFiles = PresetManager::getUserPresetFiles();
    auto menu = createMenu (userFiles, presets.getCurrentPresetName());

    menuWindow.show (std::move (menu), juce::PopupMenu::Options().withTargetComponent (&target),
                     [self = juce::WeakReference<PresetMenu> (this), userFiles] (int result) {
                         if (auto* presetMenu = self.get())
                             presetMenu->handlePresetMenuResult (result, userFiles);
                     });
}

void PresetMenu::handlePresetMenuResult (int result, const juce::Array<juce::File>& userFiles)
{
    // These ranges undo the numbering of createMenu: id 1 is factory index 0, id 1000 is
    // userFiles[0]. JUCE reports a dismissed menu as 0, which matches no branch.
    if (result >= firstFactoryId && result <= lastFactoryId)
    {
        presets.loadFactoryPreset (result - firstFactoryId);
        presetChanged();
    }
    else if (result >= firstUserId && result <= lastUserId)
    {
        // A file gone since the menu opened loads nothing; the box still shows the current name.
        presets.loadPresetFile (userFiles[result - firstUserId]);
        presetChanged();
    }
    else if (result == saveId)
    {
        showSaveDialog();
    }
    else if (result == openFolderId)
    {
        openPresetsFolder();
    }
}

void PresetMenu::showSaveDialog()
{
    if (saveDialog != nullptr)
    {
        saveDialog->toFront (true);
        return;
    }

    const auto currentName = presets.getCurrentPresetName();

    auto* dialog = new juce::AlertWindow ("Save preset", "Name for your preset:", juce::MessageBoxIconType::NoIcon, &target);
    dialog->addTextEditor (nameField, currentName == defaultPresetName ? proposedName : currentName, {}, false);
    dialog->addButton ("SAVE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // JUCE's dialog buttons come first in the focus order; typing belongs in the name field.
    dialog->getTextEditor (nameField)->setExplicitFocusOrder (1);

    saveDialog = dialog;

    // JUCE calls back before it deletes the dialog.
    auto onClose = [self = juce::WeakReference<PresetMenu> (this), window = juce::Component::SafePointer<juce::AlertWindow> (dialog)] (int result) {
        if (auto* presetMenu = self.get())
            presetMenu->savePresetFromDialog (result, window.getComponent());
    };
    dialog->enterModalState (true, juce::ModalCallbackFunction::create (std::move (onClose)), true);
}

void PresetMenu::savePresetFromDialog (int result, const juce::AlertWindow* dialog)
{
    if (result != 1 || dialog == nullptr)
        return;

    const auto name = PresetManager::legalPresetName (dialog->getTextEditorContents (nameField));

    if (name.isEmpty())
        return;

    if (! presets.writePresetFile (PresetManager::getPresetsFolder().getChildFile (name + presetExtension)))
        return;

    presets.setCurrentPresetName (name);
    presetChanged();
}

void PresetMenu::openPresetsFolder()
{
    const auto folder = PresetManager::getPresetsFolder();

    // openFolder is public and replaceable, so it may be empty; calling an empty std::function
    // would throw.
    if (folder != juce::File() && folder.isDirectory() && openFolder != nullptr)
        openFolder (folder);
}

void PresetMenu::presetChanged()
{
    if (onPresetChanged != nullptr)
        onPresetChanged();
}
