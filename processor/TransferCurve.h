#pragma once

#include "FloatMath.h"
#include "ParameterLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

/** The static transfer curves of the distortion types. The constants that depend only on the
    shape amount are taken out, so that a run of samples computes them once; every curve keeps
    the exact order of its single-precision operations, with the functions of FloatMath.h. */
struct TransferCurve
{
    /** Template argument for a type outside 0..7: the RADIO curve without RADIO's band-pass. */
    static constexpr auto otherType = (DistortionType) numDistortionTypes;

    float tubeEven = 0.0f;        // amount x 0.35
    float tapeSlope = 0.8f;       // amount x 0.4 + 0.8
    float transistorPower = 2.0f; // amount x 8 + 2
    float transistorRoot = 0.5f;  // 1 / power
    float rectifyFold = 0.0f;     // amount x 1.3
    float rectifyLinear = 1.0f;   // 1 - amount
    float foldShift = 0.0f;       // amount x 0.6
    float foldOffset = 0.0f;      // the curve's value at the shift, subtracted so that 0 stays 0

    static constexpr float halfPi = 1.5707964f;

    /** TRANSISTOR's u / (|u|^p + 1)^(1/p) from u, |u|^p and the divisor (|u|^p + 1)^(1/p).
        Where the power overflows, the quotient would fall to 0: the curve's limit there is the
        sign of u. */
    static float transistor (float u, float powered, float divisor) noexcept
    {
        const float quotient = u / divisor;
        return powered == std::numeric_limits<float>::infinity() ? (u < 0.0f ? -1.0f : 1.0f) : quotient;
    }

    /** The constants of one type's curve; only that type's fields are computed. */
    static TransferCurve forType (int type, float amount) noexcept
    {
        TransferCurve c;

        switch ((DistortionType) type)
        {
            case DistortionType::tube: c.tubeEven = amount * 0.35f; break;
            case DistortionType::tape: c.tapeSlope = amount * 0.4f + 0.8f; break;
            case DistortionType::transistor:
                c.transistorPower = amount * 8.0f + 2.0f;
                c.transistorRoot = 1.0f / c.transistorPower;
                break;
            case DistortionType::rectify:
                c.rectifyFold = amount * 1.3f;
                c.rectifyLinear = 1.0f - amount;
                break;
            case DistortionType::fold:
                c.foldShift = amount * 0.6f;
                c.foldOffset = std::sin (amount * halfPi * 0.6f);
                break;
            case DistortionType::fuzz:
            case DistortionType::crush:
            case DistortionType::radio:
            default: break;
        }

        return c;
    }

    template <DistortionType type>
    float apply (float x, float gain) const noexcept
    {
        const float u = x * gain;

        if constexpr (type == DistortionType::tube)
        {
            const float t = floatmath::tanh (tanhArgument<type> (u));
            return tubeEven * t * t + t;
        }
        else if constexpr (type == DistortionType::tape)
        {
            return floatmath::atan (tapeSlope * u) * 0.6366f;
        }
        else if constexpr (type == DistortionType::transistor)
        {
            const float powered = floatmath::pow (std::abs (u), transistorPower);
            return transistor (u, powered, floatmath::pow (powered + 1.0f, transistorRoot));
        }
        else if constexpr (type == DistortionType::fuzz)
        {
            const float v = u * 1.6f + 0.25f;
            return std::clamp (v / (std::abs (v) * 0.25f + 1.0f), -0.95f, 0.75f) - 0.2f;
        }
        else if constexpr (type == DistortionType::fold)
        {
            return std::sin ((foldShift + u) * halfPi) - foldOffset;
        }
        else if constexpr (type == DistortionType::crush) // the drive is capped before it meets the sample
        {
            return std::clamp (std::min (gain, 4.0f) * x, -1.0f, 1.0f);
        }
        else // RECTIFY and RADIO (and every other value): tanh of the type's own argument
        {
            return floatmath::tanh (tanhArgument<type> (u));
        }
    }

    /** What the curves built on tanh take the tanh of, for u = x x gain. */
    template <DistortionType type>
    float tanhArgument (float u) const noexcept
    {
        if constexpr (type == DistortionType::tube)
            return u;
        else if constexpr (type == DistortionType::rectify)
            return std::abs (u) * rectifyFold + rectifyLinear * u;
        else
            return u * 1.5f;
    }

    /** True for the curves built on tanh: TUBE, RECTIFY, RADIO and every other value. */
    template <DistortionType type>
    static constexpr bool usesTanh = type == DistortionType::tube || type == DistortionType::rectify || type == DistortionType::radio
                                     || type == otherType;

    /** out[i] = apply<type> (x[i], gain[i]) for i in 0 .. n; out must not overlap x or gain.
        Every curve but FOLD's is free of calls and branches, so the compiler vectorises the
        loops; where the processor has AVX2 or AVX-512 they run in its four- or eight-wide double
        arithmetic, each halving their cost. The same operations give the same bits on every path. */
    template <DistortionType type>
    void applyBlock (const float* x, const float* gain, float* out, int n) const noexcept;

    /** TRANSISTOR over a block: its two powers in runs of doubles (powBlock). */
    forcedinline void transistorLoop (const float* x, const float* gain, float* out, int n) const noexcept
    {
        constexpr int runLength = floatmath::blockRunLength;
        const auto power = (double) transistorPower;
        const auto root = (double) transistorRoot;
        double wide[runLength];

        for (int begin = 0; begin < n; begin += runLength)
        {
            const int count = std::min (runLength, n - begin);
            const float* const xs = x + begin;
            const float* const gs = gain + begin;
            float* const powered = out + begin;

            for (int i = 0; i < count; ++i)
                wide[i] = (double) std::abs (xs[i] * gs[i]);

            floatmath::powBlock (wide, power, wide, count);

            for (int i = 0; i < count; ++i)
            {
                powered[i] = (float) wide[i];
                wide[i] = (double) (powered[i] + 1.0f);
            }

            floatmath::powBlock (wide, root, wide, count);

            for (int i = 0; i < count; ++i)
                powered[i] = transistor (xs[i] * gs[i], powered[i], (float) wide[i]);
        }
    }

    /** applyBlock in the base instruction set; always inlined, so that the copies for the wider
        instruction sets below compile it for theirs. The curves built on tanh, atan and powers
        take them over the whole block (FloatMath.h's block forms), the others sample by sample. */
    template <DistortionType type>
    forcedinline void applyLoop (const float* x, const float* gain, float* out, int n) const noexcept
    {
        const TransferCurve c = *this; // a local copy: out cannot alias it

        if constexpr (type == DistortionType::transistor)
        {
            c.transistorLoop (x, gain, out, n);
        }
        else if constexpr (usesTanh<type>)
        {
            for (int i = 0; i < n; ++i)
                out[i] = c.tanhArgument<type> (x[i] * gain[i]);

            floatmath::tanhBlock (out, out, n);

            if constexpr (type == DistortionType::tube)
                for (int i = 0; i < n; ++i)
                    out[i] = c.tubeEven * out[i] * out[i] + out[i];
        }
        else if constexpr (type == DistortionType::tape)
        {
            for (int i = 0; i < n; ++i)
                out[i] = c.tapeSlope * (x[i] * gain[i]);

            floatmath::atanBlock (out, out, n);

            for (int i = 0; i < n; ++i)
                out[i] = out[i] * 0.6366f;
        }
        else
        {
            for (int i = 0; i < n; ++i)
                out[i] = c.apply<type> (x[i], gain[i]);
        }
    }
};

#if ZAV_FLOATMATH_WIDE_PATHS
namespace transfercurve
{
    /** applyLoop compiled for AVX2; call only where floatmath::cpuHasAvx2. */
    template <DistortionType type>
    ZAV_TARGET_AVX2 void applyLoopAvx2 (const TransferCurve& c, const float* x, const float* gain, float* out, int n) noexcept
    {
        c.applyLoop<type> (x, gain, out, n);
    }

    /** applyLoop compiled for AVX-512; call only where floatmath::cpuHasAvx512. */
    template <DistortionType type>
    ZAV_TARGET_AVX512 void applyLoopAvx512 (const TransferCurve& c, const float* x, const float* gain, float* out, int n) noexcept
    {
        c.applyLoop<type> (x, gain, out, n);
    }
} // namespace transfercurve
#endif

template <DistortionType type>
void TransferCurve::applyBlock (const float* x, const float* gain, float* out, int n) const noexcept
{
#if ZAV_FLOATMATH_WIDE_PATHS
    if (floatmath::cpuHasAvx512)
    {
        transfercurve::applyLoopAvx512<type> (*this, x, gain, out, n);
        return;
    }

    if (floatmath::cpuHasAvx2)
    {
        transfercurve::applyLoopAvx2<type> (*this, x, gain, out, n);
        return;
    }
#endif

    applyLoop<type> (x, gain, out, n);
}

template <DistortionType type>
using DistortionTypeConstant = std::integral_constant<DistortionType, type>;

/** Calls fn with DistortionTypeConstant<type> for a type index 0..7, and with
    TransferCurve::otherType for any other value. */
template <typename Fn>
decltype (auto) withDistortionType (int type, Fn&& fn)
{
    using T = DistortionType;

    switch ((T) type)
    {
        case T::tube: return fn (DistortionTypeConstant<T::tube> {});
        case T::tape: return fn (DistortionTypeConstant<T::tape> {});
        case T::transistor: return fn (DistortionTypeConstant<T::transistor> {});
        case T::fuzz: return fn (DistortionTypeConstant<T::fuzz> {});
        case T::rectify: return fn (DistortionTypeConstant<T::rectify> {});
        case T::fold: return fn (DistortionTypeConstant<T::fold> {});
        case T::crush: return fn (DistortionTypeConstant<T::crush> {});
        case T::radio: return fn (DistortionTypeConstant<T::radio> {});
        default: return fn (DistortionTypeConstant<TransferCurve::otherType> {});
    }
}
