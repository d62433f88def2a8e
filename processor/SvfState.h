#pragma once

#include <cmath>

/** Coefficients of a trapezoidal state-variable filter for one cut-off and damping. */
struct SvfCoefficients
{
    float g = 0.0f;
    float k = 1.41f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;

    /** The pre-warped integrator gain tan (pi f / sampleRate): double precision, rounded to float. */
    static float prewarp (double hz, double sampleRate) noexcept
    {
        return (float) std::tan (3.141592653589793 * hz / sampleRate);
    }

    static SvfCoefficients make (float g, float k) noexcept
    {
        SvfCoefficients c;
        c.g = g;
        c.k = k;
        c.a1 = 1.0f / ((g + k) * g + 1.0f);
        c.a2 = c.a1 * g;
        c.a3 = c.a2 * g;
        return c;
    }
};

/** A one-pole low-pass step, for a float or a FloatPair: the state moves towards x by coef,
    and is returned. */
template <typename Sample, typename Coef>
inline Sample onePole (Sample& state, Sample x, Coef coef) noexcept
{
    state += (x - state) * coef;
    return state;
}

/** A left and a right sample side by side in one vector register: each operation acts on both
    as it would on each alone, so the two channels' filters run as one chain of operations. */
using FloatPair = float __attribute__ ((vector_size (8)));

/** Band and low outputs of one filter step. */
template <typename Sample>
struct SvfOutputs
{
    Sample band;
    Sample low;
};

/** One trapezoidal step on the two integrator states, for a float or a FloatPair. */
template <typename Sample>
inline SvfOutputs<Sample> svfStep (Sample x, Sample& ic1, Sample& ic2, const SvfCoefficients& c) noexcept
{
    const Sample d = x - ic2;
    const Sample band = c.a1 * ic1 + c.a2 * d;
    const Sample low = ic2 + c.a2 * ic1 + c.a3 * d;
    ic1 = 2.0f * band - ic1;
    ic2 = 2.0f * low - ic2;
    return { band, low };
}

/** The two integrator states of a state-variable filter, on one channel (float) or on both
    (FloatPair). */
template <typename Sample>
struct SvfStates
{
    Sample ic1 {};
    Sample ic2 {};

    Sample processHigh (Sample x, const SvfCoefficients& c) noexcept
    {
        const auto out = svfStep (x, ic1, ic2, c);
        return x - c.k * out.band - out.low;
    }

    Sample processLow (Sample x, const SvfCoefficients& c) noexcept
    {
        return svfStep (x, ic1, ic2, c).low;
    }

    void reset() noexcept
    {
        ic1 = {};
        ic2 = {};
    }
};

using SvfState = SvfStates<float>;

/** Both channels' states of one filter side by side, taken from and given back to the two
    channels' own states. */
struct SvfStatePair : SvfStates<FloatPair>
{
    SvfStatePair (const SvfState& left, const SvfState& right) noexcept
    {
        ic1 = FloatPair { left.ic1, right.ic1 };
        ic2 = FloatPair { left.ic2, right.ic2 };
    }

    void storeTo (SvfState& left, SvfState& right) const noexcept
    {
        left = { ic1[0], ic2[0] };
        right = { ic1[1], ic2[1] };
    }
};
