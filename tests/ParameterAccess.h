#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace zavtest
{
    /** A parameter of a tree by ID; a test failure when there is none. */
    inline juce::RangedAudioParameter& parameterOf (juce::AudioProcessorValueTreeState& state, const juce::String& id)
    {
        auto* p = state.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    /** Sets a parameter to a plain value in its own range, as host automation would. */
    inline void setPlainValue (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
    {
        auto& p = parameterOf (state, id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    /** A parameter's plain value as the audio thread reads it. */
    inline float plainValueOf (const juce::AudioProcessorValueTreeState& state, const juce::String& id)
    {
        return state.getRawParameterValue (id)->load();
    }
} // namespace zavtest
