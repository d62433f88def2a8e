#include "DistortionEngine.h"

#include "StageArithmetic.h"
#include "TransferCurve.h"

#include <algorithm>
#include <cmath>

// The auto-gain target: a static model of both stages on a reference sine, recomputed only
// when the settings that change the wet level do.

namespace
{
    constexpr int toneLength = 256;
    constexpr float tonePeak = 0.178f; // about -15 dBFS

    /** True when the estimate reads the same values from both: the stages' switches, types,
        drives, shapes and mixes, the routing and the input gain. Each field is compared: a
        weighted sum of them is the same for many different settings. */
    bool sameEstimateInputs (const EngineSettings& x, const EngineSettings& y)
    {
        const auto sameStage = [] (const StageSettings& p, const StageSettings& q) {
            return p.on == q.on && p.type == q.type && p.drive == q.drive && p.shape == q.shape && p.mix == q.mix;
        };

        return sameStage (x.a, y.a) && sameStage (x.b, y.b) && x.parallel == y.parallel && x.inputDb == y.inputDb;
    }

    /** One period of the reference sine, and its energy, the same for every estimate. */
    struct ReferenceTone
    {
        float samples[toneLength];
        double energy = 0.0;

        ReferenceTone()
        {
            for (int i = 0; i < toneLength; ++i)
            {
                samples[i] = std::sin ((float) i * 6.2831855f * 0.00390625f) * tonePeak;
                energy += (double) samples[i] * (double) samples[i];
            }
        }
    };

    const ReferenceTone referenceTone;

    /** One stage without its filters, gate, hold or fade, from v into out (which may be v);
        RADIO's band-pass is a flat 0.7. */
    void stageModel (const StageSettings& s, float gain, const float* v, float* out)
    {
        if (! s.on)
        {
            if (out != v)
                std::copy (v, v + toneLength, out);

            return;
        }

        float y[toneLength];

        if (s.type == (int) DistortionType::radio)
        {
            for (int i = 0; i < toneLength; ++i)
                y[i] = floatmath::tanh (v[i] * 0.7f * gain * 1.5f);
        }
        else
        {
            float gains[toneLength];
            std::fill (std::begin (gains), std::end (gains), gain);
            const auto curve = TransferCurve::forType (s.type, s.shape);
            withDistortionType (s.type, [&] (auto t) { curve.applyBlock<decltype (t)::value> (v, gains, y, toneLength); });
        }

        for (int i = 0; i < toneLength; ++i)
            out[i] = (y[i] - v[i]) * s.mix + v[i];
    }
} // namespace

void DistortionEngine::updateAutoGainTarget()
{
    const auto& a = settings.a;
    const auto& b = settings.b;

    if (autoGainEstimateValid && sameEstimateInputs (settings, autoGainEstimated))
        return;

    autoGainEstimated = settings;
    autoGainEstimateValid = true;

    const float inputGain = dbToGain (settings.inputDb);
    const float gainA = stagearithmetic::driveGain (a.drive);
    const float gainB = stagearithmetic::driveGain (b.drive);

    // The model over the whole tone at once, stage by stage.
    float x[toneLength], out[toneLength];

    for (int i = 0; i < toneLength; ++i)
        x[i] = referenceTone.samples[i] * inputGain;

    if (! settings.parallel)
    {
        stageModel (a, gainA, x, out);
        stageModel (b, gainB, out, out);
    }
    else
    {
        float ya[toneLength], yb[toneLength];
        stageModel (a, gainA, x, ya);
        stageModel (b, gainB, x, yb);

        for (int i = 0; i < toneLength; ++i)
        {
            if (a.on && b.on)
                out[i] = (ya[i] + yb[i]) * 0.5f;
            else if (a.on)
                out[i] = ya[i];
            else if (b.on)
                out[i] = yb[i];
            else
                out[i] = x[i];
        }
    }

    double sum = 0.0;

    for (const float y : out)
        sum += (double) y;

    const double toneEnergy = referenceTone.energy;
    const double mean = sum / toneLength;
    double variance = 0.0;

    for (const float y : out)
    {
        const double deviation = (double) y - mean;
        variance += deviation * deviation;
    }

    const float t = juce::jlimit (-42.0f, 12.0f, (float) (10.0 * std::log10 ((toneEnergy + 1e-12) / (variance + 1e-12))));
    autoGainTargetDb = t - 1.5f * juce::jlimit (0.0f, 1.0f, -t / 12.0f);
}
