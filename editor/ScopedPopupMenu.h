#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A popup menu shown asynchronously whose window closes with this object.

    JUCE 7 dismisses an open menu when its target changes, but compares two weak references to
    the target that both read null once the target is deleted: a menu outlives the component
    that opened it. A component that opens menus keeps one of these as a member, so that its
    destruction dismisses a menu still open, with result 0. Message thread only. */
class ScopedPopupMenu
{
public:
    ScopedPopupMenu() = default;
    ~ScopedPopupMenu();

    /** Dismisses a menu still open, then shows menu; onResult gets JUCE's result (0 when the
        menu is dismissed) on the message thread, possibly after this object is gone. */
    void show (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> onResult);

    /** Closes the open menu with result 0; does nothing when none is open. */
    void dismiss();

    /** The open menu's window, or null. */
    juce::Component* getWindow() const noexcept { return window.getComponent(); }

private:
    juce::Component::SafePointer<juce::Component> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopedPopupMenu)
};
