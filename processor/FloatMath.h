#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// The block forms are inlined into the loops compiled for the wider instruction sets.
#if defined(__GNUC__) || defined(__clang__)
    #define ZAV_ALWAYS_INLINE inline __attribute__ ((always_inline))
#else
    #define ZAV_ALWAYS_INLINE inline
#endif

/** Single-precision tanh, pow, log10 and atan for the signal path, each evaluated in double
    precision and rounded once to float, so that every result lies within one unit in the last
    place of the true value (the tests measure the bound).

    They are written without calls and without branches, only selects, so that the compiler
    vectorises a loop over them; a scalar call gives the same bits as the vectorised loop and as
    the block forms, which run the same steps.
    No FP state is touched: under flush-to-zero they flush as any float arithmetic would. */
namespace floatmath
{
    namespace detail
    {
        inline std::uint64_t bitsOf (double x) noexcept
        {
            std::uint64_t b;
            std::memcpy (&b, &x, sizeof (b));
            return b;
        }

        inline double doubleOf (std::uint64_t b) noexcept
        {
            double x;
            std::memcpy (&x, &b, sizeof (x));
            return x;
        }

        inline std::uint32_t bitsOf (float x) noexcept
        {
            std::uint32_t b;
            std::memcpy (&b, &x, sizeof (b));
            return b;
        }

        inline float floatOf (std::uint32_t b) noexcept
        {
            float x;
            std::memcpy (&x, &b, sizeof (x));
            return x;
        }

        // Adding then subtracting 1.5 x 2^52 rounds a double below 2^51 to the nearest integer.
        constexpr double roundingShift = 6755399441055744.0;

        /** e^r - 1 for |r| <= 0.35: the Taylor series to r^13, whose remainder is below 2^-56 x r,
            summed in pairs (Estrin's scheme) so that the chain of dependent operations stays short. */
        inline double expm1Kernel (double r) noexcept
        {
            const double r2 = r * r;
            const double r4 = r2 * r2;
            const double r8 = r4 * r4;

            const double a0 = 1.0 + r * (1.0 / 2.0);
            const double a1 = 1.0 / 6.0 + r * (1.0 / 24.0);
            const double a2 = 1.0 / 120.0 + r * (1.0 / 720.0);
            const double a3 = 1.0 / 5040.0 + r * (1.0 / 40320.0);
            const double a4 = 1.0 / 362880.0 + r * (1.0 / 3628800.0);
            const double a5 = 1.0 / 39916800.0 + r * (1.0 / 479001600.0);
            const double a6 = 1.0 / 6227020800.0;

            const double b0 = a0 + r2 * a1;
            const double b1 = a2 + r2 * a3;
            const double b2 = a4 + r2 * a5;

            const double d0 = b0 + r4 * b1;
            const double d1 = b2 + r4 * a6;

            return r * (d0 + r8 * d1);
        }

        /** 2^n for an integral double n in -1022..1023, built from its bits. */
        inline double twoToThe (double shiftedN) noexcept
        {
            // shiftedN = n + roundingShift: n sits in the low bits of the mantissa.
            const auto n = (std::int64_t) (bitsOf (shiftedN) - bitsOf (roundingShift));
            return doubleOf ((std::uint64_t) (n + 1023) << 52);
        }

        /** e^w - 1 for 0 <= w <= 40, accurate to a few units of double rounding relative to the
            result: w = n ln2 + r, and e^w - 1 = 2^n (e^r - 1) + (2^n - 1) cancels nothing. */
        /** The argument reduction of expm1NonNegative: w = n ln2 + r, and scale = 2^n. */
        inline void expm1Reduce (double w, double& r, double& scale) noexcept
        {
            constexpr double ln2High = 0.693147180369123816490; // 32 significant bits: n x ln2High is exact
            constexpr double ln2Low = 1.90821492927058770002e-10;
            constexpr double invLn2 = 1.44269504088896338700;

            const double shifted = w * invLn2 + roundingShift;
            const double n = shifted - roundingShift;
            r = (w - n * ln2High) - n * ln2Low;
            scale = twoToThe (shifted);
        }

        /** e^w - 1 from its reduction: 2^n (e^r - 1) + (2^n - 1). */
        inline double expm1Finish (double r, double scale) noexcept
        {
            return scale * expm1Kernel (r) + (scale - 1.0);
        }

        inline double expm1NonNegative (double w) noexcept
        {
            double r, scale;
            expm1Reduce (w, r, scale);
            return expm1Finish (r, scale);
        }

        /** 2^t for -200 <= t <= 200, relative error below 2^-32: t = n + r with |r| <= 0.5, and
            2^r = e^(r ln2) from the Taylor series to the 8th power, summed in pairs. */
        inline double exp2Limited (double t) noexcept
        {
            constexpr double ln2 = 0.693147180559945286227;

            const double shifted = t + roundingShift;
            const double x = (t - (shifted - roundingShift)) * ln2; // r exact, |x| <= 0.35
            const double x2 = x * x;
            const double x4 = x2 * x2;

            const double a0 = 1.0 + x;
            const double a1 = 1.0 / 2.0 + x * (1.0 / 6.0);
            const double a2 = 1.0 / 24.0 + x * (1.0 / 120.0);
            const double a3 = 1.0 / 720.0 + x * (1.0 / 5040.0);

            const double p = (a0 + x2 * a1) + x4 * ((a2 + x2 * a3) + x4 * (1.0 / 40320.0));
            return twoToThe (shifted) * p;
        }

        /** The first half of log2OfFloatValue: d = 2^k m with m in [sqrt 0.5, sqrt 2), and
            s = (m - 1) / (m + 1); -1e300 and 1e300 for k at 0 and infinity, NaN for s where d is
            NaN or below 0. The float is taken apart as the double that holds it exactly, where
            subnormals are normal, so that a loop over doubles converts no lanes; the special
            cases are chosen by selects, on the one path. */
        inline void log2Reduce (double d, double& s, double& k) noexcept
        {
            constexpr std::uint64_t exponentOne = 0x3ff0000000000000ull;
            constexpr std::uint64_t mantissaMask = 0x000fffffffffffffull;
            constexpr double sqrtTwoAsFloat = 1.41421353816986083984375; // sqrt 2 rounded to float
            constexpr double nan = std::numeric_limits<double>::quiet_NaN();

            const std::uint64_t bits = bitsOf (d);
            const bool zero = d == 0.0;
            const bool infinite = d == std::numeric_limits<double>::infinity();
            const bool invalid = ! (d >= 0.0); // NaN, or below 0

            // The mantissa in [1, 2), halved above sqrt 2; 1 for 0 and infinity.
            const double mantissa = doubleOf ((bits & mantissaMask) | exponentOne);
            const bool high = mantissa > sqrtTwoAsFloat;
            const double m = invalid ? nan : mantissa * (high ? 0.5 : 1.0);

            // The biased exponent (+1 above sqrt 2) as a double, exactly: it is below 2^51.
            const std::uint64_t biased = ((bits >> 52) & 0x7ffu) + (high ? 1u : 0u);
            const double exponent = (doubleOf (bitsOf (roundingShift) + biased) - roundingShift) - 1023.0;
            k = zero ? -1.0e300 : (infinite ? 1.0e300 : exponent);
            s = (m - 1.0) / (m + 1.0);
        }

        /** The second half of log2OfFloatValue: k + log2 m = k + 2 atanh (s) / ln 2. */
        inline double log2Series (double s, double k) noexcept
        {
            // |s| <= 0.1716: the atanh series to s^11 leaves a remainder below 2^-34 x s.
            const double s2 = s * s;
            const double s4 = s2 * s2;

            const double a0 = 1.0 + s2 * (1.0 / 3.0);
            const double a1 = 1.0 / 5.0 + s2 * (1.0 / 7.0);
            const double a2 = 1.0 / 9.0 + s2 * (1.0 / 11.0);
            const double p = (a0 + s4 * a1) + (s4 * s4) * a2;

            constexpr double twoOverLn2 = 2.88539008177792681472;
            return k + s * p * twoOverLn2;
        }

        /** log2 of a float x > 0 held exactly by the double d (subnormals included), relative error
            below 2^-34; -1e300 for 0, 1e300 for infinity, NaN for NaN and x < 0. */
        inline double log2OfFloatValue (double d) noexcept
        {
            double s, k;
            log2Reduce (d, s, k);
            return log2Series (s, k);
        }

        /** log2 of a float x > 0; as log2OfFloatValue. */
        inline double log2OfFloat (float x) noexcept
        {
            return log2OfFloatValue ((double) x);
        }

        /** The exponent y log2 x of a power, limited to where exp2Limited holds: 0 and infinity
            have logarithms of -1e300 and 1e300, so the power then runs out of the float range
            by the sign of y, and y = 0 gives 1. */
        inline double limitedExponent (double t) noexcept
        {
            return t < -200.0 ? -200.0 : (t > 200.0 ? 200.0 : t);
        }

        /** x^y before its rounding to float, for a float x >= 0 held exactly by the double x and
            a finite float y. */
        inline double powOfFloatValue (double x, double y) noexcept
        {
            return exp2Limited (limitedExponent (y * log2OfFloatValue (x)));
        }

    } // namespace detail

    namespace detail
    {
        /** tanh's exponent: 2 |x|, no more than 20. From 10 on tanh rounds to 1; the limit also
            keeps the exponential in range. NaN passes. */
        inline double tanhExponent (float x) noexcept
        {
            const float a = std::abs (x);
            return 2.0 * (double) (10.0f < a ? 10.0f : a);
        }

        /** tanh x from e^2|x| - 1: tanh a = (e^2a - 1) / (e^2a + 1). */
        inline float tanhOfExpm1 (double em1, float x) noexcept
        {
            return std::copysign ((float) (em1 / (em1 + 2.0)), x);
        }
    } // namespace detail

    /** tanh (x). */
    inline float tanh (float x) noexcept
    {
        return detail::tanhOfExpm1 (detail::expm1NonNegative (detail::tanhExponent (x)), x);
    }

    /** x^y for x >= 0 (0, subnormals and infinity included) and finite y; NaN for x < 0 or NaN. */
    inline float pow (float x, float y) noexcept
    {
        return (float) detail::powOfFloatValue ((double) x, (double) y);
    }

    /** log10 (x) for x >= 0 (subnormals and infinity included); NaN for x < 0 or NaN. */
    inline float log10 (float x) noexcept
    {
        constexpr double log10Of2 = 0.301029995663981198017;
        return (float) (detail::log2OfFloat (x) * log10Of2);
    }

    namespace detail
    {
        // atan a = pi/2 - atan (1/a) above 1; atan b = pi/6 + atan ((b sqrt3 - 1) / (b + sqrt3))
        // above tan (pi/12); what is left is at most tan (pi/12) in size. Each choice picks
        // operands rather than results, so that the one path stays free of branches. The three
        // steps below are atan in order.

        /** The first reduction: b = |x| or 1/|x|, with the result's base (pi/2 or 0) and sign. */
        inline double atanInvert (float x, double& base, double& sign) noexcept
        {
            constexpr double halfPi = 1.57079632679489655800;

            const double a = std::abs ((double) x);
            const bool inverted = a > 1.0;
            base = inverted ? halfPi : 0.0;
            sign = inverted ? -1.0 : 1.0;
            return (inverted ? 1.0 : a) / (inverted ? a : 1.0);
        }

        /** The second reduction: c, at most tan (pi/12) in size, with its offset (pi/6 or 0). */
        inline double atanShift (double b, double& offset) noexcept
        {
            constexpr double sixthPi = 0.523598775598298815658;
            constexpr double sqrt3 = 1.73205080756887719318;
            constexpr double tanTwelfthPi = 0.267949192431122695; // 2 - sqrt 3

            const bool shifted = b > tanTwelfthPi;
            offset = shifted ? sixthPi : 0.0;
            return (b * (shifted ? sqrt3 : 1.0) - (shifted ? 1.0 : 0.0)) / ((shifted ? b : 0.0) + (shifted ? sqrt3 : 1.0));
        }

        /** atan x from the reduced c and the two reductions' terms. */
        inline float atanFinish (double c, double offset, double base, double sign, float x) noexcept
        {
            // |c| <= 0.268: the series to c^19 leaves a remainder below 2^-41 x c (in pairs).
            const double c2 = c * c;
            const double c4 = c2 * c2;

            const double a0 = 1.0 - c2 * (1.0 / 3.0);
            const double a1 = 1.0 / 5.0 - c2 * (1.0 / 7.0);
            const double a2 = 1.0 / 9.0 - c2 * (1.0 / 11.0);
            const double a3 = 1.0 / 13.0 - c2 * (1.0 / 15.0);
            const double a4 = 1.0 / 17.0 - c2 * (1.0 / 19.0);

            const double c8 = c4 * c4;
            const double p = (a0 + c4 * a1) + c8 * ((a2 + c4 * a3) + c8 * a4);

            const double reduced = offset + c * p;
            return std::copysign ((float) (base + reduced * sign), x);
        }
    } // namespace detail

    /** atan (x). */
    inline float atan (float x) noexcept
    {
        double base, sign, offset;
        const double b = detail::atanInvert (x, base, sign);
        const double c = detail::atanShift (b, offset);
        return detail::atanFinish (c, offset, base, sign, x);
    }

    // The block forms below give the functions' bits for each sample. Each step of a function
    // runs as a loop of its own over a short run: every loop then has a short chain of
    // operations, and the processor overlaps many samples where one loop of the whole function
    // would wait on each sample's chain.
    inline constexpr int blockRunLength = 128;

    /** out[i] = tanh (x[i]) for i in 0 .. n; out may be x. */
    ZAV_ALWAYS_INLINE void tanhBlock (const float* x, float* out, int n) noexcept
    {
        double w[blockRunLength], r[blockRunLength], scale[blockRunLength];

        for (int begin = 0; begin < n; begin += blockRunLength)
        {
            const int count = std::min (blockRunLength, n - begin);
            const float* const xs = x + begin;
            float* const ys = out + begin;

            for (int i = 0; i < count; ++i)
                w[i] = detail::tanhExponent (xs[i]);

            for (int i = 0; i < count; ++i)
                detail::expm1Reduce (w[i], r[i], scale[i]);

            for (int i = 0; i < count; ++i)
                w[i] = detail::expm1Finish (r[i], scale[i]);

            for (int i = 0; i < count; ++i)
                ys[i] = detail::tanhOfExpm1 (w[i], xs[i]);
        }
    }

    /** out[i] = atan (x[i]) for i in 0 .. n; out may be x. */
    ZAV_ALWAYS_INLINE void atanBlock (const float* x, float* out, int n) noexcept
    {
        double w[blockRunLength], base[blockRunLength], sign[blockRunLength], offset[blockRunLength];

        for (int begin = 0; begin < n; begin += blockRunLength)
        {
            const int count = std::min (blockRunLength, n - begin);
            const float* const xs = x + begin;
            float* const ys = out + begin;

            for (int i = 0; i < count; ++i)
                w[i] = detail::atanInvert (xs[i], base[i], sign[i]);

            for (int i = 0; i < count; ++i)
                w[i] = detail::atanShift (w[i], offset[i]);

            for (int i = 0; i < count; ++i)
                ys[i] = detail::atanFinish (w[i], offset[i], base[i], sign[i], xs[i]);
        }
    }

    /** out[i] = pow (x[i], y) for i in 0 .. n, before the rounding to float, for doubles x[i]
        that each hold a float >= 0 exactly; out may be x. */
    ZAV_ALWAYS_INLINE void powBlock (const double* x, double y, double* out, int n) noexcept
    {
        double reduced[blockRunLength], exponent[blockRunLength];

        for (int begin = 0; begin < n; begin += blockRunLength)
        {
            const int count = std::min (blockRunLength, n - begin);
            const double* const xs = x + begin;
            double* const ys = out + begin;

            for (int i = 0; i < count; ++i)
                detail::log2Reduce (xs[i], reduced[i], exponent[i]);

            for (int i = 0; i < count; ++i)
                ys[i] = detail::limitedExponent (y * detail::log2Series (reduced[i], exponent[i]));

            for (int i = 0; i < count; ++i)
                ys[i] = detail::exp2Limited (ys[i]);
        }
    }

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
    /** Loops of these functions are also compiled for AVX2 and AVX-512, whose four- and
        eight-wide double arithmetic each halve their cost; the processor's support is checked
        once at load time, before any audio runs. */
    #define ZAV_FLOATMATH_WIDE_PATHS 1
    #define ZAV_TARGET_AVX2 __attribute__ ((target ("avx2")))
    #define ZAV_TARGET_AVX512 __attribute__ ((target ("avx512f,avx512dq,avx512vl,avx512bw,prefer-vector-width=512")))

    inline const bool cpuHasAvx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") != 0;
    }();

    inline const bool cpuHasAvx512 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512dq") && __builtin_cpu_supports ("avx512vl")
               && __builtin_cpu_supports ("avx512bw");
    }();
#else
    #define ZAV_FLOATMATH_WIDE_PATHS 0
#endif
} // namespace floatmath
