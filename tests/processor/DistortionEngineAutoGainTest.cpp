/*
 * Tests the auto gain target, the change in dB meant to cancel what the input gain and the stages
 * add, and the smoothed gain that follows it. Most tests put settings into an unprepared engine,
 * call updateAutoGainTarget and read the result through DistortionEngineInternals. That accessor
 * also lets them overwrite the target, which shows whether a later update computed it again or
 * kept it. The last two tests use an engine from the shared helper and look at the smoothed value
 * instead.
 */
#include "DistortionEngineInternals.h"
#include "DspTestHelpers.h"

#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
    // Tone is fixed at 0, as the target does not depend on it. The values are given by position,
    // so their order must match the members of StageSettings.
    StageSettings stage (bool on, DistortionType type, float drive, float shape, float mix = 1.0f)
    {
        return { on, (int) type, drive, shape, 0.0f, mix };
    }

    struct TargetCase
    {
        const char* name;
        StageSettings a, b;
        float inputDb;
        float expectedDb;
        // Tight where the target follows from the gains alone, wider where it comes from a stage's
        // curve.
        float tolerance;
    };

    const StageSettings off = stage (false, DistortionType::tube, 0.4f, 0.3f);

    // Uses a new engine for each call, so the result cannot be left over from earlier settings.
    // Other tests take it as the reference for an engine that is updated repeatedly.
    float targetFor (const EngineSettings& settings)
    {
        DistortionEngine engine;
        engine.settings = settings;
        engine.updateAutoGainTarget();
        return DistortionEngineInternals (engine).autoGainTargetDb();
    }

    // Far above the +12 dB limit, so no computed target can equal it.
    constexpr float sentinelDb = 123.0f;
} // namespace

TEST (DistortionEngineAutoGain, TargetsUndoTheStagesAndTheInputGain)
{
    // At +6 dB the extra cut is an eighth of the input, 0.75 dB, giving -6.75. At +24 dB an eighth
    // would be 3 dB, but the extra stops at 1.5, giving -25.5. Negative input gets no extra: -6
    // gives +6.
    const TargetCase cases[] {
        { "both off", off, off, 0.0f, 0.0f, 0.001f },
        { "input +6: extra 0.75 dB cut", off, off, 6.0f, -6.75f, 0.01f },
        { "input -6", off, off, -6.0f, 6.0f, 0.01f },
        { "input -24: limited to +12", off, off, -24.0f, 12.0f, 0.0001f },
        { "input +24: full 1.5 dB extra", off, off, 24.0f, -25.5f, 0.01f },
        { "default TUBE", stage (true, DistortionType::tube, 0.35f, 0.3f), off, 0.0f, -12.9f, 0.05f },
        { "TUBE drive 0", stage (true, DistortionType::tube, 0.0f, 0.3f), off, 0.0f, 0.07f, 0.02f },
        { "TUBE drive 1", stage (true, DistortionType::tube, 1.0f, 0.3f), off, 0.0f, -19.2f, 0.05f },
        { "stage B alone equals stage A alone", off, stage (true, DistortionType::tube, 1.0f, 0.3f), 0.0f, -19.2f, 0.05f },
        { "mix 0 is transparent", stage (true, DistortionType::fold, 1.0f, 1.0f, 0.0f), off, 0.0f, 0.0f, 0.001f },
    };

    for (const auto& c : cases)
    {
        EngineSettings s;
        s.a = c.a;
        s.b = c.b;
        s.inputDb = c.inputDb;
        EXPECT_NEAR (targetFor (s), c.expectedDb, c.tolerance) << c.name;
    }
}

TEST (DistortionEngineAutoGain, FuzzOffsetDoesNotCountAsLevel)
{
    // FUZZ at drive 0 is nearly a gain of 1.6 / 1.0625^2 (+3.03 dB) around its DC offset of 0.0353;
    // counting the offset as level would add about 1.5 dB more.
    EngineSettings s;
    s.a = stage (true, DistortionType::fuzz, 0.0f, 0.0f);
    s.b = off;
    // The stage's 3.03 dB takes the same extra eighth as input gain does, so the target is about
    // -3.41 dB. The tolerance is much smaller than the 1.5 dB that the offset would add.
    EXPECT_NEAR (targetFor (s), -3.03f * 1.125f, 0.1f);
}

TEST (DistortionEngineAutoGain, RadioIsModelledAsAFlatGainOfPointSevenBeforeItsCurve)
{
    // tanh (0.7 x 1.5 x g x v) is the TUBE curve at shape 0 with 1.05 times the drive gain.
    for (const float drive : { 0.0f, 0.5f, 0.9f })
    {
        EngineSettings radio;
        radio.a = stage (true, DistortionType::radio, drive, 0.8f);
        radio.b = off;

        // Copied from the RADIO settings so that only type, shape and drive differ. RADIO keeps
        // its shape of 0.8, which must have no influence.
        EngineSettings tube = radio;
        tube.a.type = (int) DistortionType::tube;
        tube.a.shape = 0.0f;
        // Drive 0 to 1 spans 36 dB. A factor of 1.05 is 0.424 dB, or 0.0118 of that range, so a
        // drive of 0.5 becomes about 0.512.
        tube.a.drive = drive + 20.0f * std::log10 (1.05f) / 36.0f;

        EXPECT_NEAR (targetFor (radio), targetFor (tube), 0.002f) << "drive " << drive;
    }
}

TEST (DistortionEngineAutoGain, OnlyKeyedSettingsRecompute)
{
    using Change = void (*) (EngineSettings&);

    // Settings the estimate does not read. Switching auto gain off is among them, so the target
    // stays valid while it is unused.
    const Change unkeyed[] {
        [] (EngineSettings& s) { s.a.tone = 1.0f; },
        [] (EngineSettings& s) { s.b.tone = -1.0f; },
        [] (EngineSettings& s) { s.dynamic = 1.0f; },
        [] (EngineSettings& s) { s.vocalSafe = false; },
        [] (EngineSettings& s) { s.autoGain = false; },
        [] (EngineSettings& s) { s.lowCutHz = 2000.0f; },
        [] (EngineSettings& s) { s.highCutHz = 1000.0f; },
        [] (EngineSettings& s) { s.mix = 0.0f; },
        [] (EngineSettings& s) { s.outputDb = -24.0f; },
    };

    // Each change must really differ from the default settings, or there would be nothing to
    // recompute. The step to the next float requires an exact comparison; a tolerance would miss
    // it.
    const Change keyed[] {
        [] (EngineSettings& s) { s.a.on = false; },
        [] (EngineSettings& s) { s.a.type = (int) DistortionType::fold; },
        [] (EngineSettings& s) { s.a.drive = 0.9f; },
        [] (EngineSettings& s) { s.a.drive = std::nextafter (s.a.drive, 1.0f); }, // however small
        [] (EngineSettings& s) { s.a.shape = 0.9f; },
        [] (EngineSettings& s) { s.a.mix = 0.5f; },
        [] (EngineSettings& s) { s.b.on = true; },
        [] (EngineSettings& s) { s.b.type = (int) DistortionType::crush; },
        [] (EngineSettings& s) { s.b.drive = 0.9f; },
        [] (EngineSettings& s) { s.parallel = true; },
        [] (EngineSettings& s) { s.inputDb = 3.0f; },
    };

    const auto runChange = [] (Change change) {
        DistortionEngine engine;
        engine.updateAutoGainTarget();
        // The first update has stored the settings it used. Overwriting only the result means that
        // the second update either leaves 123 in place, having seen no change, or replaces it.
        DistortionEngineInternals (engine).autoGainTargetDb() = sentinelDb;
        change (engine.settings);
        engine.updateAutoGainTarget();
        return DistortionEngineInternals (engine).autoGainTargetDb();
    };

    for (size_t i = 0; i < std::size (unkeyed); ++i)
        EXPECT_EQ (runChange (unkeyed[i]), sentinelDb) << "unkeyed change " << i;

    for (size_t i = 0; i < std::size (keyed); ++i)
        EXPECT_NE (runChange (keyed[i]), sentinelDb) << "keyed change " << i;
}

namespace
{
    /** A weighted sum of the settings the estimate reads, the kind of key that cannot tell
        these pairs apart. */
    float weightedKey (const EngineSettings& s)
    {
        // Such a sum lets one setting make up for another: 0.017 more drive adds 1.717, and 0.101
        // less shape takes 1.717 away.
        const auto stageSum = [] (const StageSettings& t) {
            return 3.1f * (float) t.type + (t.on ? 1.0f : 0.0f) + 101.0f * t.drive + 17.0f * t.shape + 7.3f * t.mix;
        };

        return stageSum (s.b) * 2.11f + stageSum (s.a) * 1.37f + (s.parallel ? 0.77f : 0.0f) + 0.913f * s.inputDb;
    }

    /** A drive or shape in percent as the settings snapshot converts it. */
    float fraction (float percent)
    {
        return percent * 0.01f;
    }
} // namespace

TEST (DistortionEngineAutoGain, EveryChangeOfTheSettingsItReadsRecomputes)
{
    // Two settings moving together, as automation or a preset moves them: a weighted sum of the
    // settings stays where it was, and the estimate must not.
    struct Case
    {
        const char* name;
        StageSettings aBefore, bBefore, aAfter, bAfter;
    };

    const auto a = [] (DistortionType type, float drivePercent, float shapePercent) {
        return stage (true, type, fraction (drivePercent), fraction (shapePercent));
    };

    // In the first case drive rises by 0.017 and shape falls by 0.101, which cancel in the sum. In
    // the last, A's drive counts 0.422 x 1.37 and B's 0.274 x 2.11, both 0.578, so the two stages
    // cancel each other.
    const Case cases[] {
        { "RECTIFY drive 98 -> 99.7 %, shape 49.1 -> 39 %", a (DistortionType::rectify, 98.0f, 49.1f), off,
          a (DistortionType::rectify, 99.7f, 39.0f), off },
        { "RECTIFY drive 88 -> 99.9 %, shape 98.9 -> 28.2 %", a (DistortionType::rectify, 88.0f, 98.9f), off,
          a (DistortionType::rectify, 99.9f, 28.2f), off },
        { "FOLD drive 0.6 -> 15.9 %, shape 100 -> 9.1 %", a (DistortionType::fold, 0.6f, 100.0f), off,
          a (DistortionType::fold, 15.9f, 9.1f), off },
        { "TUBE drive 0.2 -> 15.5 %, shape 93.5 -> 2.6 %", a (DistortionType::tube, 0.2f, 93.5f), off, a (DistortionType::tube, 15.5f, 2.6f),
          off },
        { "stage B CRUSH drive 13.5 -> 28.8 %, shape 94.1 -> 3.2 %", off, a (DistortionType::crush, 13.5f, 94.1f), off,
          a (DistortionType::crush, 28.8f, 3.2f) },
        { "A TUBE drive 0 -> 42.2 %, B TAPE drive 27.4 -> 0 %", a (DistortionType::tube, 0.0f, 30.0f), a (DistortionType::tape, 27.4f, 40.0f),
          a (DistortionType::tube, 42.2f, 30.0f), a (DistortionType::tape, 0.0f, 40.0f) },
    };

    for (const auto& c : cases)
    {
        EngineSettings before, after;
        before.a = c.aBefore;
        before.b = c.bBefore;
        after.a = c.aAfter;
        after.b = c.bAfter;

        // The pair is a real trap: the sum cannot tell them apart, and their estimates differ.
        ASSERT_LT (std::abs (weightedKey (before) - weightedKey (after)), 0.00001f) << c.name;
        ASSERT_GT (std::abs (targetFor (before) - targetFor (after)), 1.0f) << c.name;

        // One engine sees both settings in turn, so its second update has to notice the change.
        // The result must equal that of a new engine exactly.
        DistortionEngine engine;
        engine.settings = before;
        engine.updateAutoGainTarget();
        engine.settings = after;
        engine.updateAutoGainTarget();
        EXPECT_EQ (DistortionEngineInternals (engine).autoGainTargetDb(), targetFor (after)) << c.name;
    }
}

TEST (DistortionEngineAutoGain, RoutingRecomputesButOneStageGivesTheSameTarget)
{
    for (const bool stageAOn : { true, false })
    {
        DistortionEngine engine;
        engine.settings.a = stage (stageAOn, DistortionType::transistor, 0.7f, 0.6f, 0.8f);
        // The stage that is off has its own type, drive and mix, so any influence it had on the
        // target would show.
        engine.settings.b = stage (! stageAOn, DistortionType::rectify, 0.5f, 0.2f, 0.9f);
        engine.updateAutoGainTarget();
        const float serial = DistortionEngineInternals (engine).autoGainTargetDb();

        // The expected target is the same as before, so equality alone would also hold if nothing
        // were recomputed. With the sentinel in place, only a new computation can bring the value
        // back.
        DistortionEngineInternals (engine).autoGainTargetDb() = sentinelDb;
        engine.settings.parallel = true;
        engine.updateAutoGainTarget();

        EXPECT_EQ (DistortionEngineInternals (engine).autoGainTargetDb(), serial) << "stage A on: " << stageAOn;
    }
}

TEST (DistortionEngineAutoGain, ParallelAveragesBothStages)
{
    EngineSettings s;
    s.a = stage (true, DistortionType::tube, 1.0f, 0.0f);
    s.b = stage (true, DistortionType::tube, 1.0f, 0.0f);
    const float serial = targetFor (s);

    s.parallel = true;
    const float parallel = targetFor (s);

    EngineSettings single;
    single.a = s.a;
    single.b = off;

    // Two identical stages in parallel average to one stage; in series the second adds more.
    EXPECT_NEAR (parallel, targetFor (single), 1.0e-4f);
    // Makes sure the routing matters here at all; if it were ignored, both targets would be equal.
    EXPECT_GT (std::abs (serial - parallel), 0.1f);
}

TEST (DistortionEngineAutoGain, ResetStartsTheSmoothedGainAtTheTargetOnlyWithAutoGainOn)
{
    for (const bool autoGain : { true, false })
    {
        auto settings = EngineSettings();
        // Full drive puts the target well below 0 dB, so starting at the target and starting at 0
        // are easy to tell apart.
        settings.a.drive = 1.0f;
        settings.autoGain = autoGain;
        auto engine = dsptest::makeEngine (settings);

        EXPECT_LT (DistortionEngineInternals (*engine).autoGainTargetDb(), -10.0f);
        EXPECT_EQ (DistortionEngineInternals (*engine).autoGainSmoothedDb(), autoGain ? DistortionEngineInternals (*engine).autoGainTargetDb() : 0.0f);
    }
}

TEST (DistortionEngineAutoGain, SmoothedGainFollowsWithFiftyMillisecondsAlsoWhileOff)
{
    auto settings = EngineSettings();
    settings.autoGain = false;
    auto engine = dsptest::makeEngine (settings);
    const float target = DistortionEngineInternals (*engine).autoGainTargetDb();

    // The input is silence, so the smoothed gain has to move with time and not with the signal.
    dsptest::StereoRun run { std::vector<float> (2400), std::vector<float> (2400) };
    run.process (*engine);

    // 2400 samples at 48 kHz are one time constant.
    EXPECT_NEAR (DistortionEngineInternals (*engine).autoGainSmoothedDb(), target * (1.0f - std::exp (-1.0f)), 0.02f * std::abs (target));
}
