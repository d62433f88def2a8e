/*
 * Gives tests an independent result to hold the engine's output against. Engine::prepare sizes the
 * buffers and starts the smoothers from the current settings; process then takes a chunk through
 * input gain, level detection and the band split, runs both stages at four times the rate, and
 * mixes the result with the delayed dry signal. Filter memories, envelopes and ring positions
 * carry over between chunks, so settings must be filled in before prepare, and chunks must come in
 * order. Results are compared as exact floats, so even the order of operations in an expression
 * matters.
 */
#pragma once

#include "DistortionEngineInternals.h"
#include "processor/DistortionEngine.h"
#include "processor/FloatMath.h"
#include "processor/StageState.h"
#include "processor/TransferCurve.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// A plain per-sample transcription of the signal chain: every coefficient and constant is
// worked out again for every sample, and the two stages alternate sample by sample. The
// engine's block-wise, cached processing must give exactly these samples. tanh, pow, log10
// and atan are the engine's own single-precision functions (FloatMath.h, with their own tests).
namespace reference
{
    // -100 dB and below give exactly 0, a true mute; -20 dB gives 10^-1 = 0.1.
    inline float dbToGain (float db)
    {
        return db > -100.0f ? floatmath::pow (10.0f, db * 0.05f) : 0.0f;
    }

    // Maps one sample through the curve chosen by type. The curves see the driven sample u, except
    // type 6, which limits the gain itself.
    inline float waveshape (int type, float x, float gain, float amount)
    {
        const float u = x * gain;

        switch (type)
        {
            case 0:
            {
                const float t = floatmath::tanh (u);
                // The t * t term has the same sign for both halves of the wave and so makes the
                // curve lopsided; at amount 0 it is a plain tanh.
                return amount * 0.35f * t * t + t;
            }
            // The last factor scales atan's limit of pi / 2 to about 1.
            case 1: return floatmath::atan ((amount * 0.4f + 0.8f) * u) * 0.6366f;
            case 2:
            {
                // The exponent runs from 2 to 10; the higher it is, the straighter the curve stays
                // before it bends sharply towards 1.
                const float p = amount * 8.0f + 2.0f;
                const float powered = floatmath::pow (std::abs (u), p);

                if (std::isinf (powered))
                    return u < 0.0f ? -1.0f : 1.0f; // the limit, where |u|^p overflows

                return u / floatmath::pow (powered + 1.0f, 1.0f / p);
            }
            case 3:
            {
                // The 0.25 bias shifts the working point and makes the clipping uneven: the result
                // lies between -1.15 and 0.55. Zero input gives 0.25 / 1.0625 - 0.2, about 0.035,
                // an offset that the DC removal in processSample takes out.
                const float v = u * 1.6f + 0.25f;
                return std::clamp (v / (std::abs (v) * 0.25f + 1.0f), -0.95f, 0.75f) - 0.2f;
            }
            // Blends from tanh(u) at amount 0 to the fully rectified tanh(1.3 * |u|) at amount 1.
            case 4: return floatmath::tanh (std::abs (u) * (amount * 1.3f) + (1.0f - amount) * u);
            // The subtracted sine is the curve's value at u = 0, so silence stays at 0 apart from
            // rounding.
            case 5: return std::sin ((amount * 0.6f + u) * 1.5707964f) - std::sin (amount * 1.5707964f * 0.6f);
            // Gain above 4 has no further effect here; drive acts on this type through the bit
            // depth in processSample.
            case 6: return std::clamp (std::min (gain, 4.0f) * x, -1.0f, 1.0f);
            default: return floatmath::tanh (u * 1.5f);
        }
    }

    /** One trapezoidal state-variable filter step; returns band and low through the references. */
    inline void svf (float x, float g, float k, float& ic1, float& ic2, float& band, float& low)
    {
        // With g and k not negative the divisor is at least 1, so there is no division by zero.
        const float a1 = 1.0f / ((g + k) * g + 1.0f);
        const float a2 = a1 * g;
        const float a3 = a2 * g;
        const float d = x - ic2;
        band = a1 * ic1 + a2 * d;
        low = ic2 + a2 * ic1 + a3 * d;
        // The memories are updated last, because band and low both need the values from the
        // previous sample.
        ic1 = 2.0f * band - ic1;
        ic2 = 2.0f * low - ic2;
    }

    /** The stage, on a StageState's fields. */
    inline float processSample (StageState& st, float x, const StageSettings& s, float gain)
    {
        // A stage that is switched off fades to a mix of 0 instead of stopping dead, which would
        // click.
        const float target = s.on ? s.mix : 0.0f;

        // A negative value marks a stage that has not run yet; it starts at its target without a
        // fade.
        if (st.mixSmoothed < 0.0f)
            st.mixSmoothed = target;

        // Closes 1/2000 of the gap per oversampled sample, a time constant of about 10 ms at 192
        // kHz.
        st.mixSmoothed += (target - st.mixSmoothed) * 0.0005f;

        // Once the fade-out is practically finished the input passes untouched, and the filter and
        // envelope states below stand still.
        if (st.mixSmoothed < 0.0001f && ! s.on)
            return x;

        float shaperInput = x;

        if (s.type == 7)
        {
            const float g = (float) std::tan (4084.070449666731 / st.rate);
            // Shape narrows the band by lowering k from 1.4 to 0.3. The filter peaks at 1 / k, so
            // multiplying by k below keeps the peak level the same for every shape.
            const float k = 1.4f - s.shape * 1.1f;
            float band, low;
            svf (x, g, k, st.radioIc1, st.radioIc2, band, low);
            shaperInput = band * k * 1.6f;
        }

        if (s.type == 3)
        {
            // The gate listens to the stage's input before gain and shaping, so drive does not
            // move the point where it opens.
            const float level = std::abs (x);
            st.gateEnvelope += (level - st.gateEnvelope) * (level > st.gateEnvelope ? st.gateAttackCoef : st.gateReleaseCoef);
            // The threshold runs from -75 dB at shape 0 to -30 dB at shape 1.
            const float threshold = s.shape * 45.0f - 75.0f;
            const float thr = threshold > -100.0f ? floatmath::pow (10.0f, threshold * 0.05f) : 0.0f;
            float gateTarget = 1.0f;

            if (! (s.shape < 0.01f))
            {
                // The gate opens linearly between half the threshold and the threshold. At shape 1
                // the threshold is about 0.0316, so an envelope of 0.0158 closes it and 0.0316
                // opens it fully. The tiny addend guards the division.
                const float h = thr * 0.5f;
                gateTarget = std::clamp ((st.gateEnvelope - h) / (h + 1e-9f), 0.0f, 1.0f);
            }

            st.gateGain += (gateTarget - st.gateGain) * 0.002f;
        }

        float y = waveshape (s.type, shaperInput, gain, s.shape);

        if (s.type == 6)
        {
            st.holdCounter += 1;

            // A new sample is taken every 1 + trunc(40 * shape^2) oversampled samples: each one at
            // shape 0, every 11th at 0.5 and every 41st at 1.
            if (st.holdCounter >= 1 + (int) std::trunc (40.0f * (s.shape * s.shape)))
            {
                st.holdCounter = 0;
                // q is the number of steps per unit: 2^15 at drive 0, but 2^2 = 4 at drive 1,
                // where 0.3 becomes round(1.2) / 4 = 0.25.
                const float q = std::exp2 (16.0f - s.drive * 13.0f - 1.0f);
                st.heldSample = std::round (q * y) / q;
            }

            y = st.heldSample;
        }

        if (s.type == 1)
        {
            // One-pole low-pass whose corner falls from 18 kHz at shape 0 to 5 kHz at shape 1.
            const float f = 18000.0f - s.shape * 13000.0f;
            const float c = 1.0f - std::exp (f * -6.2831855f / (float) st.rate);
            st.tapeLow += (y - st.tapeLow) * c;
            y = st.tapeLow;
        }

        if (s.type == 3)
            y = y * st.gateGain;

        // dcLow follows the slow average of the signal; subtracting it removes the offset that the
        // lopsided curves add.
        st.dcLow += (y - st.dcLow) * st.dcCoef;
        const float hp = y - st.dcLow;

        st.toneLow += (hp - st.toneLow) * st.toneCoef;
        const float t = std::clamp (s.tone, -1.0f, 1.0f);
        // The tone control weighs the parts below and above the one-pole split. At 0 both gains
        // are 1 and the parts add up to hp again; at 1 they are 0.5 and 1.9, at -1 they are 1 and
        // 0.1.
        const float highGain = std::clamp (1.0f + 0.9f * t, 0.1f, 2.0f);
        const float lowGain = 1.0f - 0.5f * std::max (t, 0.0f);
        const float wet = lowGain * st.toneLow + highGain * (hp - st.toneLow);

        return x + (wet - x) * st.mixSmoothed;
    }

    /** The whole chain, sample by sample. The auto-gain estimate is the engine's own. */
    struct Engine
    {
        struct Svf
        {
            float ic1 = 0.0f, ic2 = 0.0f;
        };

        EngineSettings settings;
        double sampleRate = 48000.0;
        int maxBlock = 512;
        int latency = 0;
        std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
        // Indexed by channel within each stage: 0 and 1 belong to settings.a, 2 and 3 to
        // settings.b.
        StageState stages[4];
        Svf vocalSafe[2], preHighPass[2], lowCut[2], highCut[2];
        juce::AudioBuffer<float> wet, safe;
        std::vector<float> dynamicGain, dryRing[2], safeRing[2];
        int mask = 0, writePos = 0;
        float attackCoef = 0, releaseCoef = 0, averageCoef = 0, autoGainCoef = 0, smoothCoef = 0;
        // An average below -49 means that no signal has been measured yet; the first level above
        // -50 dB then replaces it outright.
        float envelope = 0, average = -50, dynamicDb = 0, autoGainDb = 0;
        float inputGain = 1, outputGain = 1, mix = 1, vocalSafeAmount = 1;
        DistortionEngine estimator;

        float autoGainTarget()
        {
            estimator.settings = settings;
            estimator.updateAutoGainTarget();
            return DistortionEngineInternals (estimator).autoGainTargetDb();
        }

        // Needs settings in place, because the smoothers start at their targets and so do not
        // glide in the first block. Filter memories, envelope, average and writePos are not
        // touched here and keep what they hold.
        void prepare (double rate, int block)
        {
            sampleRate = rate;
            maxBlock = std::max (block, 16);
            // The second argument is a power of two, so this is 4x oversampling on two channels;
            // the last one asks for a whole-sample latency, which the ring buffers can match
            // exactly.
            oversampler = std::make_unique<juce::dsp::Oversampling<float>> (2, 2, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, false, true);
            oversampler->initProcessing ((size_t) maxBlock);
            latency = juce::roundToInt (oversampler->getLatencyInSamples());

            for (auto& st : stages)
                st.prepare (rate * 4.0);

            wet.setSize (2, maxBlock);
            safe.setSize (2, maxBlock);
            dynamicGain.assign ((size_t) maxBlock, 1.0f);
            // process writes a whole chunk into dryRing before it reads latency samples back, so
            // the ring must hold both. A power of two lets & mask wrap the index, even a negative
            // one: -5 & 1023 is 1019.
            const int size = juce::nextPowerOfTwo (maxBlock + latency + 8);

            for (int c = 0; c < 2; ++c)
            {
                dryRing[c].assign ((size_t) size, 0.0f);
                safeRing[c].assign ((size_t) size, 0.0f);
            }

            mask = size - 1;
            const auto f = (float) rate;
            // Each coefficient is a one-pole step for a time constant in seconds: 5 ms at 48 kHz
            // is 240 samples, giving about 0.0042.
            attackCoef = 1.0f - std::exp (-1.0f / (f * 0.005f));
            releaseCoef = 1.0f - std::exp (-1.0f / (f * 0.1f));
            averageCoef = 1.0f - std::exp (-1.0f / (f * 1.5f));
            autoGainCoef = 1.0f - std::exp (-1.0f / (f * 0.05f));
            smoothCoef = 1.0f - std::exp (-1.0f / (f * 0.02f));

            // Drops any cached estimate, so the target is worked out afresh for the current
            // settings.
            DistortionEngineInternals (estimator).forgetAutoGainEstimate();
            const float target = autoGainTarget();
            autoGainDb = settings.autoGain ? target : 0.0f;
            inputGain = dbToGain (settings.inputDb);
            outputGain = dbToGain (settings.outputDb);
            mix = settings.mix;
            vocalSafeAmount = settings.vocalSafe ? 1.0f : 0.0f;
        }

        static float highOf (Svf& s, float x, float g)
        {
            float band, low;
            svf (x, g, 1.41f, s.ic1, s.ic2, band, low);
            // What remains after taking the damped band and the low part from the input is the
            // high-pass output; 1.41 must match the damping passed to svf.
            return x - 1.41f * band - low;
        }

        static float lowOf (Svf& s, float x, float g)
        {
            float band, low;
            svf (x, g, 1.41f, s.ic1, s.ic2, band, low);
            return low;
        }

        // Works in place on n samples from start. n must not exceed maxBlock, which sizes wet,
        // safe and dynamicGain, and numChannels is 1 or 2.
        void process (float* const* channels, int numChannels, int start, int n)
        {
            float* L = channels[0];
            // Mono feeds the same channel to both internal paths.
            float* R = numChannels == 2 ? channels[1] : channels[0];

            const float inTarget = dbToGain (settings.inputDb);
            const float outTarget = dbToGain (settings.outputDb);
            // tan grows without bound towards half the sample rate, so cutoffs stop at 0.45 of the
            // rate, 21.6 kHz at 48 kHz.
            const float nyquist = 0.45f * (float) sampleRate;
            const float lowCutHz = std::min (std::clamp (settings.lowCutHz, 20.0f, 2000.0f), nyquist);
            const float highCutHz = std::min (settings.highCutHz < 1000.0f ? 1000.0f : std::min (settings.highCutHz, nyquist), nyquist);
            const float gSplit = sampleRate > 11000.0 ? (float) std::tan (17278.75959474386 / sampleRate)
                                                      : (float) std::tan (3.141592653589793 * (double) nyquist / sampleRate);
            const float gPre = (float) std::tan (219.9114857512855 / sampleRate);
            const float gLow = (float) std::tan (3.141592653589793 * lowCutHz / sampleRate);
            const float gHigh = (float) std::tan (3.141592653589793 * highCutHz / sampleRate);
            const float vsTarget = settings.vocalSafe ? 1.0f : 0.0f;
            const float target = autoGainTarget();
            // Full drive is 36 dB, a factor of about 63; half drive is 18 dB, about 7.9.
            const float gainA = dbToGain (36.0f * std::clamp (settings.a.drive, 0.0f, 1.0f));
            const float gainB = dbToGain (36.0f * std::clamp (settings.b.drive, 0.0f, 1.0f));

            for (int i = 0; i < n; ++i)
            {
                const float l = L[start + i];
                const float r = R[start + i];
                inputGain += (inTarget - inputGain) * smoothCoef;
                vocalSafeAmount += (vsTarget - vocalSafeAmount) * smoothCoef;
                // The dry signal is stored before the input gain, so that gain affects the wet
                // path alone.
                dryRing[0][(size_t) ((writePos + i) & mask)] = l;
                dryRing[1][(size_t) ((writePos + i) & mask)] = r;

                const float m = std::abs ((l + r) * 0.5f);
                envelope += (m - envelope) * (m > envelope ? attackCoef : releaseCoef);
                float level = -100.0f;

                // Avoids the logarithm of 0; a silent envelope keeps the level at -100 dB.
                if (envelope > 0.0f)
                {
                    level = std::max (20.0f * floatmath::log10 (envelope), -100.0f);

                    // Quiet passages leave the average alone, so a pause does not drag down the
                    // level that later playing is measured against.
                    if (level > -50.0f)
                        average = average < -49.0f ? level : average + (level - average) * averageCoef;
                }

                // A level 5 dB above the average at full amount gives 8 * 0.5 = 4 dB more drive;
                // beyond 10 dB either way it stays at 8 dB.
                dynamicDb = std::clamp (settings.dynamic, 0.0f, 1.0f) * 8.0f * std::clamp ((level - average) / 10.0f, -1.0f, 1.0f);
                dynamicGain[(size_t) i] = dbToGain (dynamicDb);

                const float g = inputGain;
                const float x[2] = { l * g, r * g };

                for (int c = 0; c < 2; ++c)
                {
                    const float hp = highOf (preHighPass[c], x[c], gPre);
                    const float top = highOf (vocalSafe[c], hp, gSplit);
                    const float band = top * 0.85f * vocalSafeAmount;
                    // This band goes around the distortion. Dividing by the input gain restores
                    // its original level, and the floor guards against a gain of 0.
                    safe.setSample (c, i, band / std::max (g, 0.0001f));
                    wet.setSample (c, i, hp - band);
                }
            }

            juce::dsp::AudioBlock<float> block (wet.getArrayOfWritePointers(), 2, (size_t) n);
            auto up = oversampler->processSamplesUp (block);

            for (int c = 0; c < 2; ++c)
            {
                float* data = up.getChannelPointer ((size_t) c);

                for (int j = 0; j < 4 * n; ++j)
                {
                    // Four oversampled samples share the gain of one input sample: j = 7 uses
                    // index 1.
                    const float dm = dynamicGain[(size_t) std::min (j / 4, n - 1)];
                    const float x = data[j];

                    if (! settings.parallel)
                    {
                        data[j] = processSample (stages[2 + c], processSample (stages[c], x, settings.a, dm * gainA), settings.b, dm * gainB);
                    }
                    else
                    {
                        // Both stages run even if one is off, so that its fade can go on.
                        const float yA = processSample (stages[c], x, settings.a, dm * gainA);
                        const float yB = processSample (stages[2 + c], x, settings.b, dm * gainB);
                        // Two active stages are averaged to keep the level; with neither on, the
                        // sample stays as it was.
                        if (settings.a.on && settings.b.on)
                            data[j] = (yA + yB) * 0.5f;
                        else if (settings.a.on)
                            data[j] = yA;
                        else if (settings.b.on)
                            data[j] = yB;
                    }
                }
            }

            oversampler->processSamplesDown (block);

            for (int i = 0; i < n; ++i)
            {
                mix += (settings.mix - mix) * smoothCoef;
                outputGain += (outTarget - outputGain) * smoothCoef;
                const auto w = (size_t) ((writePos + i) & mask);
                // Reads latency samples back, which lines the dry and safe signals up with the
                // output of the oversampler.
                const auto rd = (size_t) ((writePos + i - latency) & mask);
                // Written before the read below, so a latency of 0 would still find the current
                // sample.
                safeRing[0][w] = safe.getSample (0, i);
                safeRing[1][w] = safe.getSample (1, i);
                // The smoothing goes on while auto-gain is off, so switching it on picks up the
                // current value.
                autoGainDb += (target - autoGainDb) * autoGainCoef;
                const float ag = settings.autoGain ? dbToGain (autoGainDb) : 1.0f;
                float out[2];

                for (int c = 0; c < 2; ++c)
                {
                    // Auto-gain scales the distorted signal alone; the band that went around the
                    // distortion keeps its level.
                    const float wv = ag * wet.getSample (c, i) + safeRing[c][rd];
                    const float cut = lowOf (highCut[c], highOf (lowCut[c], wv, gLow), gHigh);
                    // At mix 0 this is the delayed dry signal times the output gain, without the
                    // cut filters.
                    out[c] = (dryRing[c][rd] + (cut - dryRing[c][rd]) * mix) * outputGain;
                }

                if (numChannels == 2)
                {
                    L[start + i] = out[0];
                    R[start + i] = out[1];
                }
                else
                {
                    L[start + i] = (out[0] + out[1]) * 0.5f;
                }
            }

            writePos = (writePos + n) & mask;
        }
    };
} // namespace reference
