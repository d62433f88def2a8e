#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace zav
{
    /** A row of equal segments bound to a choice parameter: segment i stands for choice index i.

        A click inside selects the segment under the mouse, counted over the whole width, as one
        complete gesture; the highlight follows the attachment's callback only. */
    class Segmented : public juce::Component
    {
    public:
        Segmented (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::StringArray choices);
        ~Segmented() override;

        void mouseUp (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

        /** When set, every click flips the parameter between 0 and 1 and a value above 0
            highlights every segment. */
        bool switchMode = false;

    private:
        juce::StringArray choices;
        std::unique_ptr<juce::ParameterAttachment> attachment; // null when the ID names no parameter
        int selectedIndex = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Segmented)
    };
} // namespace zav
