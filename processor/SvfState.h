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

/** Band and low outputs of one filter step. */
struct SvfOutputs
{
    float band;
    float low;
};

/** One trapezoidal step on the two integrator states. */
inline SvfOutputs svfStep (float x, float& ic1, float& ic2, const SvfCoefficients& c) noexcept
{
    const float d = x - ic2;
    const float band = c.a1 * ic1 + c.a2 * d;
    const float low = ic2 + c.a2 * ic1 + c.a3 * d;
    ic1 = 2.0f * band - ic1;
    ic2 = 2.0f * low - ic2;
    return { band, low };
}

/** The two integrator states of one state-variable filter channel. */
struct SvfState
{
    float ic1 = 0.0f;
    float ic2 = 0.0f;

    float processHigh (float x, const SvfCoefficients& c) noexcept
    {
        const auto out = svfStep (x, ic1, ic2, c);
        return x - c.k * out.band - out.low;
    }

    float processLow (float x, const SvfCoefficients& c) noexcept
    {
        return svfStep (x, ic1, ic2, c).low;
    }

    void reset() noexcept
    {
        ic1 = 0.0f;
        ic2 = 0.0f;
    }
};
