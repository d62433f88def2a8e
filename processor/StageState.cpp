#include "StageState.h"

#include "DbToGain.h"
#include "DistortionEngine.h"
#include "ParameterLayout.h"
#include "SvfState.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int tape = (int) DistortionType::tape;
    constexpr int fuzz = (int) DistortionType::fuzz;
    constexpr int crush = (int) DistortionType::crush;
    constexpr int radio = (int) DistortionType::radio;

    constexpr float mixFadeStep = 0.0005f;
    constexpr float silentMix = 0.0001f;
    constexpr float gateStep = 0.002f;
} // namespace

void StageState::prepare (double oversampledRate)
{
    rate = oversampledRate;
    const auto r = (float) rate;

    dcCoef = 1.0f - std::exp (-94.24778f / r);
    toneCoef = 1.0f - std::exp (-8796.46f / r);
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
    mixSmoothed = -1.0f;
    holdCounter = 0;
}

float StageState::processSample (float x, const StageSettings& s, float gain)
{
    const float target = s.on ? s.mix : 0.0f;

    if (mixSmoothed < 0.0f)
        mixSmoothed = target;

    mixSmoothed += (target - mixSmoothed) * mixFadeStep;

    if (mixSmoothed < silentMix && ! s.on)
        return x;

    float shaperInput = x;

    if (s.type == radio)
    {
        const float g = (float) std::tan (4084.070449666731 / rate);
        const float k = 1.4f - s.shape * 1.1f;
        const auto c = SvfCoefficients::make (g, k);
        const auto out = svfStep (x, radioIc1, radioIc2, c);
        shaperInput = out.band * k * 1.6f;
    }

    if (s.type == fuzz)
    {
        const float level = std::abs (x);
        gateEnvelope += (level - gateEnvelope) * (level > gateEnvelope ? gateAttackCoef : gateReleaseCoef);

        float gateTarget = 1.0f;

        if (s.shape >= 0.01f)
        {
            const float h = dbToGain (s.shape * 45.0f - 75.0f) * 0.5f;
            gateTarget = std::clamp ((gateEnvelope - h) / (h + 1e-9f), 0.0f, 1.0f);
        }

        gateGain += (gateTarget - gateGain) * gateStep;
    }

    float y = DistortionEngine::waveshape (s.type, shaperInput, gain, s.shape);

    if (s.type == crush)
    {
        ++holdCounter;

        if (holdCounter >= 1 + (int) (40.0f * (s.shape * s.shape)))
        {
            holdCounter = 0;
            const float q = std::exp2 (16.0f - s.drive * 13.0f - 1.0f);
            heldSample = std::round (q * y) / q;
        }

        y = heldSample;
    }

    if (s.type == tape)
    {
        const float f = 18000.0f - s.shape * 13000.0f;
        const float c = 1.0f - std::exp (f * -6.2831855f / (float) rate);
        tapeLow += (y - tapeLow) * c;
        y = tapeLow;
    }

    if (s.type == fuzz)
        y *= gateGain;

    dcLow += (y - dcLow) * dcCoef;
    const float hp = y - dcLow;

    toneLow += (hp - toneLow) * toneCoef;
    const float t = std::clamp (s.tone, -1.0f, 1.0f);
    const float highGain = std::clamp (1.0f + 0.9f * t, 0.1f, 2.0f);
    const float lowGain = 1.0f - 0.5f * std::max (t, 0.0f);
    const float wet = lowGain * toneLow + highGain * (hp - toneLow);

    return x + (wet - x) * mixSmoothed;
}
