/*
 * Measures the scalar float functions first, then uses them as the reference for everything
 * faster. ulpError and WorstCase turn each scalar result into an error and keep the worst one, so
 * a failure prints the input that caused it. The block forms must then match the scalar functions
 * bit for bit, which carries the measured bounds over to them. The last test applies the same rule
 * to the transfer curves: each compiled loop that curveBlockOutputs can run here is compared with
 * the per-sample curve.
 */
#include "DspTestHelpers.h"

#include "processor/FloatMath.h"
#include "processor/ParameterLayout.h"
#include "processor/TransferCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

// The signal path's tanh, pow, log10 and atan against long double references: the error in
// units in the last place of the float nearest the true value, over bit patterns walked with a
// stride across all magnitudes, and at the edges.

namespace
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    constexpr float largest = std::numeric_limits<float>::max();
    // For floating types min() is the smallest positive normal value, not the most negative one;
    // below it the spacing of floats stops shrinking.
    constexpr float smallestNormal = std::numeric_limits<float>::min();
    constexpr float smallestSubnormal = std::numeric_limits<float>::denorm_min();

    // Copies the bytes because reading an integer through a float pointer would be undefined
    // behaviour.
    float floatOfBits (std::uint32_t bits)
    {
        float x;
        std::memcpy (&x, &bits, sizeof (x));
        return x;
    }

    /** Positive finite floats from 0 up, one bit pattern in every stride. */
    std::vector<float> positiveFloats (std::uint32_t stride)
    {
        std::vector<float> values;

        // For positive floats, bit patterns rise in the same order as values, so equal steps give
        // every power of two the same share of samples. The bound 0x7f800000 is the pattern of
        // infinity, which keeps infinity and NaN out. Zero is the first value, and a stride of
        // 1021 gives about 2.1 million values.
        for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += stride)
            values.push_back (floatOfBits (bits));

        return values;
    }

    /** |got - exact| in units of the float spacing at the exact value. */
    double ulpError (float got, long double exact)
    {
        const long double magnitude = std::fabs (exact);

        // No float spacing exists beyond the largest float, so the result is judged as right or
        // wrong: infinity of the matching sign scores 0, and everything else scores an error far
        // above any bound used here.
        if (magnitude > (long double) largest)
            return std::isinf (got) && (got > 0) == (exact > 0) ? 0.0 : 1.0e9; // must overflow

        // The spacing is that of the gap above the nearest float: 2^-23 at 1.0, so returning 1 +
        // 2^-23 for an exact 1 scores 1. Subnormals all lie 2^-149 apart, hence the fixed value
        // there. A correctly rounded result scores at most 0.5.
        const float nearest = (float) magnitude;
        const float spacing = nearest < smallestNormal ? smallestSubnormal
                                                       : std::nextafter (nearest, infinity) - nearest;
        return (double) (std::fabs ((long double) got - exact) / spacing);
    }

    // Running maximum of the error together with the arguments that gave it; y is used by the
    // two-argument pow alone.
    struct WorstCase
    {
        double ulps = 0.0;
        float x = 0.0f, y = 0.0f;

        void take (double error, float at, float second = 0.0f)
        {
            // Strictly greater, so the first of several equal errors is the one reported.
            if (error > ulps)
                *this = { error, at, second };
        }
    };
} // namespace

TEST (FloatMath, ErrorBoundsOverAllMagnitudes)
{
    WorstCase tanh, atan, log10;

    for (const float x : positiveFloats (1021))
    {
        for (const float v : { x, -x })
        {
            tanh.take (ulpError (floatmath::tanh (v), tanhl ((long double) v)), v);
            atan.take (ulpError (floatmath::atan (v), atanl ((long double) v)), v);
        }

        // The logarithm has no finite value at zero; that input is checked in Edges.
        if (x > 0.0f)
            log10.take (ulpError (floatmath::log10 (x), log10l ((long double) x)), x);
    }

    // tanh and atan are the nearest float; log10 stays within a hair of it.
    EXPECT_LE (tanh.ulps, 0.5) << std::hexfloat << tanh.x;
    EXPECT_LE (atan.ulps, 0.5) << std::hexfloat << atan.x;
    // A bound just above one half means the farther of the two neighbouring floats may be returned
    // only when the true value lies within about 0.001 of a spacing from their midpoint.
    EXPECT_LE (log10.ulps, 0.501) << std::hexfloat << log10.x;
}

TEST (FloatMath, PowErrorBoundForTheExponentsOfTheChain)
{
    // TRANSISTOR's powers 2..10 and their roots, and the dB conversions' exponents.
    const float exponents[] { 2.0f, 2.0000002f, 3.3f, 5.0f, 7.77f, 9.9999995f, 10.0f, 0.5f, 0.30303031f, 0.1f, 0.10000001f,
                              -5.0f, -2.1f, -0.4f, -0.05f, 0.0005f, 0.05f, 0.4f, 1.0f, 1.2f };
    // A wider stride than in the test above, because each of the roughly 65,000 bases is raised to
    // 20 exponents. Large bases overflow for the high powers and zero overflows for the negative
    // ones; ulpError then demands infinity.
    const auto bases = positiveFloats (32749);
    WorstCase worst;

    // The reference takes the exponent as the float holds it. With the decimal 0.1 in place of
    // 0.1f, the reference would answer a slightly different question.
    for (const float y : exponents)
        for (const float x : bases)
            worst.take (ulpError (floatmath::pow (x, y), powl ((long double) x, (long double) y)), x, y);

    EXPECT_LE (worst.ulps, 0.51) << std::hexfloat << worst.x << " ^ " << worst.y;
}

TEST (FloatMath, Edges)
{
    struct Case
    {
        const char* what;
        float got, expected;
    };

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float pi = 3.14159265f;

    // Exact expectations, compared with ==. Where no short literal is exact, the reference is
    // computed in long double and rounded once to float. The overflow row works because 7200^10 is
    // about 3.74e38, above the largest float at about 3.40e38; the underflow row's 1e-100 is far
    // below the smallest subnormal.
    const Case cases[] {
        { "pow (0, 2)", floatmath::pow (0.0f, 2.0f), 0.0f },
        { "pow (-0, 0.5)", floatmath::pow (-0.0f, 0.5f), 0.0f },
        { "pow (0, -1)", floatmath::pow (0.0f, -1.0f), infinity },
        { "pow (x, 0)", floatmath::pow (123.0f, 0.0f), 1.0f },
        { "pow (0, 0)", floatmath::pow (0.0f, 0.0f), 1.0f },
        { "pow (1, y)", floatmath::pow (1.0f, 7.77f), 1.0f },
        { "pow (2, 3)", floatmath::pow (2.0f, 3.0f), 8.0f },
        { "pow (4, 0.5)", floatmath::pow (4.0f, 0.5f), 2.0f },
        { "pow (2^-140, 0.5)", floatmath::pow (std::ldexp (1.0f, -140), 0.5f), std::ldexp (1.0f, -70) },
        { "pow (1024, 0.1)", floatmath::pow (1024.0f, 0.1f), (float) powl (1024.0L, (long double) 0.1f) },
        { "pow (10, 1)", floatmath::pow (10.0f, 1.0f), 10.0f },
        { "pow (10, -2)", floatmath::pow (10.0f, -2.0f), 0.01f },
        { "pow (inf, 2)", floatmath::pow (infinity, 2.0f), infinity },
        { "pow (inf, -2)", floatmath::pow (infinity, -2.0f), 0.0f },
        { "pow overflows", floatmath::pow (7200.0f, 10.0f), infinity },
        { "pow underflows", floatmath::pow (1.0e-10f, 10.0f), 0.0f },
        { "pow of the largest float", floatmath::pow (largest, 0.1f), (float) powl ((long double) largest, (long double) 0.1f) },
        { "pow of a subnormal", floatmath::pow (smallestSubnormal, 0.5f), (float) sqrtl ((long double) smallestSubnormal) },
        { "log10 (1)", floatmath::log10 (1.0f), 0.0f },
        { "log10 (10)", floatmath::log10 (10.0f), 1.0f },
        { "log10 (1e10)", floatmath::log10 (1.0e10f), 10.0f },
        { "log10 (2^-149)", floatmath::log10 (smallestSubnormal), (float) log10l ((long double) smallestSubnormal) },
        { "log10 of the largest float", floatmath::log10 (largest), (float) log10l ((long double) largest) },
        { "log10 (inf)", floatmath::log10 (infinity), infinity },
        { "log10 (0)", floatmath::log10 (0.0f), -infinity },
        { "atan (0)", floatmath::atan (0.0f), 0.0f },
        { "atan (1)", floatmath::atan (1.0f), pi / 4.0f },
        { "atan (-inf)", floatmath::atan (-infinity), -pi / 2.0f },
        { "atan of the largest float", floatmath::atan (largest), pi / 2.0f },
        { "atan of a subnormal", floatmath::atan (smallestSubnormal), smallestSubnormal },
        { "tanh of a subnormal", floatmath::tanh (-smallestSubnormal), -smallestSubnormal },
        { "tanh (inf)", floatmath::tanh (infinity), 1.0f },
        { "tanh of the largest float", floatmath::tanh (-largest), -1.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.got, c.expected) << c.what;

    // NaN compares unequal even to itself, so these results cannot go in the table.
    for (const float v : { floatmath::pow (-2.0f, 2.0f), floatmath::pow (nan, 2.0f), floatmath::log10 (-1.0f), floatmath::log10 (nan),
                           floatmath::atan (nan), floatmath::tanh (nan) })
        EXPECT_TRUE (std::isnan (v));

    // -0.0 == 0.0 holds, so the table could not tell whether the sign of a zero survives; signbit
    // can.
    EXPECT_TRUE (std::signbit (floatmath::atan (-0.0f)));
    EXPECT_TRUE (std::signbit (floatmath::tanh (-0.0f)));
}

// The block forms run each function's steps as loops of their own: every sample must come out
// with the scalar function's bits, over all magnitudes, the edges and blocks of any length.
TEST (FloatMath, BlockFormsGiveTheBitsOfTheScalarFunctions)
{
    std::vector<float> x;

    // Both signs of each magnitude sit side by side, and the edge values follow at the very end,
    // so only the full-length run below reaches them.
    for (const float v : positiveFloats (16381))
    {
        x.push_back (v);
        x.push_back (-v);
    }

    for (const float v : { 0.0f, -0.0f, infinity, -infinity, largest, smallestSubnormal, std::numeric_limits<float>::quiet_NaN() })
        x.push_back (v);

    // memcmp tells 0.0 from -0.0, which == would not. Two NaNs count as equal whatever their
    // payload bits.
    const auto sameBits = [] (float a, float b) { return std::memcmp (&a, &b, sizeof (a)) == 0 || (std::isnan (a) && std::isnan (b)); };

    // Besides the full length, the sizes cover a single sample, both sides of 64, and a longer run
    // that is not a multiple of 64. The short runs read only the front of x, where the values are
    // zeros and subnormals.
    for (const int n : { (int) x.size(), 1, 63, 64, 65, 200 })
    {
        std::vector<float> out ((size_t) n);

        floatmath::tanhBlock (x.data(), out.data(), n);
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE (sameBits (out[(size_t) i], floatmath::tanh (x[(size_t) i]))) << "tanh " << std::hexfloat << x[(size_t) i];

        floatmath::atanBlock (x.data(), out.data(), n);
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE (sameBits (out[(size_t) i], floatmath::atan (x[(size_t) i]))) << "atan " << std::hexfloat << x[(size_t) i];

        // The powers take magnitudes, as doubles that hold them exactly.
        for (const float y : { 2.0f, 7.77f, 10.0f, 0.5f, 0.1f, -2.1f, 0.0f })
        {
            // Refilled for every exponent, since powBlock below writes its results over its own
            // input.
            std::vector<double> wide ((size_t) n);
            for (int i = 0; i < n; ++i)
                wide[(size_t) i] = (double) std::abs (x[(size_t) i]);

            floatmath::powBlock (wide.data(), (double) y, wide.data(), n);
            // The block result is still a double here; narrowing it to float is the rounding step
            // that has to land on the scalar function's bits.
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (sameBits ((float) wide[(size_t) i], floatmath::pow (std::abs (x[(size_t) i]), y)))
                    << "pow " << std::hexfloat << x[(size_t) i] << " ^ " << y;
        }
    }
}

namespace
{
    /** Inputs that reach every branch of the curves' selects, and the edges. */
    std::vector<float> curveInputs()
    {
        std::vector<float> values { 0.0f, -0.0f, smallestSubnormal, -smallestSubnormal, smallestNormal, 1.0f, -1.0f,
                                    1.0e-30f, 9.99f, 10.0f, 7200.0f, 1.0e30f, -1.0e30f, largest, -largest, infinity, -infinity };

        // Adds about 347 evenly spread points to the 17 listed ones, covering the region around
        // zero and past ±1 densely.
        for (float x = -3.0f; x <= 3.0f; x += 0.0173f)
            values.push_back (x);

        return values;
    }

    // The same equality as in the block test above: signed zeros differ, NaNs match each other.
    bool sameBits (float a, float b)
    {
        return std::memcmp (&a, &b, sizeof (a)) == 0 || (std::isnan (a) && std::isnan (b));
    }
} // namespace

// The block loops run vectorised, in the base instruction set and, where the processor has
// them, in AVX2 and AVX-512; every path must give the per-sample curve's bits for every input.
TEST (FloatMath, CurveBlocksGiveTheBitsOfThePerSampleCurve)
{
    const auto x = curveInputs();
    const auto n = (int) x.size();

    // The bound is inclusive, so the curve selected by otherType is run as well.
    for (int type = 0; type <= (int) TransferCurve::otherType; ++type)
    {
        for (const float amount : { 0.0f, 0.3f, 1.0f })
        {
            for (const float drive : { 0.3f, 1.0f, 63.0f })
            {
                const auto curve = TransferCurve::forType (type, amount);
                // The loops take one gain per sample; here the whole array holds the same drive,
                // which lets the scalar call use drive directly.
                const std::vector<float> gain ((size_t) n, drive);

                // The curve functions take the type as a template argument, so the runtime number
                // is turned into a compile-time constant carried by the type of t.
                withDistortionType (type, [&] (auto t) {
                    constexpr auto curveType = decltype (t)::value;

                    for (const auto& [pathName, out] : dsptest::curveBlockOutputs<curveType> (curve, x, gain))
                    {
                        for (int i = 0; i < n; ++i)
                        {
                            const float expected = curve.apply<curveType> (x[(size_t) i], drive);
                            // The assertion returns from the lambda only: the first mismatch ends
                            // this combination of type, amount and drive, and the loops go on to
                            // the next.
                            ASSERT_TRUE (sameBits (out[(size_t) i], expected))
                                << pathName << ", type " << type << " amount " << amount << " gain " << drive << " x " << x[(size_t) i]
                                << ": " << out[(size_t) i] << " for " << expected;
                        }
                    }
                });
            }
        }
    }
}
