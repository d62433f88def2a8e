#pragma once

#include "processor/VornProcessor.h"

#include <gtest/gtest.h>

/** A fresh processor per test, with helpers to set plain parameter values and fill buffers. */
class ProcessorFixture : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor.apvts.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    /** Sets a parameter to a plain value in its own range, as a host would. */
    void setPlain (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    float plain (const juce::String& id)
    {
        return processor.apvts.getRawParameterValue (id)->load();
    }

    /** Applies "id=value id=value ..." in plain values; "default" changes nothing. */
    void applySettings (const juce::String& settings)
    {
        for (const auto& item : juce::StringArray::fromTokens (settings, " ", ""))
            if (item.contains ("="))
                setPlain (item.upToFirstOccurrenceOf ("=", false, false),
                          item.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
    }

    static void fillWithNoise (juce::AudioBuffer<float>& buffer, int seed, float level = 0.5f)
    {
        juce::Random random (seed);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * level);
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    VornProcessor processor;
};
