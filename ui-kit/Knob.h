#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zav
{
    /** A rotary dial bound to one parameter, with its label and value text painted below.

        The knob sizes itself: max (knobSize, 96) wide and knobSize + 40 high (+ 12 with captions).
        The dial is drawn by the look-and-feel; a bipolar knob marks its slider with the
        property "bipolar", which the knob painter reads. */
    class Knob : public juce::Component
    {
    public:
        Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::String label,
              int knobSize, std::function<juce::String (float)> valueToText, bool bipolar,
              juce::String leftCaption = {}, juce::String rightCaption = {});
        ~Knob() override;

        /** Repaints only when the text really changes; the editor calls this on every refresh
            that sees a stage change. */
        void setLabel (const juce::String& newLabel);
        const juce::String& getLabel() const noexcept { return label; }

        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        juce::Slider slider;
        juce::RangedAudioParameter* parameter = nullptr;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
        juce::String label;
        std::function<juce::String (float)> valueToText;
        juce::String leftCaption;
        juce::String rightCaption;
        int knobSize;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
    };
} // namespace zav
