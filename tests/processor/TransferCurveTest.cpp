#include "DspTestHelpers.h"
#include "ReferenceDsp.h"

#include "processor/DistortionEngine.h"
#include "processor/ParameterLayout.h"
#include "processor/TransferCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
    struct CurveCase
    {
        DistortionType type;
        float x, gain, amount;
        float expected;
    };

    constexpr float tolerance = 2.0e-6f;
} // namespace

TEST (TransferCurve, CurveValues)
{
    using T = DistortionType;

    const CurveCase cases[] {
        // TUBE: tanh plus an even term that grows with the shape amount.
        { T::tube, 0.5f, 1.0f, 0.0f, 0.46211716f },
        { T::tube, 0.25f, 2.0f, 1.0f, 0.53686045f },
        { T::tube, -0.5f, 1.0f, 1.0f, -0.46211716f + 0.35f * 0.21355227f },
        { T::tube, 20.0f, 1.0f, 1.0f, 1.35f },
        // TAPE: arctangent, steeper with shape, just below 1 at its limit.
        { T::tape, 1.0f, 1.0f, 0.0f, 0.42954008f },
        { T::tape, 0.5f, 2.0f, 1.0f, 0.55769856f },
        { T::tape, 1.0e6f, 1.0f, 0.5f, 1.5707964f * 0.6366f },
        // TRANSISTOR: u / (|u|^p + 1)^(1/p), p = 2 .. 10.
        { T::transistor, 1.0f, 1.0f, 0.0f, 0.70710678f },
        { T::transistor, 1.0f, 1.0f, 1.0f, 0.93303299f },
        { T::transistor, -2.0f, 1.0f, 0.0f, -0.89442719f },
        { T::transistor, 0.0f, 5.0f, 0.5f, 0.0f },
        // FUZZ: asymmetric, offset at zero, limited to -1.15 .. 0.55.
        { T::fuzz, 0.0f, 1.0f, 0.0f, 0.03529412f },
        { T::fuzz, 0.0f, 50.0f, 1.0f, 0.03529412f },
        { T::fuzz, 0.1f, 2.0f, 0.3f, 0.29890591f },
        { T::fuzz, -0.5f, 1.0f, 0.3f, -0.68351648f },
        { T::fuzz, 0.5f, 1.0f, 0.0f, 0.55f },
        { T::fuzz, 100.0f, 60.0f, 0.0f, 0.55f },
        { T::fuzz, -100.0f, 60.0f, 0.0f, -1.15f },
        // RECTIFY: from tanh (u) at shape 0 to tanh (1.3 |u|) at shape 1.
        { T::rectify, -0.5f, 1.0f, 0.0f, -0.46211716f },
        { T::rectify, -0.5f, 1.0f, 1.0f, 0.57166997f },
        { T::rectify, 0.5f, 1.0f, 0.5f, 0.51902183f },
        // FOLD: a sine, shifted by shape and re-centred so that 0 stays 0.
        { T::fold, 1.0f, 1.0f, 0.0f, 1.0f },
        { T::fold, 0.25f, 2.0f, 0.0f, 0.70710678f },
        { T::fold, 0.4f, 1.0f, 1.0f, 0.19098301f },
        { T::fold, 0.0f, 8.0f, 0.0f, 0.0f },
        { T::fold, 0.0f, 8.0f, 0.5f, 0.0f },
        { T::fold, 0.0f, 8.0f, 1.0f, 0.0f },
        // CRUSH: the drive gain capped at 4, hard-limited to -1 .. 1.
        { T::crush, 0.2f, 10.0f, 0.0f, 0.8f },
        { T::crush, 0.3f, 10.0f, 0.0f, 1.0f },
        { T::crush, -0.3f, 10.0f, 1.0f, -1.0f },
        { T::crush, 0.2f, 2.0f, 0.5f, 0.4f },
        // RADIO: tanh (1.5 u).
        { T::radio, 1.0f, 1.0f, 0.0f, 0.90514825f },
        { T::radio, -0.25f, 4.0f, 1.0f, -0.90514825f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (DistortionEngine::waveshape ((int) c.type, c.x, c.gain, c.amount), c.expected, tolerance)
            << typeNames[(size_t) c.type] << " x " << c.x << " gain " << c.gain << " amount " << c.amount;
}

TEST (TransferCurve, TypesOutsideTheTableTakeTheRadioCurve)
{
    for (const int type : { 8, 9, 100, -1, -8 })
        for (const float x : { -0.7f, -0.01f, 0.0f, 0.3f, 2.0f })
            EXPECT_EQ (DistortionEngine::waveshape (type, x, 3.0f, 0.4f), DistortionEngine::waveshape (7, x, 3.0f, 0.4f))
                << "type " << type << " x " << x;
}

// The curves' tanh must be the float nearest the true value; double precision's tanh rounded to
// float is that reference. Bit patterns are walked with a stride across all magnitudes.
TEST (TransferCurve, TanhIsTheNearestFloat)
{
    for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 4099u)
    {
        float x;
        std::memcpy (&x, &bits, sizeof (x));

        for (const float v : { x, -x })
            ASSERT_EQ (floatmath::tanh (v), (float) std::tanh ((double) v)) << std::hexfloat << v;
    }

    struct Case
    {
        float x, expected;
    };

    const Case cases[] {
        { 0.0f, 0.0f },
        { 9.99f, 1.0f },
        { 10.0f, 1.0f },
        { 1.0e30f, 1.0f },
        { -1.0e30f, -1.0f },
        { std::numeric_limits<float>::infinity(), 1.0f },
        { -std::numeric_limits<float>::infinity(), -1.0f },
        { 0.00390625f, (float) std::tanh (0.00390625) },
        { 1.0e-30f, 1.0e-30f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (floatmath::tanh (c.x), c.expected) << c.x;

    EXPECT_TRUE (std::signbit (floatmath::tanh (-0.0f)));
    EXPECT_TRUE (std::isnan (floatmath::tanh (std::numeric_limits<float>::quiet_NaN())));
}

TEST (TransferCurve, FuzzStaysInsideItsRange)
{
    for (float u = -20.0f; u <= 20.0f; u += 0.01f)
    {
        const float y = DistortionEngine::waveshape ((int) DistortionType::fuzz, u, 1.0f, 0.5f);
        ASSERT_GE (y, -1.15f - tolerance) << u;
        ASSERT_LE (y, 0.55f + tolerance) << u;
    }
}

TEST (TransferCurve, MatchesThePlainFormulasBitForBit)
{
    for (int type = -1; type <= 9; ++type)
        for (const float amount : { 0.0f, 0.013f, 0.3f, 0.5f, 0.77f, 1.0f })
            for (const float gain : { 0.5f, 1.0f, 2.7f, 4.0f, 63.1f })
                for (float x = -1.5f; x <= 1.5f; x += 0.0137f)
                    ASSERT_EQ (DistortionEngine::waveshape (type, x, gain, amount), reference::waveshape (type, x, gain, amount))
                        << "type " << type << " x " << x << " gain " << gain << " amount " << amount;
}

// |u|^p overflows from |u| of about 1.8e19 at p = 2 down to about 7132 at p = 10; from there
// the curve is its limit, the sign of u, on every compiled path. Below the edge it stays the
// plain formula, bit for bit.
TEST (TransferCurve, TransistorGivesItsLimitWhereThePowerOverflows)
{
    constexpr float largest = std::numeric_limits<float>::max();
    constexpr float infinity = std::numeric_limits<float>::infinity();

    const auto bitsOf = [] (float x) {
        std::uint32_t b;
        std::memcpy (&b, &x, sizeof (b));
        return b;
    };
    const auto floatOf = [] (std::uint32_t b) {
        float x;
        std::memcpy (&x, &b, sizeof (x));
        return x;
    };

    for (int p = 2; p <= 10; ++p)
    {
        const auto power = (float) p;
        const float amount = (power - 2.0f) / 8.0f;

        // The smallest magnitude whose power overflows.
        std::uint32_t below = bitsOf (1.0f), edge = bitsOf (largest);

        while (edge - below > 1)
        {
            const std::uint32_t middle = below + (edge - below) / 2;
            (std::isinf (floatmath::pow (floatOf (middle), power)) ? edge : below) = middle;
        }

        ASSERT_NEAR (std::log10 (floatOf (edge)), std::log10 (largest) / p, 0.001) << "p " << p;

        std::vector<float> inputs;

        for (const float magnitude : { floatOf (edge - 3), floatOf (edge - 2), floatOf (edge - 1), floatOf (edge), floatOf (edge + 1),
                                       floatOf (edge + 2), 4.0f * floatOf (edge), 1.0e30f, largest, infinity })
        {
            inputs.push_back (magnitude);
            inputs.push_back (-magnitude);
        }

        const auto n = (int) inputs.size();
        const std::vector<float> unitGain ((size_t) n, 1.0f);
        const auto curve = TransferCurve::forType ((int) DistortionType::transistor, amount);

        for (const auto& [pathName, out] : dsptest::curveBlockOutputs<DistortionType::transistor> (curve, inputs, unitGain))
        {
            for (int i = 0; i < n; ++i)
            {
                const float u = inputs[(size_t) i];
                const float scalar = DistortionEngine::waveshape ((int) DistortionType::transistor, u, 1.0f, amount);
                const float expected = std::abs (u) >= floatOf (edge) ? std::copysign (1.0f, u)
                                                                      : u / floatmath::pow (floatmath::pow (std::abs (u), power) + 1.0f, 1.0f / power);
                const auto context = ::testing::Message() << pathName << ", p " << p << ", u " << u;

                EXPECT_EQ (bitsOf (out[(size_t) i]), bitsOf (expected)) << context << ": " << out[(size_t) i];
                EXPECT_EQ (bitsOf (scalar), bitsOf (expected)) << context << ": " << scalar;
                EXPECT_NEAR (expected, std::copysign (1.0f, u), 1.0e-6f) << context; // the limit is reached smoothly
            }
        }
    }
}
