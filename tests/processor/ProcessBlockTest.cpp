#include "ProcessorFixture.h"

using ProcessBlockTest = ProcessorFixture;

namespace
{
    void expectSameSamples (const juce::AudioBuffer<float>& a, int channelA, const juce::AudioBuffer<float>& b, int channelB)
    {
        ASSERT_EQ (a.getNumSamples(), b.getNumSamples());

        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (channelA, i), b.getSample (channelB, i)) << "sample " << i;
    }
} // namespace

TEST_F (ProcessBlockTest, MonoInputIsCopiedToBothOutputsAndBothAreProcessed)
{
    ASSERT_TRUE (processor.setBusesLayout (layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    processor.prepareToPlay (48000.0, 512);

    VornProcessor reference;
    reference.prepareToPlay (48000.0, 512);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> monoToStereo (2, 512), stereo (2, 512);

    for (int block = 0; block < 3; ++block)
    {
        fillWithNoise (monoToStereo, block);
        stereo.copyFrom (0, 0, monoToStereo, 0, 0, 512);
        stereo.copyFrom (1, 0, monoToStereo, 0, 0, 512);
        // Channel 1 of a mono-to-stereo block holds whatever the host left there.
        juce::FloatVectorOperations::fill (monoToStereo.getWritePointer (1), 0.9f, 512);

        processor.processBlock (monoToStereo, midi);
        reference.processBlock (stereo, midi);
    }

    expectSameSamples (monoToStereo, 0, stereo, 0);
    expectSameSamples (monoToStereo, 1, stereo, 1);
    expectSameSamples (monoToStereo, 0, monoToStereo, 1);
}

TEST_F (ProcessBlockTest, MonoToMonoProcessesTheOneChannel)
{
    ASSERT_TRUE (processor.setBusesLayout (layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    processor.prepareToPlay (48000.0, 512);
    ASSERT_EQ (processor.engine.numChannels, 1);

    VornProcessor reference;
    reference.prepareToPlay (48000.0, 512);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> mono (1, 512), stereo (2, 512);

    for (int block = 0; block < 3; ++block)
    {
        fillWithNoise (mono, block);
        stereo.copyFrom (0, 0, mono, 0, 0, 512);
        stereo.copyFrom (1, 0, mono, 0, 0, 512);
        processor.processBlock (mono, midi);
        reference.processBlock (stereo, midi);
    }

    // The mono output is the average of the two internal channels, which carry the same signal.
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (mono.getSample (0, i), (stereo.getSample (0, i) + stereo.getSample (1, i)) * 0.5f) << i;
}

TEST_F (ProcessBlockTest, ChannelsBeyondTheInputsAreCleared)
{
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (3, 256);
    fillWithNoise (buffer, 3);
    processor.processBlock (buffer, midi);

    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (buffer.getSample (2, i), 0.0f);
}

TEST_F (ProcessBlockTest, LongHostBlocksAreProcessedInChunksOfThePreparedSize)
{
    processor.prepareToPlay (48000.0, 4096);
    ASSERT_EQ (processor.engine.maxBlock, 2048);

    VornProcessor reference;
    reference.prepareToPlay (48000.0, 2048);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> whole (2, 5000);
    fillWithNoise (whole, 5);
    juce::AudioBuffer<float> pieces (whole);
    processor.processBlock (whole, midi);

    // The same signal fed as the chunks 2048, 2048 and 904 must come out identical.
    int start = 0;
    for (const int length : { 2048, 2048, 904 })
    {
        juce::AudioBuffer<float> chunk (pieces.getArrayOfWritePointers(), 2, start, length);
        reference.processBlock (chunk, midi);
        start += length;
    }

    expectSameSamples (whole, 0, pieces, 0);
    expectSameSamples (whole, 1, pieces, 1);
}

TEST_F (ProcessBlockTest, HeldPeaksKeepTheLargestPeakUntilTaken)
{
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 512);

    const auto processWithPeak = [&] (float peak)
    {
        buffer.clear();
        buffer.setSample (1, 100, -peak);
        processor.processBlock (buffer, midi);
    };

    processWithPeak (0.8f);
    const float loudOutput = processor.engine.heldOutputPeak.load();
    processWithPeak (0.1f);

    EXPECT_EQ (processor.engine.heldInputPeak.load(), 0.8f);
    EXPECT_GT (loudOutput, 0.0f);
    EXPECT_GE (processor.engine.heldOutputPeak.load(), loudOutput);
    EXPECT_EQ (processor.engine.peakIn, 0.0f);
    EXPECT_EQ (processor.engine.peakOut, 0.0f);

    // The editor takes the value by exchanging it with 0; the next block starts afresh.
    EXPECT_EQ (processor.engine.heldInputPeak.exchange (0.0f), 0.8f);
    processWithPeak (0.1f);
    EXPECT_EQ (processor.engine.heldInputPeak.load(), 0.1f);
}

TEST_F (ProcessBlockTest, AutoGainMeterReadsZeroWhileAutoGainIsOff)
{
    processor.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 512);
    fillWithNoise (buffer, 1);
    processor.processBlock (buffer, midi);
    EXPECT_NEAR (processor.engine.autoGainDb.load(), -12.9f, 0.1f);

    setPlain ("autogain", 0.0f);
    fillWithNoise (buffer, 2);
    processor.processBlock (buffer, midi);

    EXPECT_NE (processor.engine.autoGainSmoothedDb, 0.0f);
    EXPECT_EQ (processor.engine.autoGainDb.load(), 0.0f);
}

TEST_F (ProcessBlockTest, DynamicMeterFollowsTheEngine)
{
    setPlain ("dynamic", 100.0f);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    processor.processBlock (silence, midi);

    // Silence sits far below the long-term average, so the drive is 8 dB lower.
    EXPECT_EQ (processor.engine.dynamicGainDb.load(), processor.engine.dynamicDb);
    EXPECT_FLOAT_EQ (processor.engine.dynamicGainDb.load(), -8.0f);
}
