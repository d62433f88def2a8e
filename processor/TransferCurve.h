#pragma once

#include <algorithm>
#include <cmath>
#include <type_traits>

/** tanh of a float, rounded to the nearest float. Evaluated through one double-precision
    exponential: exact to the float for every input (checked over all floats below 10), where
    the C library's float tanh is slower and differs from the nearest float for about one
    input in twenty. */
inline float floatTanh (float x) noexcept
{
    const double a = std::abs ((double) x);

    if (! (a < 10.0)) // tanh rounds to 1 from 10 on; NaN passes through
        return a >= 10.0 ? std::copysign (1.0f, x) : x;

    double t;

    if (a < 0.00390625)
    {
        // Near 0 the series avoids the cancellation in e - 1.
        const double a2 = a * a;
        t = a * (1.0 - a2 * (1.0 / 3.0 - a2 * (2.0 / 15.0)));
    }
    else
    {
        const double e = std::exp (2.0 * a);
        t = (e - 1.0) / (e + 1.0);
    }

    return std::copysign ((float) t, x);
}

/** The static transfer curves of the distortion types. The constants that depend only on the
    shape amount are taken out, so that a run of samples computes them once; every curve keeps
    the exact order of its single-precision operations. */
struct TransferCurve
{
    /** Template argument for a type outside 0..7: the RADIO curve without RADIO's band-pass. */
    static constexpr int otherType = 8;

    float tubeEven = 0.0f;        // amount x 0.35
    float tapeSlope = 0.8f;       // amount x 0.4 + 0.8
    float transistorPower = 2.0f; // amount x 8 + 2
    float transistorRoot = 0.5f;  // 1 / power
    float rectifyFold = 0.0f;     // amount x 1.3
    float rectifyLinear = 1.0f;   // 1 - amount
    float foldShift = 0.0f;       // amount x 0.6
    float foldOffset = 0.0f;      // the curve's value at the shift, subtracted so that 0 stays 0

    static constexpr float halfPi = 1.5707964f;

    /** The constants of one type's curve; only that type's fields are computed. */
    static TransferCurve forType (int type, float amount) noexcept
    {
        TransferCurve c;

        switch (type)
        {
            case 0: c.tubeEven = amount * 0.35f; break;
            case 1: c.tapeSlope = amount * 0.4f + 0.8f; break;
            case 2:
                c.transistorPower = amount * 8.0f + 2.0f;
                c.transistorRoot = 1.0f / c.transistorPower;
                break;
            case 4:
                c.rectifyFold = amount * 1.3f;
                c.rectifyLinear = 1.0f - amount;
                break;
            case 5:
                c.foldShift = amount * 0.6f;
                c.foldOffset = std::sin (amount * halfPi * 0.6f);
                break;
            default: break;
        }

        return c;
    }

    template <int type>
    float apply (float x, float gain) const noexcept
    {
        const float u = x * gain;

        if constexpr (type == 0) // TUBE
        {
            const float t = floatTanh (u);
            return tubeEven * t * t + t;
        }
        else if constexpr (type == 1) // TAPE
        {
            return std::atan (tapeSlope * u) * 0.6366f;
        }
        else if constexpr (type == 2) // TRANSISTOR
        {
            return u / std::pow (std::pow (std::abs (u), transistorPower) + 1.0f, transistorRoot);
        }
        else if constexpr (type == 3) // FUZZ
        {
            const float v = u * 1.6f + 0.25f;
            return std::clamp (v / (std::abs (v) * 0.25f + 1.0f), -0.95f, 0.75f) - 0.2f;
        }
        else if constexpr (type == 4) // RECTIFY
        {
            return floatTanh (std::abs (u) * rectifyFold + rectifyLinear * u);
        }
        else if constexpr (type == 5) // FOLD
        {
            return std::sin ((foldShift + u) * halfPi) - foldOffset;
        }
        else if constexpr (type == 6) // CRUSH: the drive is capped before it meets the sample
        {
            return std::clamp (std::min (gain, 4.0f) * x, -1.0f, 1.0f);
        }
        else // RADIO and every other value
        {
            return floatTanh (u * 1.5f);
        }
    }
};

/** Calls fn with std::integral_constant<int, type> for types 0..7, and with
    TransferCurve::otherType for any other value. */
template <typename Fn>
decltype (auto) withDistortionType (int type, Fn&& fn)
{
    switch (type)
    {
        case 0: return fn (std::integral_constant<int, 0>{});
        case 1: return fn (std::integral_constant<int, 1>{});
        case 2: return fn (std::integral_constant<int, 2>{});
        case 3: return fn (std::integral_constant<int, 3>{});
        case 4: return fn (std::integral_constant<int, 4>{});
        case 5: return fn (std::integral_constant<int, 5>{});
        case 6: return fn (std::integral_constant<int, 6>{});
        case 7: return fn (std::integral_constant<int, 7>{});
        default: return fn (std::integral_constant<int, TransferCurve::otherType>{});
    }
}
