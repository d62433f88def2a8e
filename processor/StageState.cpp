/*
 * Runs one distortion stage on oversampled samples: a drive curve, type-specific steps before or
 * after it, a DC blocker, a tone tilt and a faded dry/wet mix. prepare() has to come first, since
 * it sets the rate and the filter coefficients and clears the state. Audio can then go through
 * sample by sample, as a block of one channel, or as a stereo pair whose recursive filters run
 * side by side. These paths share the fade, gate and filter helpers, but the order of steps is
 * spelled out twice, in finishSample() and in processOnPair(), and has to stay the same in both.
 */
#include "StageState.h"

#include "DbToGain.h"
#include "ParameterLayout.h"
#include "StageArithmetic.h"
#include "SvfState.h"
#include "TransferCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr auto tape = DistortionType::tape;
    constexpr auto fuzz = DistortionType::fuzz;
    constexpr auto crush = DistortionType::crush;
    constexpr auto radio = DistortionType::radio;

    // A fraction of the remaining distance per oversampled sample, whatever the rate. Fading out
    // from a mix of 1, the value falls below silentMix after about 18,400 samples.
    constexpr float mixFadeStep = 0.0005f;
    constexpr float silentMix = 0.0001f;
    constexpr float gateStep = 0.002f;

    // The recursive steps below run on one channel (float) or on both side by side (FloatPair),
    // with the same operations.

    /** The FUZZ gate's envelope step for the input's level: quick up, slow down. */
    template <typename Sample>
    inline Sample followLevel (Sample& envelope, Sample level, Sample attack, Sample release)
    {
        envelope += (level - envelope) * (level > envelope ? attack : release);
        return envelope;
    }
} // namespace

/** Everything a sample needs that depends only on the settings and the rate. */
struct StageState::Coefficients
{
    TransferCurve curve;
    float highGain = 1.0f;
    float lowGain = 1.0f;
    SvfCoefficients radioBand;
    bool gateEnabled = false;
    float gateHalf = 0.0f;
    float gateDivisor = 1.0f;
    int holdLength = 1;
    float crushSteps = 1.0f;
    float tapeCoef = 1.0f;

    /** The FUZZ gate's target for an envelope: closed below half the threshold, open at it. */
    float gateTarget (float envelope) const
    {
        // Rises linearly from half the threshold to the threshold. At shape 1 the half is about
        // 0.0158, so an envelope of 0.0237 gives about 0.5. For types other than FUZZ gateEnabled
        // stays false and the gate is open.
        return gateEnabled ? std::clamp ((envelope - gateHalf) / gateDivisor, 0.0f, 1.0f) : 1.0f;
    }

    // Fields that belong to another type keep their neutral defaults. The tone gains are worked
    // out for every type.
    Coefficients (const StageSettings& s, double rate)
        : curve (TransferCurve::forType (s.type, s.shape))
    {
        // Tone 0 gives both bands a gain of 1, so they add up to the unsplit signal. Tone 1 gives
        // highs 1.9 and lows 0.5; tone -1 cuts the highs to 0.1 and leaves the lows at 1.
        const float t = std::clamp (s.tone, -1.0f, 1.0f);
        highGain = std::clamp (1.0f + 0.9f * t, 0.1f, 2.0f);
        lowGain = 1.0f - 0.5f * std::max (t, 0.0f);

        const auto type = (DistortionType) s.type;

        if (type == radio)
        {
            // 4084.07... = pi x 1300 Hz; k falls from 1.4 to 0.3 as shape rises.
            const float g = (float) std::tan (4084.070449666731 / rate);
            radioBand = SvfCoefficients::make (g, 1.4f - s.shape * 1.1f);
        }
        else if (type == fuzz)
        {
            // Threshold -75 dB at shape 0 to -30 dB at shape 1; closed below half of it.
            gateEnabled = ! (s.shape < 0.01f);
            gateHalf = dbToGain (s.shape * 45.0f - 75.0f) * 0.5f;
            gateDivisor = gateHalf + 1e-9f;
        }
        else if (type == crush)
        {
            holdLength = stagearithmetic::crushHoldLength (s.shape);
            crushSteps = stagearithmetic::crushSteps (s.drive);
        }
        else if (type == tape)
        {
            // The low-pass corner falls from 18 kHz at shape 0 to 5 kHz at shape 1. At a rate of
            // 192 kHz that takes the coefficient from about 0.45 to 0.15.
            const float f = 18000.0f - s.shape * 13000.0f;
            tapeCoef = 1.0f - std::exp (f * -6.2831855f / (float) rate);
        }
    }
};

// The coefficients are per-sample steps, so they hold only for the rate the samples really arrive
// at, oversampling included. The gate's time constants are 2 ms up and 60 ms down. Ends with a
// reset, so a rate change drops the filter memory.
void StageState::prepare (double oversampledRate)
{
    rate = oversampledRate;
    const auto r = (float) rate;

    dcCoef = 1.0f - std::exp (-94.24778f / r);  // 15 Hz
    toneCoef = 1.0f - std::exp (-8796.46f / r); // 1400 Hz
    gateAttackCoef = 1.0f - std::exp (-1.0f / (r * 0.002f));
    gateReleaseCoef = 1.0f - std::exp (-1.0f / (r * 0.06f));

    reset();
}

void StageState::reset()
{
    dcLow = 0.0f;
    toneLow = 0.0f;
    tapeLow = 0.0f;
    gateEnvelope = 0.0f;
    gateGain = 1.0f;
    heldSample = 0.0f;
    radioIc1 = 0.0f;
    radioIc2 = 0.0f;
    // Negative means "no mix yet": the next advanceFade() jumps straight to the target instead of
    // fading in from 0.
    mixSmoothed = -1.0f;
    holdCounter = 0;
}

// Moves the mix one step and returns true when the sample is to pass untouched. That needs the
// stage to be off as well as faded out: a stage that is on with mix 0 still runs, which keeps its
// filters current.
inline bool StageState::advanceFade (const StageSettings& s)
{
    const float target = s.on ? s.mix : 0.0f;

    if (mixSmoothed < 0.0f)
        mixSmoothed = target;

    mixSmoothed += (target - mixSmoothed) * mixFadeStep;
    return mixSmoothed < silentMix && ! s.on;
}

template <typename Sample>
inline Sample StageState::radioBand (Sample x, Sample& ic1, Sample& ic2, const Coefficients& c)
{
    const auto out = svfStep (x, ic1, ic2, c.radioBand);
    return out.band * c.radioBand.k * 1.6f; // unity gain at the centre, times 1.6
}

inline float StageState::radioInput (float x, const Coefficients& c)
{
    return radioBand (x, radioIc1, radioIc2, c);
}

inline bool StageState::fadeSettled (const StageSettings& s) const
{
    const float target = s.on ? s.mix : 0.0f;
    return ! (mixSmoothed < 0.0f) && mixSmoothed + (target - mixSmoothed) * mixFadeStep == mixSmoothed;
}

template <DistortionType type>
inline float StageState::curveSample (float x, float gain, const Coefficients& c)
{
    if constexpr (type == radio)
        return c.curve.apply<type> (radioInput (x, c), gain);
    else
        return c.curve.apply<type> (x, gain);
}

inline float StageState::followGate (float x)
{
    // The gate listens to the stage input, not to the shaped signal.
    return followLevel (gateEnvelope, std::abs (x), gateAttackCoef, gateReleaseCoef);
}

inline float StageState::moveGate (float target)
{
    return onePole (gateGain, target, gateStep);
}

// Takes a new quantised value every holdLength samples and repeats it in between. With 4 steps per
// unit, 0.3 becomes round (1.2) / 4 = 0.25. The test is >= because the hold length can shrink
// below the running count when shape is turned down.
inline float StageState::hold (float y, const Coefficients& c)
{
    if (++holdCounter >= c.holdLength)
    {
        holdCounter = 0;
        heldSample = std::round (c.crushSteps * y) / c.crushSteps;
    }

    return heldSample;
}

// The part after the curve that has no per-channel branch, so it runs on one channel or on a pair.
// x is the dry stage input, before RADIO's band-pass; y is the shaped signal, already held for
// CRUSH. The DC blocker comes after the gate, and the tone split works on its output.
template <DistortionType type, typename Sample>
inline Sample StageState::filterHeld (Sample x, Sample y, Sample gate, Sample mix, Sample dcCoefs, Sample toneCoefs, Sample& tapeState,
                                      Sample& dcState, Sample& toneState, const Coefficients& c)
{
    if constexpr (type == tape)
        y = onePole (tapeState, y, c.tapeCoef);

    if constexpr (type == fuzz)
        y *= gate;

    const Sample hp = y - onePole (dcState, y, dcCoefs);
    const Sample low = onePole (toneState, hp, toneCoefs);
    const Sample wet = c.lowGain * low + c.highGain * (hp - low);

    return x + (wet - x) * mix;
}

template <DistortionType type>
inline float StageState::filterSample (float x, float y, float gate, const Coefficients& c)
{
    if constexpr (type == crush)
        y = hold (y, c);

    return filterHeld<type> (x, y, gate, mixSmoothed, dcCoef, toneCoef, tapeLow, dcLow, toneLow, c);
}

template <DistortionType type>
inline float StageState::finishSample (float x, float y, const Coefficients& c)
{
    if constexpr (type == fuzz)
        return filterSample<type> (x, y, moveGate (c.gateTarget (followGate (x))), c);
    else
        return filterSample<type> (x, y, 1.0f, c);
}

// Here gain is the whole drive gain, dynamic part included; the block functions multiply the two
// themselves. The coefficients are rebuilt on each call that is not bypassed.
float StageState::processSample (float x, const StageSettings& s, float gain)
{
    if (advanceFade (s))
        return x;

    const Coefficients c (s, rate);
    return withDistortionType (s.type, [&] (auto type) {
        constexpr auto t = decltype (type)::value;
        return finishSample<t> (x, curveSample<t> (x, gain, c), c);
    });
}

// dynamicGain holds one value per sample before oversampling, so each is used for
// oversamplingFactor samples in a row. Samples for which the fade reports silence stay as they are
// in data, and the filters stand still for them.
template <DistortionType type>
void StageState::processRun (float* data, int numSamples, const StageSettings& s, float driveGain, const float* dynamicGain)
{
    // A local copy keeps the state in registers: data cannot alias it.
    StageState state = *this;
    const Coefficients c (s, rate);

    for (int j = 0; j < numSamples; ++j)
        if (! state.advanceFade (s))
            data[j] = state.finishSample<type> (data[j], state.curveSample<type> (data[j], dynamicGain[j / oversamplingFactor] * driveGain, c), c);

    *this = state;
}

// Only for a stage that is on, as the silence result of the fade is ignored. Both channels use
// coefficients made from the left one's rate, so the two have to be prepared alike.
template <DistortionType type>
void StageState::processOnPair (StageState& left, StageState& right, float* leftData, float* rightData, int numSamples,
                                const StageSettings& s, float driveGain, const float* dynamicGain)
{
    // Local copies keep the states and settings in registers, and the recursive states run both
    // channels side by side. Per run of samples: the gains, RADIO's band-pass, then each
    // channel's curve as one vectorised loop, FUZZ's gate, then the recursive filters. The same
    // operations per sample as processSample, in an order that lets independent work overlap.
    StageState l = left, r = right;
    const StageSettings settings = s;
    const Coefficients c (settings, left.rate);
    const auto both = [] (float leftValue, float rightValue) { return FloatPair { leftValue, rightValue }; };
    const FloatPair dcCoefs = both (l.dcCoef, r.dcCoef);
    const FloatPair toneCoefs = both (l.toneCoef, r.toneCoef);
    const FloatPair gateAttack = both (l.gateAttackCoef, r.gateAttackCoef);
    const FloatPair gateRelease = both (l.gateReleaseCoef, r.gateReleaseCoef);
    FloatPair dcLow = both (l.dcLow, r.dcLow);
    FloatPair toneLow = both (l.toneLow, r.toneLow);
    FloatPair tapeLow = both (l.tapeLow, r.tapeLow);
    FloatPair gateEnvelope = both (l.gateEnvelope, r.gateEnvelope);
    FloatPair gateGain = both (l.gateGain, r.gateGain);
    FloatPair radioIc1 = both (l.radioIc1, r.radioIc1);
    FloatPair radioIc2 = both (l.radioIc2, r.radioIc2);
    // Used as it stands only when the fade has already settled. After a reset it is -1, but then
    // fadeSettled() is false and the first sample replaces it.
    FloatPair mix = both (l.mixSmoothed, r.mixSmoothed);

    constexpr int runLength = 128;
    float gain[runLength], inputL[runLength], inputR[runLength], curveL[runLength], curveR[runLength], gateL[runLength], gateR[runLength];

    for (int begin = 0; begin < numSamples; begin += runLength)
    {
        const int count = std::min (runLength, numSamples - begin);
        float* const xl = leftData + begin;
        float* const xr = rightData + begin;

        for (int k = 0; k < count; ++k)
            gain[k] = dynamicGain[(begin + k) / oversamplingFactor] * driveGain;

        const float* shaperL = xl;
        const float* shaperR = xr;

        if constexpr (type == radio)
        {
            for (int k = 0; k < count; ++k)
            {
                const FloatPair band = radioBand (both (xl[k], xr[k]), radioIc1, radioIc2, c);
                inputL[k] = band[0];
                inputR[k] = band[1];
            }

            shaperL = inputL;
            shaperR = inputR;
        }

        // The curve goes to buffers of its own because the untouched input is still needed for the
        // gate and the dry part of the mix.
        c.curve.applyBlock<type> (shaperL, gain, curveL, count);
        c.curve.applyBlock<type> (shaperR, gain, curveR, count);

        if constexpr (type == fuzz)
        {
            // The gate follows the stage input alone: its two recursive steps in loops of their
            // own, the division between them vectorised.
            for (int k = 0; k < count; ++k)
            {
                // gateL and gateR are reused from loop to loop: first the envelope, then the
                // gate's target, then the smoothed gain.
                const FloatPair envelope = followLevel (gateEnvelope, both (std::abs (xl[k]), std::abs (xr[k])), gateAttack, gateRelease);
                gateL[k] = envelope[0];
                gateR[k] = envelope[1];
            }

            for (int k = 0; k < count; ++k)
            {
                gateL[k] = c.gateTarget (gateL[k]);
                gateR[k] = c.gateTarget (gateR[k]);
            }

            for (int k = 0; k < count; ++k)
            {
                const FloatPair g = onePole (gateGain, both (gateL[k], gateR[k]), gateStep);
                gateL[k] = g[0];
                gateR[k] = g[1];
            }
        }

        // A settled fade no longer moves: the steps are skipped, with the same results.
        const bool fading = ! (l.fadeSettled (settings) && r.fadeSettled (settings));

        for (int k = 0; k < count; ++k)
        {
            if (fading)
            {
                l.advanceFade (settings); // never silent while on
                r.advanceFade (settings);
                mix = both (l.mixSmoothed, r.mixSmoothed);
            }

            const FloatPair y = type == crush ? both (l.hold (curveL[k], c), r.hold (curveR[k], c)) : both (curveL[k], curveR[k]);
            const FloatPair gate = type == fuzz ? both (gateL[k], gateR[k]) : both (1.0f, 1.0f);
            const FloatPair out = filterHeld<type> (both (xl[k], xr[k]), y, gate, mix, dcCoefs, toneCoefs, tapeLow, dcLow, toneLow, c);
            xl[k] = out[0];
            xr[k] = out[1];
        }
    }

    // Only the values that ran as pairs go back here. The mix and CRUSH's hold were advanced in l
    // and r directly.
    for (auto* state : { &l, &r })
    {
        const int lane = state == &l ? 0 : 1;
        state->dcLow = dcLow[lane];
        state->toneLow = toneLow[lane];
        state->tapeLow = tapeLow[lane];
        state->gateEnvelope = gateEnvelope[lane];
        state->gateGain = gateGain[lane];
        state->radioIc1 = radioIc1[lane];
        state->radioIc2 = radioIc2[lane];
    }

    left = l;
    right = r;
}

// Returns true when the block needs no processing, with the fade advanced as the sample loop would
// have done. Just after a reset the mix is negative, so that block takes the normal path, which
// sets the mix to 0 and passes the samples through.
bool StageState::skipIfSilent (int numSamples, const StageSettings& s)
{
    if (s.on || mixSmoothed < 0.0f || ! (mixSmoothed < silentMix))
        return false;

    // Off and faded out: every sample passes untouched, only the fade moves, until it stops.
    for (int j = 0; j < numSamples; ++j)
    {
        const float before = mixSmoothed;
        advanceFade (s);

        // Further steps would change nothing either. At a mix of exactly 0 this ends the loop on
        // its first pass.
        if (mixSmoothed == before)
            break;
    }

    return true;
}

void StageState::processBlock (float* data, int numSamples, const StageSettings& s, float driveGain, const float* dynamicGain)
{
    // A local copy, so writes through data cannot change the settings and they need not be read
    // again for each sample.
    const StageSettings settings = s;

    if (! skipIfSilent (numSamples, settings))
        withDistortionType (settings.type, [&] (auto type) { processRun<decltype (type)::value> (data, numSamples, settings, driveGain, dynamicGain); });
}

void StageState::processBlockPair (StageState& left, StageState& right, float* leftData, float* rightData, int numSamples,
                                   const StageSettings& s, float driveGain, const float* dynamicGain)
{
    const StageSettings settings = s;

    // While off, each channel may reach silence at a different sample, which the paired loop
    // cannot express, so they run separately.
    if (! settings.on)
    {
        left.processBlock (leftData, numSamples, settings, driveGain, dynamicGain);
        right.processBlock (rightData, numSamples, settings, driveGain, dynamicGain);
        return;
    }

    // Turns the runtime type into a compile-time constant, so the inner loops carry no test of the
    // type.
    withDistortionType (settings.type, [&] (auto type) {
        processOnPair<decltype (type)::value> (left, right, leftData, rightData, numSamples, settings, driveGain, dynamicGain);
    });
}
