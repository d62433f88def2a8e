#pragma once

#include "ScopedPopupMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** A stage's distortion-type selector: the current type's name in an accent pill between two
    arrows. The arrow zones step to the previous or next type, wrapping round the eight; the
    middle opens a menu of all types.

    What it shows comes only from the attachment's callback, so clicks, host automation and
    presets all look the same. */
class TypePicker : public juce::Component
{
public:
    TypePicker (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID);
    ~TypePicker() override;

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** The eight types in index order with item IDs 1..8, the shown type ticked. */
    juce::PopupMenu createMenu() const;

    /** The menu's result: item ID r selects type r - 1 as one gesture. A dismissed menu (0),
        an ID that is no item, or a picker that is gone changes nothing. */
    static void menuItemChosen (const juce::Component::SafePointer<TypePicker>& picker, int result);

private:
    /** currentIndex limited to the type table. */
    int shownIndex() const;

    juce::ParameterAttachment attachment;
    int currentIndex = 0;

    // Closes an open menu with the picker.
    ScopedPopupMenu typeMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypePicker)
};
