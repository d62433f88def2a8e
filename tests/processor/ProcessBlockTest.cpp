/*
 * Feeds processBlock noise, single peaks, silence and damaged samples, then checks the output
 * samples and the meter values the engine publishes. Audio checks run a second processor on an
 * equivalent input and demand exact equality, so a tolerance cannot hide a small difference in
 * routing, chunking or state. Processing happens in place, so the second input is copied before
 * either processor runs. Later blocks depend on filter and smoothing state, so both processors
 * must get the same settings, sample rate and sequence of blocks.
 */
#include "DistortionEngineInternals.h"
#include "ProcessorFixture.h"

#include <cmath>
#include <cstring>
#include <limits>

using ProcessBlockTest = ProcessorFixture;

namespace
{
    // Compares with == and stops at the first mismatch; a NaN on either side fails, while 0 and -0
    // count as equal. A failed ASSERT returns from this helper, not from the calling test, which
    // goes on to its next check.
    void expectSameSamples (const juce::AudioBuffer<float>& a, int channelA, const juce::AudioBuffer<float>& b, int channelB)
    {
        ASSERT_EQ (a.getNumSamples(), b.getNumSamples());

        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (channelA, i), b.getSample (channelB, i)) << "sample " << i;
    }
} // namespace

TEST_F (ProcessBlockTest, MonoInputIsCopiedToBothOutputsAndBothAreProcessed)
{
    // The layout is set before prepareToPlay, so that preparation sees one input and two outputs.
    ASSERT_TRUE (processor.setBusesLayout (layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    processor.prepareToPlay (48000.0, 512);

    // The reference keeps its default layout and gets the mono signal on both channels, which is
    // what the mono-to-stereo path must amount to.
    VornProcessor reference;
    reference.prepareToPlay (48000.0, 512);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> monoToStereo (2, 512), stereo (2, 512);

    // The buffers are overwritten on each pass, so the checks after the loop see the third block,
    // whose samples also depend on the state left by the first two.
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
    // Equal inputs must also give equal outputs: a leftover 0.9 leaking in from channel 1 would
    // set the two sides apart.
    expectSameSamples (monoToStereo, 0, monoToStereo, 1);
}

TEST_F (ProcessBlockTest, MonoToMonoProcessesTheOneChannel)
{
    ASSERT_TRUE (processor.setBusesLayout (layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    processor.prepareToPlay (48000.0, 512);
    // Confirms that the engine really runs with one channel; otherwise the comparison below would
    // exercise the stereo path.
    ASSERT_EQ (processor.engine.getNumChannels(), 1);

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

// Channel 2 starts out full of noise, so zeros there afterwards show that the block cleared it,
// not that it was silent to begin with.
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
    // A host block size of 4096 is capped at 2048, so the 5000 samples below need three passes:
    // 2048 + 2048 + 904.
    ASSERT_EQ (processor.engine.getMaxBlock(), 2048);

    VornProcessor reference;
    reference.prepareToPlay (48000.0, 2048);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> whole (2, 5000);
    fillWithNoise (whole, 5);
    // Copied before processBlock overwrites the noise in whole.
    juce::AudioBuffer<float> pieces (whole);
    processor.processBlock (whole, midi);

    // The same signal fed as the chunks 2048, 2048 and 904 must come out identical.
    int start = 0;
    for (const int length : { 2048, 2048, 904 })
    {
        // This buffer refers to the memory of pieces instead of owning its own, so the reference
        // writes its result straight back and pieces ends up holding the full 5000 samples.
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

    const auto processWithPeak = [&] (float peak) {
        buffer.clear();
        // The peak is negative and on the second channel, so it is found only if the meter takes
        // magnitudes and looks beyond channel 0.
        buffer.setSample (1, 100, -peak);
        processor.processBlock (buffer, midi);
    };

    processWithPeak (0.8f);
    const float loudOutput = processor.engine.heldOutputPeak.load();
    // The quieter block must not lower the held value: after 0.8 and then 0.1 it still reads 0.8.
    processWithPeak (0.1f);

    EXPECT_EQ (processor.engine.heldInputPeak.load(), 0.8f);
    EXPECT_GT (loudOutput, 0.0f);
    EXPECT_GE (processor.engine.heldOutputPeak.load(), loudOutput);
    // The engine's own block peaks are back at 0 after a block, while the held atomics keep the
    // maximum for whoever takes it.
    EXPECT_EQ (DistortionEngineInternals (processor.engine).peakIn(), 0.0f);
    EXPECT_EQ (DistortionEngineInternals (processor.engine).peakOut(), 0.0f);

    // The editor takes the value by exchanging it with 0; the next block starts afresh.
    EXPECT_EQ (processor.engine.heldInputPeak.exchange (0.0f), 0.8f);
    // With the held value back at 0, a peak of 0.1 now registers, which it could not do against
    // 0.8.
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
    // Pins the estimate for the default settings; it must be clearly non-zero for the switch-off
    // below to show anything.
    EXPECT_NEAR (processor.engine.autoGainDb.load(), -12.9f, 0.1f);

    setPlain ("autogain", 0.0f);
    fillWithNoise (buffer, 2);
    processor.processBlock (buffer, midi);

    // There is no new prepareToPlay in between, so the smoothed gain is still on its way. This
    // shows that the meter reads 0 because auto-gain is off, not because the smoothing has arrived
    // there.
    EXPECT_NE (DistortionEngineInternals (processor.engine).autoGainSmoothedDb(), 0.0f);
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
    EXPECT_EQ (processor.engine.dynamicGainDb.load(), DistortionEngineInternals (processor.engine).dynamicDb());
    // By the formula in ReferenceDsp.h, silence has a level of -100 dB against a starting average
    // of -50 dB: (-100 + 50) / 10 = -5, clamped to -1, times 8 dB at full amount gives -8.
    EXPECT_FLOAT_EQ (processor.engine.dynamicGainDb.load(), -8.0f);
}

TEST_F (ProcessBlockTest, NonFiniteInputSamplesEnterAsZeroAndPoisonNothing)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    // Channel, position and value of each bad sample; the clean twin gets 0 there.
    const struct
    {
        int channel, index;
        float value;
    } badSamples[] = { { 0, 0, nan }, { 0, 37, inf }, { 0, 511, -inf }, { 1, 5, -inf }, { 1, 200, nan }, { 1, 201, inf } };

    // Comparing bit patterns is stricter than ==, which would accept -0 for 0. memcpy reads the
    // bits without breaking the aliasing rules.
    const auto bits = [] (float x) {
        juce::uint32 b;
        std::memcpy (&b, &x, sizeof (b));
        return b;
    };

    // Types keep different state, such as envelopes, held samples and filter memories, so each one
    // is tried in both routings with fresh processors.
    for (int type = 0; type < numDistortionTypes; ++type)
    {
        for (const int routing : { 0, 1 })
        {
            VornProcessor poisoned, clean;

            for (auto* p : { &poisoned, &clean })
            {
                // Both stages on and half dry, so every path of the chain sees the bad samples.
                for (const auto& [id, value] : std::initializer_list<std::pair<const char*, float>> {
                         { "a_type", (float) type }, { "b_type", (float) type }, { "b_on", 1.0f }, { "routing", (float) routing }, { "mix", 50.0f } })
                    PresetManager::setParameterValue (*p->apvts.getParameter (id), value);

                p->prepareToPlay (48000.0, 512);
            }

            const auto context = std::string (typeNames[(size_t) type]) + (routing == 1 ? " parallel" : " serial");
            juce::MidiBuffer midi;
            juce::AudioBuffer<float> a (2, 512), b (2, 512);

            for (int block = 0; block < 6; ++block)
            {
                fillWithNoise (a, block);
                b.makeCopyOf (a);

                // Block 0 runs undamaged, so the bad samples hit a chain already in motion. Blocks
                // 2 to 5 then reveal anything that stayed behind in a filter, delay line or
                // envelope.
                if (block == 1)
                {
                    for (const auto& bad : badSamples)
                    {
                        a.setSample (bad.channel, bad.index, bad.value);
                        b.setSample (bad.channel, bad.index, 0.0f);
                    }
                }

                poisoned.processBlock (a, midi);
                clean.processBlock (b, midi);

                for (int ch = 0; ch < 2; ++ch)
                {
                    for (int i = 0; i < 512; ++i)
                    {
                        // Checked before the bits, because two outputs holding the same NaN
                        // pattern would pass the bit comparison.
                        ASSERT_TRUE (std::isfinite (a.getSample (ch, i))) << context << ", block " << block << ", channel " << ch << ", sample " << i;
                        ASSERT_EQ (bits (a.getSample (ch, i)), bits (b.getSample (ch, i))) << context << ", block " << block << ", channel " << ch << ", sample " << i;
                    }
                }
            }
        }
    }
}
