/*
 * Checks a distortion stage at one fixed sample rate, first behaviour by behaviour and then bit
 * for bit against plain reference formulas. The early tests feed a prepared stage ramps, sines or
 * constants and read its state fields directly, because gate, hold and fade progress would be hard
 * to judge from the output alone. The frequency tests compare settled RMS ratios with analytic
 * filter responses. The last test drives the per-sample, block and paired-block paths with the
 * same random settings and demands equal outputs and equal state. A stage carries its state from
 * call to call, so consecutive runs on one object continue a single stream.
 */
#include "DspTestHelpers.h"
#include "ReferenceDsp.h"

#include "processor/ParameterLayout.h"
#include "processor/StageState.h"

#include <gtest/gtest.h>

#include <complex>
#include <set>

namespace
{
    constexpr double oversampledRate = 192000.0;

    // Builds a switched-on stage with neutral tone. The braces fill StageSettings by position, so
    // reordering its fields would silently give these values other meanings.
    StageSettings stageOf (DistortionType type, float drive = 0.4f, float shape = 0.3f, float mix = 1.0f)
    {
        return { true, (int) type, drive, shape, 0.0f, mix };
    }

    StageState preparedStage()
    {
        StageState stage;
        stage.prepare (oversampledRate);
        return stage;
    }

    /** Every field a stage's processing may change, apart from the fade itself. */
    bool sameSignalState (const StageState& a, const StageState& b)
    {
        // Exact comparison is intended, since the callers look for any change at all. A new
        // per-sample state field has to be added here, or the bypass and bit-exactness tests will
        // not notice it. mixSmoothed is compared separately where it matters.
        return a.dcLow == b.dcLow && a.toneLow == b.toneLow && a.tapeLow == b.tapeLow && a.gateEnvelope == b.gateEnvelope
               && a.gateGain == b.gateGain && a.heldSample == b.heldSample && a.radioIc1 == b.radioIc1
               && a.radioIc2 == b.radioIc2 && a.holdCounter == b.holdCounter;
    }

    /** Runs a stage over a signal; returns the outputs. */
    std::vector<float> run (StageState& stage, const std::vector<float>& input, const StageSettings& s, float gain = 1.0f)
    {
        std::vector<float> out;
        out.reserve (input.size());

        for (const float x : input)
            out.push_back (stage.processSample (x, s, gain));

        return out;
    }
} // namespace

TEST (StageState, PrepareSetsTheTimeConstantsForTheRate)
{
    const auto stage = preparedStage();
    // One-pole coefficient for a cutoff in Hz: 1400 Hz at 192 kHz gives 1 - exp (-0.0458), about
    // 0.0448.
    const auto onePole = [] (double hz) { return 1.0 - std::exp (-2.0 * 3.141592653589793 * hz / oversampledRate); };
    const auto timeConstant = [] (double seconds) { return 1.0 - std::exp (-1.0 / (oversampledRate * seconds)); };

    EXPECT_EQ (stage.rate, oversampledRate);
    // The tolerances are 0.1 % of each expected value. The coefficients run from about 0.045 down
    // to 0.00009, so one absolute tolerance would be too loose for the smallest.
    EXPECT_NEAR (stage.dcCoef, onePole (15.0), 1.0e-3 * onePole (15.0));
    EXPECT_NEAR (stage.toneCoef, onePole (1400.0), 1.0e-3 * onePole (1400.0));
    EXPECT_NEAR (stage.gateAttackCoef, timeConstant (0.002), 1.0e-3 * timeConstant (0.002));
    EXPECT_NEAR (stage.gateReleaseCoef, timeConstant (0.06), 1.0e-3 * timeConstant (0.06));
    // A negative mix marks a stage that has not processed a sample yet; the first sample then
    // jumps to its target instead of fading.
    EXPECT_EQ (stage.mixSmoothed, -1.0f);
    EXPECT_EQ (stage.gateGain, 1.0f);
}

TEST (StageState, FirstSampleAfterResetStartsAtTheFullMix)
{
    auto stage = preparedStage();
    stage.processSample (0.1f, stageOf (DistortionType::tube, 0.4f, 0.3f, 0.5f), 2.0f);
    // A fade from zero would have reached only 0.5 x 0.0005 = 0.00025 after one sample.
    EXPECT_EQ (stage.mixSmoothed, 0.5f);

    stage.reset();
    auto off = stageOf (DistortionType::tube);
    off.on = false;
    // After a reset the off stage starts at its target of 0, so the very first output equals the
    // input exactly, even with a gain of 2.
    EXPECT_EQ (stage.processSample (0.1f, off, 2.0f), 0.1f);
    EXPECT_EQ (stage.mixSmoothed, 0.0f);
}

TEST (StageState, SwitchingOnFadesInOverAboutTwoThousandSamples)
{
    auto stage = preparedStage();
    auto s = stageOf (DistortionType::tube);
    s.on = false;
    // These off samples replace the negative start value with a real mix of 0. Without them the
    // first sample switched on would jump straight to 1 and there would be no fade to measure.
    run (stage, std::vector<float> (10, 0.2f), s);

    s.on = true;
    const auto input = dsptest::sine (1000.0, oversampledRate, 2000, 0.5f);
    run (stage, std::vector<float> (input.begin(), input.begin() + 1386), s);
    EXPECT_NEAR (stage.mixSmoothed, 0.5f, 0.001f); // ln 2 / 0.0005 samples

    run (stage, std::vector<float> (input.begin() + 1386, input.end()), s);
    // The second run continues the first, so 2000 samples have passed in total: 2000 x 0.0005 = 1
    // time constant, a mix of about 0.632.
    EXPECT_NEAR (stage.mixSmoothed, 1.0f - std::exp (-1.0f), 0.001f);
}

TEST (StageState, SwitchedOffStageFadesOutThenPassesThroughUntouched)
{
    auto stage = preparedStage();
    // 20000 samples outlast the fade-out by roughly 1600, which leaves room to show that the
    // pass-through holds once reached.
    const auto input = dsptest::sine (700.0, oversampledRate, 20000, 0.5f);
    auto s = stageOf (DistortionType::fuzz, 0.8f, 0.6f);
    run (stage, input, s, 8.0f);
    ASSERT_FLOAT_EQ (stage.mixSmoothed, 1.0f);

    s.on = false;
    int transparentFrom = -1;

    for (int i = 0; i < (int) input.size(); ++i)
    {
        const bool unchanged = stage.processSample (input[(size_t) i], s, 8.0f) == input[(size_t) i];

        if (unchanged && transparentFrom < 0)
            transparentFrom = i;

        // A changed sample is allowed only before the first transparent one, so the switch to
        // pass-through must happen once and stay.
        if (! unchanged)
        {
            ASSERT_LT (transparentFrom, 0) << "sample " << i << " after the stage became transparent";
        }
    }

    // 0.9995^n < 0.0001 after about 18400 samples.
    EXPECT_GT (transparentFrom, 18300);
    EXPECT_LT (transparentFrom, 18500);

    // Once transparent, no type advances any state.
    const auto before = stage;

    for (int type = 0; type < numDistortionTypes; ++type)
    {
        // Full drive and shape make a stray update as visible as possible for each type.
        auto other = stageOf ((DistortionType) type, 1.0f, 1.0f);
        other.on = false;
        const auto noise = dsptest::noise (500, 0.9f, (unsigned) type);

        for (const float x : noise)
            ASSERT_EQ (stage.processSample (x, other, 60.0f), x) << typeNames[(size_t) type];

        EXPECT_TRUE (sameSignalState (stage, before)) << typeNames[(size_t) type];
    }
}

TEST (StageState, CrushTakesANewValueEveryHoldPeriod)
{
    struct HoldCase
    {
        float shape;
        int period;
    };

    // The three periods fit 1 + 40 x shape squared: 0.5 gives 1 + 40 x 0.25 = 11.
    for (const auto c : { HoldCase { 0.0f, 1 }, HoldCase { 0.5f, 11 }, HoldCase { 1.0f, 41 } })
    {
        auto stage = preparedStage();
        const auto s = stageOf (DistortionType::crush, 0.0f, c.shape);
        float held = stage.heldSample;

        for (int call = 1; call <= 200; ++call)
        {
            // The ramp gives each call a new value, so a change in heldSample reveals that one was
            // taken. With a constant input, repeated takes would look like holding.
            stage.processSample (-0.9f + 0.005f * (float) call, s, 1.0f); // a rising ramp
            const bool taken = stage.heldSample != held;
            held = stage.heldSample;

            // The first take comes at the end of a period: with period 11 at calls 11, 22 and 33,
            // not at call 1.
            ASSERT_EQ (taken, call % c.period == 0) << "shape " << c.shape << " call " << call;
            ASSERT_LT (stage.holdCounter, 41);
        }
    }
}

TEST (StageState, CrushAtFullDriveQuantisesToQuarterSteps)
{
    auto stage = preparedStage();
    // Shape 0 takes a value on each sample, so only the quantiser limits which levels appear.
    const auto s = stageOf (DistortionType::crush, 1.0f, 0.0f);
    std::set<float> levels;

    for (const float x : dsptest::sine (300.0, oversampledRate, 2000, 0.95f))
    {
        stage.processSample (x, s, 1.0f);
        // Scaling by 4 is exact in float, so a multiple of 0.25 becomes a whole number without
        // rounding error.
        ASSERT_EQ (stage.heldSample * 4.0f, std::round (stage.heldSample * 4.0f)) << stage.heldSample;
        levels.insert (stage.heldSample);
    }

    // The peak of 0.95 is 3.8 steps and rounds to 4, so both ends are reached; truncation would
    // stop at 0.75 and give 7 levels. Neighbouring samples differ by less than 0.01, so no level
    // is skipped.
    EXPECT_EQ (levels.size(), 9u); // -1, -0.75, ... 1
}

TEST (StageState, FuzzGateClosesBelowHalfItsThreshold)
{
    struct GateCase
    {
        float shape;
        float amplitude;
        // Both bounds are inclusive, so a row with 1 for both demands a gate that never left its
        // open value.
        float minGain, maxGain;
    };

    // The last row repeats the amplitude of the first at half the shape: -40 dB now lies above the
    // -52.5 dB threshold, and the gate stays open.
    const GateCase cases[] {
        { 1.0f, 0.01f, 0.0f, 0.001f },   // -40 dB peak, below the -36 dB half threshold: closed
        { 1.0f, 0.2f, 0.999f, 1.0f },    // -14 dB: open
        { 0.0f, 0.0001f, 1.0f, 1.0f },   // no gate below shape 0.01
        { 0.005f, 0.0f, 1.0f, 1.0f },    // not even for silence
        { 0.5f, 0.0001f, 0.0f, 0.001f }, // -52.5 dB threshold, -80 dB signal
        { 0.5f, 0.01f, 0.999f, 1.0f },
    };

    for (const auto& c : cases)
    {
        auto stage = preparedStage();
        // One second is more than 16 release time constants of 0.06 s, so the envelope and the
        // gain have settled before they are read.
        run (stage, dsptest::sine (440.0, oversampledRate, 192000, c.amplitude), stageOf (DistortionType::fuzz, 0.5f, c.shape));

        EXPECT_GE (stage.gateGain, c.minGain) << "shape " << c.shape << " amplitude " << c.amplitude;
        EXPECT_LE (stage.gateGain, c.maxGain) << "shape " << c.shape << " amplitude " << c.amplitude;
    }
}

TEST (StageState, FuzzGateMovesByPointTwoPercentPerSample)
{
    auto stage = preparedStage();
    // Silence at shape 1 closes the gate from its open start, and one step towards 0 leaves 1 -
    // 0.002 = 0.998.
    stage.processSample (0.0f, stageOf (DistortionType::fuzz, 0.5f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ (stage.gateGain, 0.998f);
}

TEST (StageState, TypeStateOnlyAdvancesWhileTheTypeIsSelected)
{
    struct TypeState
    {
        DistortionType type;
        // A plain function pointer is enough because the lambdas below capture nothing.
        std::vector<float> (*fields) (const StageState&);
    };

    const TypeState cases[] {
        { DistortionType::tape, [] (const StageState& s) { return std::vector<float> { s.tapeLow }; } },
        { DistortionType::radio, [] (const StageState& s) { return std::vector<float> { s.radioIc1, s.radioIc2 }; } },
        { DistortionType::fuzz, [] (const StageState& s) { return std::vector<float> { s.gateEnvelope, s.gateGain }; } },
        { DistortionType::crush, [] (const StageState& s) { return std::vector<float> { s.heldSample, (float) s.holdCounter }; } },
    };

    const auto input = dsptest::sine (900.0, oversampledRate, 3000, 0.6f);

    for (const auto& c : cases)
    {
        auto stage = preparedStage();
        const auto own = stageOf (c.type, 0.5f, 0.5f);
        // 1001 is 91 x 11, so CRUSH at shape 0.5 has just taken a value when it is deselected.
        run (stage, std::vector<float> (input.begin(), input.begin() + 1001), own, 3.0f);
        const auto kept = c.fields (stage);

        for (int other = 0; other < numDistortionTypes; ++other)
        {
            if (other == (int) c.type)
                continue;

            // The other types run one after another on the same stage, so the kept fields must
            // survive all of them and not just one.
            run (stage, std::vector<float> (input.begin() + 1001, input.begin() + 2000), stageOf ((DistortionType) other, 0.5f, 0.5f), 3.0f);
            EXPECT_EQ (c.fields (stage), kept) << typeNames[(size_t) c.type] << " during " << typeNames[(size_t) other];
        }

        // One sample of the own type must move the fields again; otherwise state that never
        // changes at all would pass the checks above.
        stage.processSample (input[2000], own, 3.0f);
        EXPECT_NE (c.fields (stage), kept) << typeNames[(size_t) c.type] << " resumes";
    }
}

TEST (StageState, TapeResumesFromItsOldLowPassState)
{
    auto stage = preparedStage();
    const auto tape = stageOf (DistortionType::tape, 0.5f, 1.0f);
    run (stage, std::vector<float> (2000, 0.3f), tape, 1.0f);
    const float settled = stage.tapeLow;
    // With a constant input the low-pass settles on the curve's own value, here about 0.22, which
    // shows that it filters the shaped signal.
    ASSERT_NEAR (settled, DistortionEngine::waveshape ((int) DistortionType::tape, 0.3f, 1.0f, 1.0f), 1.0e-6f);

    // A loud input of opposite sign would pull tapeLow far away if TUBE touched it.
    run (stage, std::vector<float> (500, -0.8f), stageOf (DistortionType::tube), 4.0f);
    ASSERT_EQ (stage.tapeLow, settled);

    // Back on TAPE with the same input the low-pass is already settled: no new transient.
    stage.processSample (0.3f, tape, 1.0f);
    EXPECT_NEAR (stage.tapeLow, settled, 1.0e-6f);
}

TEST (StageState, RadioBandNarrowsAsShapeRises)
{
    // Small signals keep the curve linear: the output is 1.5 x 1.6 x the normalised band-pass.
    const double centre = 1300.0;
    // The filter's digital frequencies are compared on the tangent scale of the bilinear
    // transform, where the analogue band-pass formula below holds.
    const auto warp = [] (double hz) { return std::tan (3.141592653589793 * hz / oversampledRate); };

    struct RadioCase
    {
        float shape;
        double hz;
    };

    for (const auto c : { RadioCase { 0.0f, 1300.0 }, RadioCase { 1.0f, 1300.0 }, RadioCase { 0.0f, 5200.0 },
                          RadioCase { 1.0f, 5200.0 }, RadioCase { 0.0f, 325.0 }, RadioCase { 1.0f, 325.0 } })
    {
        auto stage = preparedStage();
        const auto input = dsptest::sine (c.hz, oversampledRate, 96000, 0.001f);
        const auto out = run (stage, input, stageOf (DistortionType::radio, 0.0f, c.shape), 1.0f);

        // The damping falls from 1.4 at shape 0 to 0.3 at shape 1, and lower damping means a
        // narrower band.
        const double k = 1.4 - c.shape * 1.1;
        const double w = warp (c.hz) / warp (centre);
        // At the centre w is 1 and k cancels, so both shapes give 2.4. At 5200 Hz w is about 4,
        // and the gain drops from about 0.84 at shape 0 to about 0.19 at shape 1.
        const double expected = 2.4 * k / std::sqrt (std::pow ((1.0 - w * w) / w, 2.0) + k * k);
        // Only the second half is measured, which leaves out the filter's settling.
        const double measured = dsptest::rms (out, 48000, 96000) / dsptest::rms (input, 48000, 96000);

        EXPECT_NEAR (measured, expected, 0.02 * expected) << "shape " << c.shape << " at " << c.hz << " Hz";
    }
}

TEST (StageState, DcBlockerAndToneTiltFollowTheirOnePoleResponses)
{
    struct ToneCase
    {
        float tone;
        double hz;
        double highGain, lowGain;
    };

    // In these rows the high gain is 1 + 0.9 x tone, while the low gain is 1 - 0.5 x tone for
    // positive tones and stays 1 for negative ones.
    const ToneCase cases[] {
        { -1.0f, 20000.0, 0.1, 1.0 },
        { 1.0f, 20000.0, 1.9, 0.5 },
        { 1.0f, 200.0, 1.9, 0.5 },
        { -1.0f, 200.0, 0.1, 1.0 },
        { 0.0f, 40.0, 1.0, 1.0 },
        { 0.5f, 1400.0, 1.45, 0.75 },
    };

    for (const auto& c : cases)
    {
        auto stage = preparedStage();

        // CRUSH at gain 1, shape 0 and drive 0 is the identity to 2^-15.
        auto s = stageOf (DistortionType::crush, 0.0f, 0.0f);
        s.tone = c.tone;

        const auto input = dsptest::sine (c.hz, oversampledRate, 96000, 0.3f);
        const auto out = run (stage, input, s, 1.0f);
        const double measured = dsptest::rms (out, 48000, 96000) / dsptest::rms (input, 48000, 96000);

        const auto z = std::polar (1.0, -2.0 * 3.141592653589793 * c.hz / oversampledRate); // z^-1
        // Transfer function of the update y += coef * (x - y), with z standing for the one-sample
        // delay.
        const auto lowPass = [z] (double coef) { return coef / (1.0 - (1.0 - coef) * z); };
        // The DC blocker is the input minus its low-pass. The tilt, high x (1 - lp) + low x lp, is
        // written with lp only once. Using the stage's own coefficients tests the structure here;
        // their values are pinned by the prepare test.
        const auto response = (1.0 - lowPass (stage.dcCoef)) * (c.highGain + (c.lowGain - c.highGain) * lowPass (stage.toneCoef));

        EXPECT_NEAR (measured, std::abs (response), 0.005 * std::abs (response)) << "tone " << c.tone << " at " << c.hz << " Hz";
    }
}

namespace
{
    /** One stage on two channels, three ways: the plain formulas, processSample and processBlock
        on the left channel, and processBlockPair on both. */
    struct StageCopies
    {
        // These stages live across calls to run, so a small divergence in state can still surface
        // in the output of a later run.
        StageState plain[2] = { preparedStage(), preparedStage() };
        StageState perSample = preparedStage(), block = preparedStage();
        StageState pair[2] = { preparedStage(), preparedStage() };

        static bool same (const StageState& a, const StageState& b)
        {
            // The fade is added here because sameSignalState leaves it out, and it too must match
            // exactly.
            return sameSignalState (a, b) && a.mixSmoothed == b.mixSmoothed;
        }

        /** Runs all of them; false (with a failure) at the first difference. */
        bool run (const std::vector<float>& left, const std::vector<float>& right, const StageSettings& s, float driveGain,
                  const std::vector<float>& dynamic)
        {
            const auto n = (int) left.size();
            // The block calls overwrite their buffers, so they get copies and the input stays
            // intact for the sample loop.
            auto blockOut = left;
            block.processBlock (blockOut.data(), n, s, driveGain, dynamic.data());

            std::vector<float> pairOut[2] = { left, right };
            StageState::processBlockPair (pair[0], pair[1], pairOut[0].data(), pairOut[1].data(), n, s, driveGain, dynamic.data());

            for (size_t j = 0; j < left.size(); ++j)
            {
                // One dynamic gain covers four samples: samples 0 to 3 use entry 0, sample 4 uses
                // entry 1. The caller must supply the length divided by 4, rounded up.
                const float gain = dynamic[j / 4] * driveGain;
                const float expected = reference::processSample (plain[0], left[j], s, gain);
                const float expectedRight = reference::processSample (plain[1], right[j], s, gain);
                const float single = perSample.processSample (left[j], s, gain);

                if (single != expected || blockOut[j] != expected || pairOut[0][j] != expected || pairOut[1][j] != expectedRight)
                {
                    ADD_FAILURE() << "sample " << j << ": plain " << expected << ", per sample " << single << ", block "
                                  << blockOut[j] << ", pair " << pairOut[0][j] << " / " << pairOut[1][j] << " for " << expectedRight;
                    return false;
                }
            }

            // Equal outputs do not prove equal state, for example while a stage is off, so the
            // state is compared after each run as well.
            const bool allSame = same (perSample, plain[0]) && same (block, plain[0]) && same (pair[0], plain[0]) && same (pair[1], plain[1]);
            EXPECT_TRUE (allSame) << "state after the run";
            return allSame;
        }
    };
} // namespace

TEST (StageState, BlockAndSampleProcessingMatchThePlainFormulasBitForBit)
{
    // The fixed seed repeats the same sequence on each run of a build, so a reported run number
    // can be reproduced.
    std::mt19937 random (42);
    const auto uniform = [&random] (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); };
    const auto chance = [&random] (double p) { return std::bernoulli_distribution (p) (random); };
    // 0.005 and 0.01 sit just below and at the shape where the FUZZ gate starts to work.
    const float shapes[] { 0.0f, 0.005f, 0.01f, 1.0f };
    // The longest run, 24000 samples, needs 6000 entries.
    std::vector<float> dynamic (8000);

    // Random settings in random-length runs, including long stretches off.
    StageCopies stages;

    for (int run = 0; run < 600; ++run)
    {
        StageSettings s;
        s.on = ! chance (0.2);
        // -1 and 8 lie just outside the type table, so the paths must also agree on how they treat
        // unknown types.
        s.type = std::uniform_int_distribution<int> (-1, 8) (random);
        s.drive = chance (0.1) ? 1.0f : uniform (0.0f, 1.0f);
        s.shape = chance (0.2) ? shapes[run % 4] : uniform (0.0f, 1.0f);
        s.tone = uniform (-1.2f, 1.2f);
        s.mix = uniform (0.0f, 1.0f);

        // 24000 samples exceed the roughly 18400 that a full fade-out takes, so these runs reach
        // the pass-through. The short ones change settings in the middle of a fade.
        const int length = (! s.on && chance (0.1)) ? 24000 : std::uniform_int_distribution<int> (1, 700) (random);
        const float level = dbToGain (uniform (-90.0f, 0.0f));
        const auto left = dsptest::noise (length, level, (unsigned) run);
        // A different seed per channel makes swapped or shared channel state in the paired path
        // show up as a mismatch.
        const auto right = dsptest::noise (length, level, (unsigned) run + 1000);

        for (int i = 0; i < (length + 3) / 4; ++i)
            dynamic[(size_t) i] = uniform (0.4f, 2.5f);

        ASSERT_TRUE (stages.run (left, right, s, dbToGain (36.0f * s.drive), dynamic)) << "run " << run << ", type " << s.type;
    }

    // Every type through a level sweep from -90 dB to 0 dB and back (the FUZZ gate's whole
    // range), with the shape and drive moving every 500 samples.
    for (int type = 0; type < numDistortionTypes; ++type)
    {
        // Each type starts with fresh stages, which then keep their state through the whole sweep.
        StageCopies sweep;

        for (int run = 0; run < 160; ++run)
        {
            const auto s = stageOf ((DistortionType) type, uniform (0.0f, 1.0f), uniform (0.0f, 1.0f), uniform (0.5f, 1.0f));
            // Run 0 is at -90 dB, run 40 at -45 dB and run 80 at 0 dB, after which the level falls
            // again.
            const float levelDb = -90.0f + 90.0f * (1.0f - std::abs (run - 80) / 80.0f);
            const auto left = dsptest::noise (500, dbToGain (levelDb), (unsigned) run);
            // The right channel is 3 dB quieter, so the two gates of a pair can cross their
            // thresholds at different times.
            const auto right = dsptest::noise (500, dbToGain (levelDb - 3.0f), (unsigned) run + 1000);

            for (int i = 0; i < 125; ++i)
                dynamic[(size_t) i] = uniform (0.4f, 2.5f);

            ASSERT_TRUE (sweep.run (left, right, s, dbToGain (36.0f * s.drive), dynamic)) << typeNames[(size_t) type] << " run " << run;
        }
    }
}
