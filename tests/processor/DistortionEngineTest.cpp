/*
 * Checks the distortion engine in three ways: exact equality between runs, levels predicted by
 * formula, and a bit-for-bit comparison with a plain per-sample chain. A typical test makes an
 * engine from settings, passes a generated signal through it in place and looks at the samples or
 * at the engine's state. Filters, smoothers, delay rings and averages live on between calls, so
 * two runs compare only when both engines have had the same history. The output lags the input by
 * 38 samples, which several tests allow for in their indices.
 */
#include "DistortionEngineInternals.h"
#include "DspTestHelpers.h"
#include "ReferenceDsp.h"

#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

#include <complex>
#include <limits>
#include <string>

using dsptest::StereoRun;

namespace
{
    /** A stereo test signal with different content on the two channels. */
    StereoRun stereoNoise (int length, float amplitude = 0.5f)
    {
        return { dsptest::noise (length, amplitude, 1), dsptest::noise (length, amplitude, 2) };
    }

    // Takes the signal by value and processes that copy in place, so the caller's input stays
    // intact for later comparison. The engine is new on each call, hence no state leaks from one
    // run into the next.
    StereoRun processed (const EngineSettings& settings, StereoRun signal, double rate = 48000.0,
                         std::initializer_list<int> chunks = { 512 }, int block = 512)
    {
        auto engine = dsptest::makeEngine (settings, rate, 2, block);
        signal.process (*engine, chunks);
        return signal;
    }

    /** The response of the engine's high-pass state-variable filter at 48 kHz. */
    std::complex<double> svfHighPass (double hz, double cutoff)
    {
        const auto warp = [] (double f) { return std::tan (3.141592653589793 * f / 48000.0); };
        // Both frequencies go through the tangent of the bilinear transform, so the analog
        // prototype matches the digital filter. At hz equal to cutoff, s is j and the magnitude is
        // 1 / 1.41 = 0.709, about -3 dB.
        const std::complex<double> s (0.0, warp (hz) / warp (cutoff));
        return s * s / (s * s + 1.41 * s + 1.0);
    }

    EngineSettings dryOnly()
    {
        EngineSettings s;
        s.mix = 0.0f;
        return s;
    }
} // namespace

TEST (DistortionEngine, PrepareLimitsChannelsAndBlockSize)
{
    struct Case
    {
        int channels, block;
        int expectedChannels, expectedBlock;
    };

    // Channels are held to 1 or 2 and the block to at least 16: { 0, 8 } becomes 1 and 16, while
    // 17 stays 17, so the block is not rounded to a power of two.
    for (const auto c : { Case { 0, 8, 1, 16 }, Case { -3, 16, 1, 16 }, Case { 6, 512, 2, 512 }, Case { 1, 2048, 1, 2048 }, Case { 2, 17, 2, 17 } })
    {
        DistortionEngine engine;
        engine.prepare (44100.0, c.channels, c.block);
        EXPECT_EQ (engine.getNumChannels(), c.expectedChannels) << c.channels;
        EXPECT_EQ (engine.getMaxBlock(), c.expectedBlock) << c.block;
        EXPECT_EQ (DistortionEngineInternals (engine).wetBuffer().getNumSamples(), c.expectedBlock);
        // Two channels are expected even from an engine prepared for one, which carries channel 0
        // on both internal channels.
        EXPECT_EQ (DistortionEngineInternals (engine).safeBuffer().getNumChannels(), 2);
        EXPECT_EQ (DistortionEngineInternals (engine).dynamicGain().size(), (size_t) c.expectedBlock);
    }
}

TEST (DistortionEngine, RingsHoldABlockPlusTheLatency)
{
    struct Case
    {
        int block, ringSize;
    };

    // The ring is the smallest power of two that holds the block plus 38 samples of latency: 16 +
    // 38 = 54 gives 64, 64 + 38 = 102 gives 128, 512 + 38 = 550 gives 1024.
    for (const auto c : { Case { 16, 64 }, Case { 64, 128 }, Case { 512, 1024 }, Case { 2048, 4096 } })
    {
        DistortionEngine engine;
        engine.prepare (48000.0, 2, c.block);

        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_EQ (DistortionEngineInternals (engine).dryDelay (channel).size(), (size_t) c.ringSize) << c.block;
            EXPECT_EQ (DistortionEngineInternals (engine).safeDelay (channel).size(), (size_t) c.ringSize) << c.block;
        }

        // Masking an index with size - 1 wraps it only because the size is a power of two: 65 & 63
        // is 1.
        EXPECT_EQ (DistortionEngineInternals (engine).delayMask(), c.ringSize - 1);
    }
}

TEST (DistortionEngine, DryPathIsTheInputDelayedByTheLatency)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        const auto input = stereoNoise (6000);
        auto settings = dryOnly();
        settings.a.type = (int) DistortionType::fuzz; // whatever the wet path does, mix 0 hides it
        settings.inputDb = 12.0f;

        // Irregular chunks wrap the rings at every offset.
        const auto out = processed (settings, input, rate, { 100, 512, 7, 333, 16 });
        // Made only to read the latency, as processed() keeps its engine to itself. The figure is
        // the same 38 samples at each of these rates, not a fixed time.
        auto engine = dsptest::makeEngine (settings, rate);
        ASSERT_EQ (engine->getLatencySamples(), 38) << rate;

        for (int i = 0; i < 6000; ++i)
        {
            const float expectedLeft = i < 38 ? 0.0f : input.left[(size_t) i - 38];
            const float expectedRight = i < 38 ? 0.0f : input.right[(size_t) i - 38];
            ASSERT_EQ (out.left[(size_t) i], expectedLeft) << rate << " Hz, sample " << i;
            ASSERT_EQ (out.right[(size_t) i], expectedRight) << rate << " Hz, sample " << i;
        }
    }
}

TEST (DistortionEngine, ChunkingDoesNotChangeTheOutput)
{
    EngineSettings settings;
    settings.b.on = true;
    settings.b.type = (int) DistortionType::crush;
    settings.dynamic = 1.0f;
    settings.mix = 0.7f;

    // Host sample i's dynamic gain drives its four oversampled samples, whatever the chunk.
    auto input = dsptest::sine (220.0, 48000.0, 8000, 0.5f);
    // The 26 dB drop halfway makes the dynamic gain move, so a gain applied at the wrong offset
    // within a chunk would show in the output.
    for (size_t i = 4000; i < input.size(); ++i)
        input[i] *= 0.05f;

    const StereoRun signal { input, dsptest::noise (8000, 0.3f, 3) };
    const auto whole = processed (settings, signal, 48000.0, { 512 });
    const auto pieces = processed (settings, signal, 48000.0, { 1, 100, 411, 16, 512 });

    EXPECT_EQ (whole.left, pieces.left);
    EXPECT_EQ (whole.right, pieces.right);

    // A call longer than the prepared block is taken in pieces rather than overrunning the buffers.
    auto oversized = signal;
    auto engine = dsptest::makeEngine (settings);
    float* channels[2] = { oversized.left.data(), oversized.right.data() };
    engine->process (channels, 2, 0, 8000);
    EXPECT_EQ (whole.left, oversized.left);
    EXPECT_EQ (whole.right, oversized.right);
}

TEST (DistortionEngine, DbToGain)
{
    struct Case
    {
        float db, gain, tolerance;
    };

    // At -100 dB and below the gain is exactly zero, hence tolerance 0; just above it the plain
    // formula holds: 10^(-99.9 / 20) is about 1.0115e-5.
    for (const auto c : { Case { -100.0f, 0.0f, 0.0f }, Case { -150.0f, 0.0f, 0.0f }, Case { 0.0f, 1.0f, 0.0f },
                          Case { -24.0f, 0.0630957f, 1.0e-6f }, Case { 6.0f, 1.9952623f, 1.0e-6f }, Case { 20.0f, 10.0f, 1.0e-5f },
                          Case { -99.9f, 1.0115e-5f, 1.0e-8f } })
        EXPECT_NEAR (dbToGain (c.db), c.gain, c.tolerance) << c.db;
}

TEST (DistortionEngine, MonoProcessesChannelZeroOnly)
{
    EngineSettings settings;
    settings.parallel = true;
    settings.b.on = true;

    const auto input = dsptest::noise (3000, 0.4f, 4);
    // With the same data on both channels, the stereo engine's left result equals the average of
    // the two: (x + x) / 2 is x without rounding, which permits an exact comparison.
    const auto stereo = processed (settings, { input, input });

    auto engine = dsptest::makeEngine (settings, 48000.0, 1);
    std::vector<float> mono = input;
    // Channel 1 is passed in the pointer array but the count is 1, so this constant has to come
    // back unaltered.
    std::vector<float> untouched (input.size(), 0.25f);
    float* channels[2] = { mono.data(), untouched.data() };

    for (int start = 0; start < 3000; start += 512)
        engine->process (channels, 1, start, std::min (512, 3000 - start));

    // Both internal channels carry channel 0; their average is the stereo engine's left.
    EXPECT_EQ (mono, stereo.left);
    EXPECT_EQ (untouched, std::vector<float> (input.size(), 0.25f));
}

TEST (DistortionEngine, BothStagesOffKeepsTheEngineFiltersAndGains)
{
    struct Case
    {
        double hz;
        float inputDb;
        bool autoGain, vocalSafe;
        float wetDb; // input gain and auto gain together
    };

    // With auto gain on, 6 dB of input gain ends at -0.75 dB, so the auto gain supplies -6.75 dB,
    // while -6 dB is made up completely. With it off, the input gain stays as it is.
    const Case cases[] {
        { 1000.0, 0.0f, true, true, 0.0f },
        { 1000.0, 6.0f, true, true, -0.75f },
        { 1000.0, 6.0f, false, true, 6.0f },
        { 1000.0, -6.0f, true, true, 0.0f },
        { 10000.0, 0.0f, true, true, 0.0f },
        { 10000.0, 6.0f, true, false, -0.75f },
        { 10000.0, 6.0f, true, true, -0.75f },
        { 10000.0, -6.0f, false, true, -6.0f },
        { 30.0, 0.0f, true, true, 0.0f },
        { 150.0, 0.0f, false, false, 0.0f },
    };

    for (const auto& c : cases)
    {
        auto settings = dsptest::bothStagesOff();
        settings.inputDb = c.inputDb;
        settings.autoGain = c.autoGain;
        settings.vocalSafe = c.vocalSafe;
        const auto input = dsptest::sine (c.hz, 48000.0, 24000, 0.25f);
        const auto out = processed (settings, { input, input });

        // Both high-passes (70 Hz fixed, 80 Hz low cut) act on everything; the clean band is
        // taken after the input gain, restored to the level before it and skips the auto gain.
        const double wet = dbToGain (c.wetDb);
        const auto clean = c.vocalSafe ? 0.85 * svfHighPass (c.hz, 5500.0) : 0.0;
        // The clean band replaces part of the wet signal and comes at unity, so the wet gain
        // applies only to the rest: wet * (1 - clean) + clean, rearranged. With wet at 1 the clean
        // band cancels out of the result.
        const auto expected = svfHighPass (c.hz, 70.0) * svfHighPass (c.hz, 80.0) * (wet + clean * (1.0 - wet));

        // Skipping 4800 samples drops the start-up transients. The 0.4 s left hold whole cycles of
        // each test tone, 12 at 30 Hz, so the phase shift from the latency does not affect the
        // RMS.
        const double gainDb = dsptest::toDb (dsptest::rms (out.left, 4800, 24000) / dsptest::rms (input, 4800, 24000));
        EXPECT_NEAR (gainDb, dsptest::toDb (std::abs (expected)), 0.05) << c.hz << " Hz, input " << c.inputDb << " dB";
        EXPECT_EQ (out.left, out.right);
    }
}

TEST (DistortionEngine, WetPathRemovesDc)
{
    const StereoRun dc { std::vector<float> (24000, 0.5f), std::vector<float> (24000, -0.5f) };
    const auto out = processed (dsptest::bothStagesOff(), dc);

    EXPECT_LT (std::abs (out.left.back()), 1.0e-4f);
    EXPECT_LT (std::abs (out.right.back()), 1.0e-4f);
}

TEST (DistortionEngine, DynamicLowersTheDriveInSilence)
{
    // In silence the average rests at -50 dB and the drive offset sits at its lower limit, scaled
    // by the setting: 0.5 gives -4 dB.
    for (const float dynamic : { 0.0f, 0.5f, 1.0f })
    {
        EngineSettings settings;
        settings.dynamic = dynamic;
        auto engine = dsptest::makeEngine (settings);
        StereoRun silence { std::vector<float> (1000), std::vector<float> (1000) };
        silence.process (*engine);

        EXPECT_EQ (DistortionEngineInternals (*engine).dynamicDb(), -8.0f * dynamic);
        EXPECT_EQ (DistortionEngineInternals (*engine).averageLevelDb(), -50.0f);
        // 1000 samples are 512 plus 488, so with blocks of 512 index 487 is the last gain written
        // by the second block.
        EXPECT_EQ (DistortionEngineInternals (*engine).dynamicGain()[487], dbToGain (-8.0f * dynamic));
    }
}

TEST (DistortionEngine, LongTermAverageJumpsToTheFirstAudibleLevel)
{
    struct Case
    {
        // Peak amplitude 0.001 is -60 dB, below the threshold, so both bounds are -50 and demand
        // no movement at all; 0.1 is -20 dB, which the average may not exceed.
        float amplitude;
        float minAverage, maxAverage;
    };

    // The average only moves above -50 dB and then starts from where the level is.
    for (const auto c : { Case { 0.001f, -50.0f, -50.0f }, Case { 0.1f, -49.0f, -20.0f } })
    {
        EngineSettings settings;
        auto engine = dsptest::makeEngine (settings);
        StereoRun tone { dsptest::sine (200.0, 48000.0, 4800, c.amplitude), dsptest::sine (200.0, 48000.0, 4800, c.amplitude) };
        tone.process (*engine);

        EXPECT_GE (DistortionEngineInternals (*engine).averageLevelDb(), c.minAverage) << c.amplitude;
        EXPECT_LE (DistortionEngineInternals (*engine).averageLevelDb(), c.maxAverage) << c.amplitude;
    }
}

TEST (DistortionEngine, DynamicFollowsTheLevelAgainstItsAverage)
{
    EngineSettings settings;
    settings.dynamic = 1.0f;
    // One engine serves all three signals, because each phase depends on the average left by the
    // one before.
    auto engine = dsptest::makeEngine (settings);

    StereoRun quiet { dsptest::sine (200.0, 48000.0, 48000, 0.01f), dsptest::sine (200.0, 48000.0, 48000, 0.01f) };
    quiet.process (*engine);
    const float quietAverage = DistortionEngineInternals (*engine).averageLevelDb();
    EXPECT_GT (quietAverage, -49.0f);
    EXPECT_LT (std::abs (DistortionEngineInternals (*engine).dynamicDb()), 4.0f);

    // 30 dB above the average: the full +8 dB.
    StereoRun loud { dsptest::sine (200.0, 48000.0, 4800, 0.3f), dsptest::sine (200.0, 48000.0, 4800, 0.3f) };
    // 0.3 against 0.01 is 29.5 dB, and 0.1 s is too short for the average to catch up, so the
    // offset sits on its limit, which permits the exact comparison.
    loud.process (*engine);
    EXPECT_EQ (DistortionEngineInternals (*engine).dynamicDb(), 8.0f);
    EXPECT_EQ (DistortionEngineInternals (*engine).dynamicGain()[100], dbToGain (8.0f));

    // Silence: the level falls far below the average, which stops moving below -50 dB.
    StereoRun silence { std::vector<float> (48000), std::vector<float> (48000) };
    silence.process (*engine);
    EXPECT_EQ (DistortionEngineInternals (*engine).dynamicDb(), -8.0f);
}

TEST (DistortionEngine, CutFrequenciesAreLimited)
{
    struct Case
    {
        double rate;
        float lowCut, highCut;
        float equivalentLowCut, equivalentHighCut;
    };

    // Low cut is held to 20 to 2000 Hz, high cut to 1000 Hz at the bottom and, at the top, to
    // 20000 Hz or 0.45 times the rate, whichever is lower: 0.45 * 32000 = 14400, 0.45 * 44100 =
    // 19845.
    const Case cases[] {
        { 48000.0, 10.0f, 20000.0f, 20.0f, 20000.0f },
        { 48000.0, 5000.0f, 20000.0f, 2000.0f, 20000.0f },
        { 48000.0, 80.0f, 500.0f, 80.0f, 1000.0f },
        { 32000.0, 80.0f, 20000.0f, 80.0f, 14400.0f },
        { 44100.0, 80.0f, 20000.0f, 80.0f, 19845.0f },
    };

    const auto input = stereoNoise (4000, 0.3f);

    // The limits are seen from outside: two settings that end up on the same cutoff have to give
    // identical samples, so no access to the filter is needed.
    const auto run = [&input] (double rate, float lowCut, float highCut) {
        auto settings = dsptest::bothStagesOff();
        settings.lowCutHz = lowCut;
        settings.highCutHz = highCut;
        return processed (settings, input, rate).left;
    };

    for (const auto& c : cases)
        EXPECT_EQ (run (c.rate, c.lowCut, c.highCut), run (c.rate, c.equivalentLowCut, c.equivalentHighCut))
            << c.rate << " Hz: " << c.lowCut << " / " << c.highCut;

    // The comparison sees small differences.
    EXPECT_NE (run (32000.0, 80.0f, 14400.0f), run (32000.0, 80.0f, 14390.0f));
    EXPECT_NE (run (48000.0, 20.0f, 20000.0f), run (48000.0, 21.0f, 20000.0f));
}

TEST (DistortionEngine, GlobalSmoothersUseTwentyMilliseconds)
{
    // Output gain acts on the dry part as well: with mix 0 the output is the delayed input times the gain.
    auto settings = dryOnly();
    // The engine starts with its smoothers resting at these settings; changing them afterwards on
    // the live engine is what makes them glide.
    auto engine = dsptest::makeEngine (settings);
    engine->settings.outputDb = -24.0f;
    engine->settings.vocalSafe = false;

    StereoRun ones { std::vector<float> (998, 1.0f), std::vector<float> (998, 1.0f) };
    ones.process (*engine);

    // 20 ms are 960 samples; sample 997 has had 998 steps and carries the input of sample 959.
    const float expected = 1.0f + (dbToGain (-24.0f) - 1.0f) * (1.0f - std::exp (-998.0f / 960.0f));
    // 1 - exp(-998 / 960) is about 0.646, so the gain has gone from 1 to about 0.394 on its way to
    // 0.063. The vocal-safe value falls from 1 towards 0 on the same curve, to about 0.354.
    EXPECT_NEAR (ones.left[997], expected, 0.001f);
    EXPECT_NEAR (DistortionEngineInternals (*engine).vocalSafeSmoothed(), std::exp (-998.0f / 960.0f), 0.002f);
}

TEST (DistortionEngine, BlockPeaksCoverBothChannels)
{
    auto input = stereoNoise (1000, 0.2f);
    // The largest sample is negative and sits on the right only, so a peak taken without the
    // absolute value or from the left alone would miss it.
    input.right[321] = -0.9f;
    auto engine = dsptest::makeEngine (dryOnly());
    // Raised after the engine is made, so the gain is still gliding; the output peak is therefore
    // measured from the samples instead of computed from 6 dB.
    engine->settings.outputDb = 6.0f;
    auto run = input;
    run.process (*engine);

    EXPECT_EQ (DistortionEngineInternals (*engine).peakIn(), 0.9f);
    float outPeak = 0.0f;
    for (size_t i = 0; i < 1000; ++i)
        outPeak = std::max ({ outPeak, std::abs (run.left[i]), std::abs (run.right[i]) });
    EXPECT_EQ (DistortionEngineInternals (*engine).peakOut(), outPeak);
}

TEST (DistortionEngine, ParallelWithOneStageEqualsSerial)
{
    const auto input = stereoNoise (3000, 0.4f);

    for (const bool aOn : { true, false })
    {
        EngineSettings settings;
        settings.a.on = aOn;
        settings.b.on = ! aOn;
        settings.a.type = (int) DistortionType::rectify;
        settings.b.type = (int) DistortionType::fold;

        // A stage that is off must contribute nothing in either routing: in series it passes its
        // input on, in parallel its unprocessed signal may not join the active stage's result.
        const auto serial = processed (settings, input);
        settings.parallel = true;
        const auto parallel = processed (settings, input);

        EXPECT_EQ (serial.left, parallel.left) << "A on: " << aOn;
        EXPECT_EQ (serial.right, parallel.right) << "A on: " << aOn;
    }

    auto neither = dsptest::bothStagesOff();
    const auto serial = processed (neither, input);
    neither.parallel = true;
    EXPECT_EQ (serial.left, processed (neither, input).left);
}

TEST (DistortionEngine, TransistorKeepsTheHottestPeaksAtItsLimit)
{
    // Full drive and shape, +24 dB in and a tone 32 dB over full scale: the curve's input runs far
    // past the point where |u|^10 overflows. The wet output at the input's peaks stays at the
    // curve's level rather than dropping out.
    auto settings = dsptest::bothStagesOff();
    settings.a = { true, (int) DistortionType::transistor, 1.0f, 1.0f, 0.0f, 1.0f };
    settings.inputDb = 24.0f;
    settings.autoGain = false;
    settings.vocalSafe = false;
    settings.dynamic = 0.0f;

    const auto input = dsptest::sine (1000.0, 48000.0, 9600, 40.0f);
    const auto out = processed (settings, { input, input });
    const int latency = 38;
    float outputPeak = 0.0f;

    for (int i = 4800; i < 9600; ++i)
        outputPeak = std::max (outputPeak, std::abs (out.left[(size_t) i]));

    // Guards the relative check below: with a near-silent output, half of outputPeak would be easy
    // to exceed.
    ASSERT_GT (outputPeak, 0.5f);

    for (int i = 4800; i < 9600; ++i)
    {
        // Only input beyond 36 of 40 counts, since near the zero crossings the output is rightly
        // small. Subtracting the latency pairs each output sample with the input that caused it.
        if (std::abs (input[(size_t) (i - latency)]) > 0.9f * 40.0f)
        {
            ASSERT_GT (std::abs (out.left[(size_t) i]), 0.5f * outputPeak) << "sample " << i << ", input " << input[(size_t) (i - latency)];
        }
    }
}

namespace
{
    /** A voice-like stereo signal: a tone on each channel with a little noise. */
    StereoRun voice (int length)
    {
        auto signal = stereoNoise (length, 0.05f);

        for (int i = 0; i < length; ++i)
        {
            signal.left[(size_t) i] += 0.3f * std::sin ((float) i * 0.031f);
            signal.right[(size_t) i] += 0.3f * std::sin ((float) i * 0.047f);
        }

        return signal;
    }

    /** A signal with samples at the float range's ends from `at` on, and its twin with silence there. */
    struct Disturbed
    {
        StereoRun signal, twin;
        // First sample after the disturbance, from which the settling time is counted.
        int end;
    };

    Disturbed disturbed (int length, int at, int count)
    {
        // Both calls give the same samples because the noise seeds are fixed, so signal and twin
        // differ only from at up to end. That range must lie within length.
        Disturbed d { voice (length), voice (length), at + count };
        constexpr float largest = std::numeric_limits<float>::max();

        for (int i = at; i < d.end; ++i)
        {
            d.signal.left[(size_t) i] = d.signal.right[(size_t) i] = (i % 2 == 0 ? largest : -largest);
            d.twin.left[(size_t) i] = d.twin.right[(size_t) i] = 0.0f;
        }

        return d;
    }
} // namespace

TEST (DistortionEngine, InputAtTheEndsOfTheFloatRangeLeavesTheOutputFiniteAndPasses)
{
    // Every gain at its highest; input beyond 60 dB over full scale enters limited to it. Once
    // ordinary audio is back, the output is that of the same audio without the disturbance
    // within 250 ms, the stages' 15 Hz DC blockers being the slowest to settle. (The dynamic
    // drive needs longer, below.)
    constexpr int length = 24000, at = 4800;
    constexpr int settleSamples = 12000; // 250 ms
    const int counts[] { 1, 512 };

    for (int type = 0; type < numDistortionTypes; ++type)
    {
        for (const bool parallel : { false, true })
        {
            EngineSettings settings;
            settings.a = { true, type, 1.0f, 1.0f, 0.0f, 1.0f };
            // B runs the type three places further on, wrapping at the end, so one loop covers
            // each type in both stages without testing all pairs.
            settings.b = { true, (type + 3) % numDistortionTypes, 1.0f, 0.5f, 1.0f, 1.0f };
            settings.parallel = parallel;
            settings.inputDb = 24.0f;
            settings.outputDb = 24.0f;
            settings.mix = 0.5f;
            settings.dynamic = 0.0f;

            for (const int count : counts)
            {
                const auto context = std::string (typeNames[(size_t) type]) + (parallel ? " parallel, " : " serial, ") + std::to_string (count) + " samples";
                auto run = disturbed (length, at, count);
                run.signal.process (*dsptest::makeEngine (settings));
                run.twin.process (*dsptest::makeEngine (settings));

                for (int i = 0; i < length; ++i)
                {
                    for (const auto* channel : { &run.signal.left, &run.signal.right })
                        ASSERT_LT (std::abs ((*channel)[(size_t) i]), 1.0e6f) << context << ", sample " << i; // NaN fails too

                    // With 512 disturbed samples the comparison starts at 4800 + 512 + 12000 =
                    // 17312, which leaves 6688 samples to check.
                    if (i >= run.end + settleSamples)
                    {
                        ASSERT_NEAR (run.signal.left[(size_t) i], run.twin.left[(size_t) i], 1.0e-4f) << context << ", sample " << i;
                        ASSERT_NEAR (run.signal.right[(size_t) i], run.twin.right[(size_t) i], 1.0e-4f) << context << ", sample " << i;
                    }
                }
            }
        }
    }
}

TEST (DistortionEngine, DynamicDriveRecoversFromInputAtTheEndsOfTheFloatRange)
{
    // The detector hears the limited sample as a click 60 dB over full scale: its long-term
    // average, with its 1.5 s time constant, takes seconds to settle, as after any such click.
    struct Case
    {
        float dynamic;
        int count;
        double seconds; // until the drive is within 0.1 dB of the undisturbed one
    };

    for (const auto c : { Case { 0.3f, 1, 3.5 }, Case { 1.0f, 512, 8.5 } })
    {
        EngineSettings settings;
        settings.dynamic = c.dynamic;
        const int at = 4800;
        // The extra 512 samples are one more block, so that the last value read lies past the
        // stated time.
        const int length = at + (int) (48000.0 * c.seconds) + 512;
        auto run = disturbed (length, at, c.count);
        auto engine = dsptest::makeEngine (settings);
        auto twinEngine = dsptest::makeEngine (settings);
        float* channels[2] = { run.signal.left.data(), run.signal.right.data() };
        float* twinChannels[2] = { run.twin.left.data(), run.twin.right.data() };
        float difference = 0.0f;

        for (int start = 0; start < length; start += 512)
        {
            const int n = std::min (512, length - start);
            engine->process (channels, 2, start, n);
            twinEngine->process (twinChannels, 2, start, n);
            // Overwritten with each block, so only the difference after the last one is judged.
            difference = std::abs (DistortionEngineInternals (*engine).dynamicDb() - DistortionEngineInternals (*twinEngine).dynamicDb());
        }

        EXPECT_LT (difference, 0.1f) << "dynamic " << c.dynamic << ", " << c.count << " samples";
        EXPECT_TRUE (std::isfinite (run.signal.left.back())) << "dynamic " << c.dynamic << ", " << c.count << " samples";
    }
}

TEST (DistortionEngine, LowSampleRatesStayFinite)
{
    // The clean band's 5500 Hz filter lies just under half of 11025, exactly at half of 11000 and
    // above half of the other rates; at half the rate tan(pi * f / rate) has no finite value. At
    // 4000 Hz the 2000 Hz low cut reaches that point as well.
    for (const double rate : { 11025.0, 11000.0, 8000.0, 4000.0 })
    {
        EngineSettings settings;
        settings.lowCutHz = 2000.0f;
        const auto out = processed (settings, stereoNoise (8000, 0.5f), rate);

        for (const float v : out.left)
            ASSERT_TRUE (std::isfinite (v) && std::abs (v) < 10.0f) << rate << " Hz: " << v;
    }
}

namespace
{
    // A run of samples under one group of settings. The change to the next step happens on the
    // live engine, so smoothers and filter state carry over.
    struct Step
    {
        int samples;
        EngineSettings settings;
    };

    struct Scenario
    {
        std::string name;
        // Must not be empty: the first step's settings also prepare both engines.
        std::vector<Step> steps;
        double rate = 48000.0;
        int channels = 2;
        // At 1500 the peak of about 0.65 becomes 975, just under the input limit of 1000, which is
        // 60 dB over full scale.
        float level = 1.0f; // of the test signal, which peaks near 0.65
    };

    // The two stages get different, uneven values, so that swapping the stages or ignoring a value
    // would alter the output.
    EngineSettings withStages (DistortionType a, DistortionType b, bool parallel, bool aOn = true, bool bOn = true)
    {
        EngineSettings s;
        s.a = { aOn, (int) a, 0.6f, 0.7f, 0.3f, 0.9f };
        s.b = { bOn, (int) b, 0.45f, 0.2f, -0.6f, 0.8f };
        s.parallel = parallel;
        s.dynamic = 0.8f;
        return s;
    }

    std::vector<Scenario> scenarios()
    {
        std::vector<Scenario> list;
        list.push_back ({ "default", { { 6000, EngineSettings() } } });

        // Each type runs in A with tape in B, then in B with fuzz in A, in both routings. The
        // second step changes the types on a running engine.
        for (int type = 0; type < numDistortionTypes; ++type)
            for (const bool parallel : { false, true })
                list.push_back ({ std::string (typeNames[(size_t) type]) + (parallel ? " parallel" : " serial"),
                                  { { 3000, withStages ((DistortionType) type, DistortionType::tape, parallel) },
                                    { 1500, withStages (DistortionType::fuzz, (DistortionType) type, parallel) } } });

        // Stages switched off long enough to turn transparent, and back on, in both routings.
        for (const bool parallel : { false, true })
        {
            const auto both = withStages (DistortionType::crush, DistortionType::radio, parallel);
            const auto onlyB = withStages (DistortionType::crush, DistortionType::radio, parallel, false, true);
            const auto onlyA = withStages (DistortionType::crush, DistortionType::radio, parallel, true, false);
            const auto none = withStages (DistortionType::crush, DistortionType::radio, parallel, false, false);
            // A is off twice, for 5000 and 5200 samples; B is off once, for 10200 in a row, since
            // none follows onlyA directly.
            list.push_back ({ parallel ? "switching, parallel" : "switching, serial",
                              { { 1000, both }, { 5000, onlyB }, { 1000, both }, { 5000, onlyA }, { 5200, none }, { 2000, both } } });
        }

        auto gains = withStages (DistortionType::tube, DistortionType::transistor, false);
        gains.inputDb = 12.0f;
        gains.outputDb = -6.0f;
        gains.mix = 0.5f;
        gains.dynamic = 1.0f;
        gains.lowCutHz = 400.0f;
        gains.highCutHz = 6000.0f;
        auto changed = gains;
        changed.inputDb = -18.0f;
        changed.vocalSafe = false;
        changed.autoGain = false;
        changed.mix = 1.0f;
        changed.lowCutHz = 20.0f;
        changed.highCutHz = 20000.0f;
        changed.a.drive = 1.0f;
        list.push_back ({ "gains, cuts and switches", { { 2500, gains }, { 2500, changed }, { 2000, gains } } });

        list.push_back ({ "mono", { { 4000, withStages (DistortionType::fold, DistortionType::rectify, true) } }, 48000.0, 1 });
        list.push_back ({ "44.1 kHz", { { 4000, withStages (DistortionType::radio, DistortionType::tape, false) } }, 44100.0 });
        list.push_back ({ "96 kHz", { { 4000, withStages (DistortionType::radio, DistortionType::fuzz, true) } }, 96000.0 });
        list.push_back ({ "8 kHz", { { 4000, withStages (DistortionType::tube, DistortionType::crush, false) } }, 8000.0 });

        // Input up to 60 dB over full scale passes the input limit untouched.
        list.push_back ({ "peaks near 1000", { { 4000, withStages (DistortionType::transistor, DistortionType::fold, false) } }, 48000.0, 2, 1500.0f });
        return list;
    }
} // namespace

TEST (DistortionEngine, MatchesThePlainPerSampleChainBitForBit)
{
    for (const auto& scenario : scenarios())
    {
        int total = 0;
        for (const auto& step : scenario.steps)
            total += step.samples;

        // A voice-like level: a tone with noise, swelling and fading, different per channel.
        auto signal = stereoNoise (total, 0.05f);
        for (int i = 0; i < total; ++i)
        {
            // The swell starts at 0, peaks at i = pi / 0.0009, about sample 3491, and is back at 0
            // near 6981, so a long scenario passes through silence and full level.
            const float swell = (0.5f - 0.5f * std::cos ((float) i * 0.0009f)) * scenario.level;
            signal.left[(size_t) i] = (signal.left[(size_t) i] + 0.6f * std::sin ((float) i * 0.031f)) * swell;
            signal.right[(size_t) i] = (signal.right[(size_t) i] + 0.4f * std::sin ((float) i * 0.047f)) * swell;
        }

        auto expected = signal;
        reference::Engine plain;
        // Set before prepare, and equal to what the engine under test is made with, so both start
        // their smoothers from the same values.
        plain.settings = scenario.steps.front().settings;
        plain.prepare (scenario.rate, 512);

        auto engine = dsptest::makeEngine (scenario.steps.front().settings, scenario.rate, scenario.channels, 512);

        float* actualChannels[2] = { signal.left.data(), signal.right.data() };
        float* expectedChannels[2] = { expected.left.data(), expected.right.data() };
        const int chunkSizes[] { 512, 77, 300, 1, 512, 128 };
        int start = 0, chunk = 0;

        for (const auto& step : scenario.steps)
        {
            engine->settings = plain.settings = step.settings;

            // A step's last chunk is cut short so that the settings change at the exact sample:
            // after 2932 of the first 3000 samples, 68 are taken instead of 128. chunk runs on
            // across steps, so the size pattern does not restart with each one.
            for (const int end = start + step.samples; start < end; ++chunk)
            {
                const int n = std::min (chunkSizes[chunk % 6], end - start);
                engine->process (actualChannels, scenario.channels, start, n);
                plain.process (expectedChannels, scenario.channels, start, n);
                start += n;
            }
        }

        for (int i = 0; i < total; ++i)
        {
            ASSERT_EQ (signal.left[(size_t) i], expected.left[(size_t) i]) << scenario.name << ", sample " << i;
            ASSERT_EQ (signal.right[(size_t) i], expected.right[(size_t) i]) << scenario.name << ", sample " << i;
        }

        // State that drifts apart may not have reached the samples yet, so these two level values
        // are compared at the end as well.
        EXPECT_EQ (DistortionEngineInternals (*engine).dynamicDb(), plain.dynamicDb) << scenario.name;
        EXPECT_EQ (DistortionEngineInternals (*engine).autoGainSmoothedDb(), plain.autoGainDb) << scenario.name;
    }
}
