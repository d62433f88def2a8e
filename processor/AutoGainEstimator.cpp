/*
 * Compares the energy of a test sine with that of the same sine after both modelled stages, and
 * stores the ratio in dB as autoGainTargetDb. A weighted sum of the settings decides first whether
 * to recompute. The engine's process asks before each chunk; reset first sets the stored key far
 * out of range to force a fresh result.
 */
#include "DistortionEngine.h"

#include "ParameterLayout.h"
#include "TransferCurve.h"

#include <algorithm>
#include <cmath>

// The auto-gain target: a static model of both stages on a reference sine, recomputed only
// when the settings that change the wet level do.

namespace
{
    constexpr int toneLength = 256;
    constexpr float tonePeak = 0.178f; // about -15 dBFS

    float fingerprint (const StageSettings& s)
    {
        return 3.1f * (float) s.type + (s.on ? 1.0f : 0.0f) + 101.0f * s.drive + 17.0f * s.shape + 7.3f * s.mix;
    }

    float driveGain (const StageSettings& s)
    {
        return dbToGain (36.0f * juce::jlimit (0.0f, 1.0f, s.drive));
    }

    /** One stage without its filters, gate, hold or fade; RADIO's band-pass is a flat 0.7. */
    float stageModel (const StageSettings& s, float gain, float v)
    {
        if (! s.on)
            return v;

        const float y = s.type == (int) DistortionType::radio ? floatmath::tanh (v * 0.7f * gain * 1.5f)
                                                              : DistortionEngine::waveshape (s.type, v, gain, s.shape);
        return (y - v) * s.mix + v;
    }
} // namespace

void DistortionEngine::updateAutoGainTarget()
{
    const auto& a = settings.a;
    const auto& b = settings.b;

    const float key = fingerprint (b) * 2.11f + fingerprint (a) * 1.37f + (settings.parallel ? 0.77f : 0.0f) + 0.913f * settings.inputDb;

    if (std::abs (key - autoGainFingerprint) < 0.00001f)
        return;

    autoGainFingerprint = key;

    const float inputGain = dbToGain (settings.inputDb);
    const float gainA = driveGain (a);
    const float gainB = driveGain (b);

    float out[toneLength];
    double toneEnergy = 0.0;
    double sum = 0.0;

    for (int i = 0; i < toneLength; ++i)
    {
        // The step is 1/256 of a turn, so the loop covers exactly one period and the tone's own
        // mean is zero.
        const float q = std::sin ((float) i * 6.2831855f * 0.00390625f) * tonePeak;
        const float x = q * inputGain;
        // Taken before the input gain, so the target compensates that gain too.
        toneEnergy += (double) q * (double) q;

        float y;

        if (! settings.parallel)
        {
            y = stageModel (b, gainB, stageModel (a, gainA, x));
        }
        else
        {
            const float ya = stageModel (a, gainA, x);
            const float yb = stageModel (b, gainB, x);

            // Halved only when both stages are on, as in processStages.
            if (a.on && b.on)
                y = (ya + yb) * 0.5f;
            else if (a.on)
                y = ya;
            else if (b.on)
                y = yb;
            else
                y = x;
        }

        out[i] = y;
        sum += (double) y;
    }

    const double mean = sum / toneLength;
    double variance = 0.0;

    for (const float y : out)
    {
        // Subtracting the mean keeps a DC offset from the curves out of the measured level.
        const double deviation = (double) y - mean;
        variance += deviation * deviation;
    }

    // The 1e-12 terms keep the ratio finite; a silent output ends at the 12 dB limit.
    const float t = juce::jlimit (-42.0f, 12.0f, (float) (10.0 * std::log10 ((toneEnergy + 1e-12) / (variance + 1e-12))));
    // A cut goes up to 1.5 dB deeper: t = -6 gives -6.75, t = -12 gives -13.5, and a boost stays
    // as it is.
    autoGainTargetDb = t - 1.5f * juce::jlimit (0.0f, 1.0f, -t / 12.0f);
}
