/*
 * Gives processor tests a new VornProcessor each, together with shortcuts that go through its
 * parameter tree in plain values. The static helpers build bus layouts and repeatable noise
 * without touching the processor.
 */
#pragma once

#include "ParameterAccess.h"
#include "processor/VornProcessor.h"

#include <gtest/gtest.h>

/** A fresh processor per test, with helpers to set plain parameter values and fill buffers. */
class ProcessorFixture : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const juce::String& id) { return zavtest::parameterOf (processor.apvts, id); }
    void setPlain (const juce::String& id, float value) { zavtest::setPlainValue (processor.apvts, id, value); }
    float plain (const juce::String& id) { return zavtest::plainValueOf (processor.apvts, id); }

    /** Applies "id=value id=value ..." in plain values; "default" changes nothing. */
    void applySettings (const juce::String& settings)
    {
        /* Items are split at spaces, and one without "=" is skipped, which is how "default" has no
           effect. */
        for (const auto& item : juce::StringArray::fromTokens (settings, " ", ""))
            if (item.contains ("="))
                setPlain (item.upToFirstOccurrenceOf ("=", false, false),
                          item.fromFirstOccurrenceOf ("=", false, false).getFloatValue());
    }

    static juce::AudioProcessor::BusesLayout layout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    }

    static void fillWithNoise (juce::AudioBuffer<float>& buffer, int seed, float level = 0.5f)
    {
        /* The same seed gives the same samples. One generator runs on through the channels, so
           they differ, and values lie between -level and level. */
        juce::Random random (seed);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * level);
    }

    /* Declared before the processor, so JUCE is initialised first and shut down last. */
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    VornProcessor processor;
};
