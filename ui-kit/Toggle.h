#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace zav
{
    /** An on/off switch with a tracked label, bound to a boolean parameter.

        A click inside sets the parameter as one complete gesture; what the switch shows comes only
        from the attachment's callback, so host automation, presets and clicks all look the same. */
    class Toggle : public juce::Component
    {
    public:
        Toggle (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::String label);
        ~Toggle() override;

        void mouseUp (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

    private:
        juce::String label;
        std::unique_ptr<juce::ParameterAttachment> attachment; // null when the ID names no parameter
        bool isOn = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toggle)
    };
} // namespace zav
