/*
 * Checks the processor's fixed properties, its bus layouts, how prepareToPlay sizes the engine,
 * the reported latency and the handling of blocks with nothing in them. Where a call has no result
 * of its own, its effect is read from the engine's rate, block size, channel count and held peaks.
 * Each test runs on a fixture of its own, but inside the prepare test one processor goes through
 * the cases in turn.
 */
#include "DistortionEngineInternals.h"
#include "ProcessorFixture.h"

using VornProcessorTest = ProcessorFixture;

namespace
{
    // Counts only notifications flagged as latency changes; other processor changes pass
    // uncounted.
    struct LatencyListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
                ++latencyChanges;
        }

        int latencyChanges = 0;
    };
} // namespace

TEST_F (VornProcessorTest, Identity)
{
    EXPECT_EQ (processor.getName(), "ZAV-VORN");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.05);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.apvts.state.getType().toString(), "ZAVVORN");
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST_F (VornProcessorTest, UsableAtOnceWithLatency38)
{
    // Read before this test calls prepareToPlay: latency, rate, channels and block size must
    // already be in place.
    EXPECT_EQ (processor.getLatencySamples(), 38);
    EXPECT_EQ (processor.engine.getSampleRate(), 48000.0);
    EXPECT_EQ (processor.engine.getNumChannels(), 2);
    EXPECT_EQ (processor.engine.getMaxBlock(), 512);
}

TEST_F (VornProcessorTest, AcceptsOnlyMatchingOrMonoToStereoLayouts)
{
    using S = juce::AudioChannelSet;

    struct Case
    {
        S in, out;
        bool accepted;
    };

    const Case cases[] {
        { S::mono(), S::mono(), true },
        { S::stereo(), S::stereo(), true },
        { S::mono(), S::stereo(), true },
        { S::stereo(), S::mono(), false },
        { S::disabled(), S::stereo(), false },
        { S::disabled(), S::mono(), false },
        { S::create5point1(), S::create5point1(), false },
        { S::stereo(), S::create5point1(), false },
        { S::stereo(), S::disabled(), false },
    };

    // This only asks whether a layout is supported and leaves the current one in force. Mono may
    // widen to stereo, but stereo may not shrink to mono.
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST_F (VornProcessorTest, PrepareClampsTheBlockSizeAndChannels)
{
    struct Case
    {
        double rate;
        int block;
        juce::AudioChannelSet out;
        // The block size is held to 64..2048, so 32 gives 64 and 4096 gives 2048 while 300 passes
        // unchanged; the channel count is at least 1 even with the output disabled.
        int expectedBlock, expectedChannels;
    };

    const Case cases[] {
        { 44100.0, 32, juce::AudioChannelSet::stereo(), 64, 2 },
        { 96000.0, 4096, juce::AudioChannelSet::stereo(), 2048, 2 },
        { 48000.0, 300, juce::AudioChannelSet::mono(), 300, 1 },
        { 48000.0, 0, juce::AudioChannelSet::disabled(), 64, 1 },
    };

    for (const auto& c : cases)
    {
        const auto in = c.out == juce::AudioChannelSet::disabled() ? juce::AudioChannelSet::disabled() : c.out;
        processor.setBusesLayoutWithoutEnabling (layout (in, c.out));
        // setBusesLayout refuses what isBusesLayoutSupported refuses; force the bus for the
        // zero-channel case the way a misbehaving host would leave it.
        if (c.out == juce::AudioChannelSet::disabled())
            processor.getBus (false, 0)->enable (false);

        processor.prepareToPlay (c.rate, c.block);
        EXPECT_EQ (processor.engine.getMaxBlock(), c.expectedBlock) << c.block;
        EXPECT_EQ (processor.engine.getNumChannels(), c.expectedChannels) << c.block;
        EXPECT_EQ (processor.engine.getSampleRate(), c.rate);
        // The latency in samples is the same at each of these rates and sizes.
        EXPECT_EQ (processor.getLatencySamples(), 38);
    }
}

TEST_F (VornProcessorTest, LatencyIsAnnouncedOnlyWhenItChanges)
{
    LatencyListener listener;
    processor.addListener (&listener);
    // The latency is the same before and after, so two prepares at new rates and sizes must not
    // notify the listener of a change.
    processor.prepareToPlay (44100.0, 256);
    processor.prepareToPlay (96000.0, 1024);
    processor.removeListener (&listener);

    EXPECT_EQ (listener.latencyChanges, 0);
}

TEST_F (VornProcessorTest, EmptyBlocksAndBlocksWithoutChannelsChangeNothing)
{
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> empty (2, 0);
    processor.processBlock (empty, midi);

    juce::AudioBuffer<float> noChannels (0, 256);
    processor.processBlock (noChannels, midi);

    // A peak above 0 would mean that one of the two blocks had been metered: the first has
    // channels but no samples, the second 256 samples but no channels.
    EXPECT_EQ (processor.engine.heldInputPeak.load(), 0.0f);
    EXPECT_EQ (processor.engine.heldOutputPeak.load(), 0.0f);
}
