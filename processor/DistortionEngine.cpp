#include "DistortionEngine.h"

#include "ParameterLayout.h"
#include "TransferCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int oversamplingOrder = 2; // two 2x stages
    constexpr int oversamplingFactor = 1 << oversamplingOrder;
    constexpr int ringHeadroom = 8;

    constexpr float vocalSafeShare = 0.85f;

    // Below this rate the 5.5 kHz split would sit at or above Nyquist.
    constexpr double lowestSplitRate = 11000.0;
    constexpr double splitHz = 5500.0;
    constexpr double preHighPassHz = 70.0;
    constexpr float cutDamping = 1.41f;

    float timeConstantCoef (float rate, float seconds)
    {
        return 1.0f - std::exp (-1.0f / (rate * seconds));
    }

    /** True when a smoothing step would leave value where it is, as it then stays: the
        loops below skip such steps, with the same results. */
    bool settled (float value, float target, float coef)
    {
        return value + (target - value) * coef == value;
    }
} // namespace

DistortionEngine::DistortionEngine() = default;
DistortionEngine::~DistortionEngine() = default;

float DistortionEngine::waveshape (int type, float x, float gain, float amount)
{
    const auto curve = TransferCurve::forType (type, amount);
    return withDistortionType (type, [&] (auto t) { return curve.apply<decltype (t)::value> (x, gain); });
}

void DistortionEngine::prepare (double newSampleRate, int newNumChannels, int newMaxBlock)
{
    sampleRate = newSampleRate;
    numChannels = juce::jlimit (1, 2, newNumChannels);
    maxBlock = juce::jmax (newMaxBlock, 16);

    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (2, oversamplingOrder, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, false, true);
    oversampler->initProcessing ((size_t) maxBlock);
    latencySamples = juce::roundToInt (oversampler->getLatencyInSamples());

    for (auto& stage : stages)
        stage.prepare (sampleRate * oversamplingFactor);

    wetBuffer.setSize (2, maxBlock);
    safeBuffer.setSize (2, maxBlock);
    dynamicGain.assign ((size_t) maxBlock, 1.0f);
    autoGainLinear.assign ((size_t) maxBlock, 1.0f);
    parallelBuffer.assign ((size_t) (2 * maxBlock * oversamplingFactor), 0.0f);

    const int ringSize = juce::nextPowerOfTwo (maxBlock + latencySamples + ringHeadroom);

    for (int c = 0; c < 2; ++c)
    {
        dryDelay[c].assign ((size_t) ringSize, 0.0f);
        safeDelay[c].assign ((size_t) ringSize, 0.0f);
    }

    delayMask = ringSize - 1;

    const auto rate = (float) sampleRate;
    attackCoef = timeConstantCoef (rate, 0.005f);
    releaseCoef = timeConstantCoef (rate, 0.1f);
    averageCoef = timeConstantCoef (rate, 1.5f);
    autoGainCoef = timeConstantCoef (rate, 0.05f);
    smoothCoef = timeConstantCoef (rate, 0.02f);

    reset();
}

void DistortionEngine::reset()
{
    if (oversampler != nullptr)
        oversampler->reset();

    for (auto& stage : stages)
        stage.reset();

    for (int c = 0; c < 2; ++c)
    {
        vocalSafeSvf[c].reset();
        preHighPassSvf[c].reset();
        lowCutSvf[c].reset();
        highCutSvf[c].reset();

        std::fill (dryDelay[c].begin(), dryDelay[c].end(), 0.0f);
        std::fill (safeDelay[c].begin(), safeDelay[c].end(), 0.0f);
    }

    writePos = 0;

    levelEnvelope = 0.0f;
    averageLevelDb = -50.0f;
    autoGainFingerprint = -1.0e9f;

    updateAutoGainTarget();
    autoGainSmoothedDb = settings.autoGain ? autoGainTargetDb : 0.0f;

    inputGainSmoothed = dbToGain (settings.inputDb);
    outputGainSmoothed = dbToGain (settings.outputDb);
    mixSmoothed = settings.mix;
    vocalSafeSmoothed = settings.vocalSafe ? 1.0f : 0.0f;
}

void DistortionEngine::process (float* const* channels, int numChannelsToProcess, int start, int numSamples)
{
    jassert (oversampler != nullptr);

    if (numSamples <= 0 || numChannelsToProcess <= 0)
        return;

    // The buffers hold maxBlock samples; a longer call is taken in pieces.
    if (numSamples > maxBlock)
    {
        for (int offset = 0; offset < numSamples; offset += maxBlock)
            process (channels, numChannelsToProcess, start + offset, std::min (maxBlock, numSamples - offset));

        return;
    }

    const int n = numSamples;

    float* const left = channels[0] + start;
    float* const right = (numChannelsToProcess >= 2 ? channels[1] : channels[0]) + start;

    // Once per chunk.
    const float inTarget = dbToGain (settings.inputDb);
    const float outTarget = dbToGain (settings.outputDb);

    // Every filter stays below 0.45 x the rate; that only bites at rates below about 4.4 kHz.
    const float nyquistLimit = 0.45f * (float) sampleRate;
    const double vocalSafeHz = sampleRate > lowestSplitRate ? splitHz : (double) nyquistLimit;
    const float lowCutHz = std::min (juce::jlimit (20.0f, 2000.0f, settings.lowCutHz), nyquistLimit);
    const float highCutHz = std::min (settings.highCutHz < 1000.0f ? 1000.0f : settings.highCutHz, nyquistLimit);

    const auto vocalSafeCoefs = SvfCoefficients::make (SvfCoefficients::prewarp (vocalSafeHz, sampleRate), cutDamping);
    const auto preHighPassCoefs = SvfCoefficients::make (SvfCoefficients::prewarp (preHighPassHz, sampleRate), cutDamping);
    const auto lowCutCoefs = SvfCoefficients::make (SvfCoefficients::prewarp (lowCutHz, sampleRate), cutDamping);
    const auto highCutCoefs = SvfCoefficients::make (SvfCoefficients::prewarp (highCutHz, sampleRate), cutDamping);

    const float vsTarget = settings.vocalSafe ? 1.0f : 0.0f;

    updateAutoGainTarget();

    const float gainA = dbToGain (36.0f * juce::jlimit (0.0f, 1.0f, settings.a.drive));
    const float gainB = dbToGain (36.0f * juce::jlimit (0.0f, 1.0f, settings.b.drive));
    const float dynamicAmount = juce::jlimit (0.0f, 1.0f, settings.dynamic);

    // Pass 1 at the host rate: the level detector with the dynamic drive, then the input gain,
    // ring writes and vocal-safe split. The detector runs as four loops over dynamicGain: the
    // two recursive ones (envelope, long-term average) without library calls, the dB
    // conversions between them vectorised. The state lives in locals: the buffers written
    // cannot alias them.
    float* const wet[2] = { wetBuffer.getWritePointer (0), wetBuffer.getWritePointer (1) };
    float* const safe[2] = { safeBuffer.getWritePointer (0), safeBuffer.getWritePointer (1) };
    float* const dry[2] = { dryDelay[0].data(), dryDelay[1].data() };
    float* const dynamic = dynamicGain.data();
    const int mask = delayMask;

    {
        float envelope = levelEnvelope;

        for (int i = 0; i < n; ++i)
        {
            const float m = std::abs ((left[i] + right[i]) * 0.5f);
            envelope += (m - envelope) * (m > envelope ? attackCoef : releaseCoef);
            dynamic[i] = envelope;
        }

        levelEnvelope = envelope;

        for (int i = 0; i < n; ++i)
        {
            const float e = dynamic[i];
            dynamic[i] = e > 0.0f ? std::max (20.0f * floatmath::log10 (e), -100.0f) : -100.0f;
        }

        float average = averageLevelDb;
        float dynamicOffsetDb = dynamicDb;

        for (int i = 0; i < n; ++i)
        {
            // The average only follows an audible voice, and starts from its first level.
            const float level = dynamic[i];

            if (level > -50.0f)
            {
                if (average < -49.0f)
                    average = level;
                else
                    average += (level - average) * averageCoef;
            }

            dynamicOffsetDb = dynamicAmount * 8.0f * juce::jlimit (-1.0f, 1.0f, (level - average) / 10.0f);
            dynamic[i] = dynamicOffsetDb;
        }

        averageLevelDb = average;
        dynamicDb = dynamicOffsetDb;

        for (int i = 0; i < n; ++i)
            dynamic[i] = dbToGain (dynamic[i]);
    }

    {
        float inputGain = inputGainSmoothed;
        float vocalSafeAmount = vocalSafeSmoothed;
        float peak = peakIn;
        SvfState preHighPass[2] = { preHighPassSvf[0], preHighPassSvf[1] };
        SvfState split[2] = { vocalSafeSvf[0], vocalSafeSvf[1] };

        const bool inputGainMoves = ! settled (inputGain, inTarget, smoothCoef);
        const bool vocalSafeMoves = ! settled (vocalSafeAmount, vsTarget, smoothCoef);

        for (int i = 0; i < n; ++i)
        {
            const float l = left[i];
            const float r = right[i];

            if (inputGainMoves)
                inputGain += (inTarget - inputGain) * smoothCoef;

            if (vocalSafeMoves)
                vocalSafeAmount += (vsTarget - vocalSafeAmount) * smoothCoef;

            peak = std::max ({ peak, std::abs (l), std::abs (r) });

            const int w = (writePos + i) & mask;
            dry[0][w] = l; // the raw input, before any gain
            dry[1][w] = r;

            const float g = inputGain;
            const float x[2] = { l * g, r * g };

            for (int c = 0; c < 2; ++c)
            {
                const float hp = preHighPass[c].processHigh (x[c], preHighPassCoefs);
                const float top = split[c].processHigh (hp, vocalSafeCoefs);
                const float band = top * vocalSafeShare * vocalSafeAmount;
                safe[c][i] = band / std::max (g, 0.0001f); // back to the level before the input gain
                wet[c][i] = hp - band;
            }
        }

        inputGainSmoothed = inputGain;
        vocalSafeSmoothed = vocalSafeAmount;
        peakIn = peak;
        std::copy (std::begin (preHighPass), std::end (preHighPass), preHighPassSvf);
        std::copy (std::begin (split), std::end (split), vocalSafeSvf);
    }

    // The two stages at four times the rate.
    juce::dsp::AudioBlock<float> wetBlock (wetBuffer.getArrayOfWritePointers(), 2, (size_t) n);
    auto upBlock = oversampler->processSamplesUp (wetBlock);
    const int upSamples = n * oversamplingFactor;

    // Each stage runs over the whole oversampled chunk, both channels together; the states
    // are independent, so this gives the same samples as alternating the stages sample by sample.
    const auto& a = settings.a;
    const auto& b = settings.b;
    float* const data[2] = { upBlock.getChannelPointer (0), upBlock.getChannelPointer (1) };
    float* const copy[2] = { parallelBuffer.data(), parallelBuffer.data() + upSamples };

    const auto runA = [&] (float* const* io) { StageState::processBlockPair (stages[0], stages[1], io[0], io[1], upSamples, a, gainA, dynamic); };
    const auto runB = [&] (float* const* io) { StageState::processBlockPair (stages[2], stages[3], io[0], io[1], upSamples, b, gainB, dynamic); };
    const auto copyInput = [&] {
        for (int c = 0; c < 2; ++c)
            std::copy (data[c], data[c] + upSamples, copy[c]);
    };

    if (! settings.parallel)
    {
        runA (data);
        runB (data);
    }
    else if (a.on && b.on)
    {
        copyInput();
        runA (copy);
        runB (data);

        for (int c = 0; c < 2; ++c)
            for (int j = 0; j < upSamples; ++j)
                data[c][j] = (copy[c][j] + data[c][j]) * 0.5f;
    }
    else
    {
        // One stage or none is heard; a stage that is off still fades, on a copy.
        if (! a.on)
        {
            copyInput();
            runA (copy);
        }

        if (! b.on)
        {
            copyInput();
            runB (copy);
        }

        if (a.on)
            runA (data);
        else if (b.on)
            runB (data);
    }

    oversampler->processSamplesDown (wetBlock);

    // Pass 2: auto gain, clean band, cut filters, dry/wet and output gain.
    {
        float* const safeRing[2] = { safeDelay[0].data(), safeDelay[1].data() };
        const float mixTarget = settings.mix;
        const bool autoGainOn = settings.autoGain;
        const float autoGainTarget = autoGainTargetDb;
        float mix = mixSmoothed;
        float outputGain = outputGainSmoothed;
        float autoGainDbNow = autoGainSmoothedDb;
        float peak = peakOut;
        SvfState lowCut[2] = { lowCutSvf[0], lowCutSvf[1] };
        SvfState highCut[2] = { highCutSvf[0], highCutSvf[1] };

        // The smoothed auto gain and, where it is on, its linear gain for every sample: one
        // conversion when the smoothing has settled (it then stays), else a vectorised loop.
        float* const autoGain = autoGainLinear.data();
        const bool autoGainSettled = settled (autoGainDbNow, autoGainTarget, autoGainCoef);

        if (! autoGainOn)
        {
            std::fill (autoGain, autoGain + n, 1.0f);

            for (int i = 0; i < n && ! autoGainSettled; ++i)
                autoGainDbNow += (autoGainTarget - autoGainDbNow) * autoGainCoef;
        }
        else if (autoGainSettled)
        {
            std::fill (autoGain, autoGain + n, dbToGain (autoGainDbNow));
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                autoGainDbNow += (autoGainTarget - autoGainDbNow) * autoGainCoef;
                autoGain[i] = autoGainDbNow;
            }

            for (int i = 0; i < n; ++i)
                autoGain[i] = dbToGain (autoGain[i]);
        }

        const bool mixMoves = ! settled (mix, mixTarget, smoothCoef);
        const bool outputGainMoves = ! settled (outputGain, outTarget, smoothCoef);

        for (int i = 0; i < n; ++i)
        {
            if (mixMoves)
                mix += (mixTarget - mix) * smoothCoef;

            if (outputGainMoves)
                outputGain += (outTarget - outputGain) * smoothCoef;

            const int w = (writePos + i) & mask;
            const int rd = (writePos + i - latencySamples) & mask;

            safeRing[0][w] = safe[0][i];
            safeRing[1][w] = safe[1][i];

            const float ag = autoGain[i];
            float out[2];

            for (int c = 0; c < 2; ++c)
            {
                // Auto gain acts on the distorted path only; the clean band joins after it.
                const float wv = ag * wet[c][i] + safeRing[c][rd];
                const float cut = highCut[c].processLow (lowCut[c].processHigh (wv, lowCutCoefs), highCutCoefs);
                const float d = dry[c][rd];
                out[c] = (d + (cut - d) * mix) * outputGain;
            }

            if (numChannelsToProcess >= 2)
            {
                left[i] = out[0];
                right[i] = out[1];
            }
            else
            {
                left[i] = (out[0] + out[1]) * 0.5f;
            }

            peak = std::max ({ peak, std::abs (out[0]), std::abs (out[1]) });
        }

        mixSmoothed = mix;
        outputGainSmoothed = outputGain;
        autoGainSmoothedDb = autoGainDbNow;
        peakOut = peak;
        std::copy (std::begin (lowCut), std::end (lowCut), lowCutSvf);
        std::copy (std::begin (highCut), std::end (highCut), highCutSvf);
    }

    writePos = (writePos + n) & delayMask;
}
