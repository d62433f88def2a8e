#include "DistortionEngine.h"

#include "ParameterLayout.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int oversamplingOrder = 2; // two 2x stages
    constexpr int oversamplingFactor = 1 << oversamplingOrder;
    constexpr int ringHeadroom = 8;

    constexpr float vocalSafeShare = 0.85f;
    constexpr float halfPi = 1.5707964f;

    // Below this rate the 5.5 kHz split would sit at or above Nyquist.
    constexpr double lowestSplitRate = 11000.0;
    constexpr double splitHz = 5500.0;
    constexpr double preHighPassHz = 70.0;
    constexpr float cutDamping = 1.41f;

    float timeConstantCoef (float rate, float seconds)
    {
        return 1.0f - std::exp (-1.0f / (rate * seconds));
    }
} // namespace

DistortionEngine::DistortionEngine() = default;
DistortionEngine::~DistortionEngine() = default;

float DistortionEngine::waveshape (int type, float x, float gain, float amount)
{
    const float u = x * gain;

    switch (type)
    {
        case (int) DistortionType::tube:
        {
            const float t = std::tanh (u);
            return amount * 0.35f * t * t + t;
        }

        case (int) DistortionType::tape:
            return std::atan ((amount * 0.4f + 0.8f) * u) * 0.6366f;

        case (int) DistortionType::transistor:
        {
            const float p = amount * 8.0f + 2.0f;
            return u / std::pow (std::pow (std::abs (u), p) + 1.0f, 1.0f / p);
        }

        case (int) DistortionType::fuzz:
        {
            const float v = u * 1.6f + 0.25f;
            const float w = std::clamp (v / (std::abs (v) * 0.25f + 1.0f), -0.95f, 0.75f);
            return w - 0.2f;
        }

        case (int) DistortionType::rectify:
            return std::tanh (std::abs (u) * (amount * 1.3f) + (1.0f - amount) * u);

        case (int) DistortionType::fold:
            return std::sin ((amount * 0.6f + u) * halfPi) - std::sin (amount * halfPi * 0.6f);

        case (int) DistortionType::crush:
            return std::clamp (std::min (gain, 4.0f) * x, -1.0f, 1.0f);

        default:
            return std::tanh (u * 1.5f);
    }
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
    const int n = numSamples;

    if (n <= 0)
        return;

    jassert (n <= maxBlock && oversampler != nullptr);

    float* const left = channels[0] + start;
    float* const right = (numChannelsToProcess == 2 ? channels[1] : channels[0]) + start;

    // Once per chunk.
    const float inTarget = dbToGain (settings.inputDb);
    const float outTarget = dbToGain (settings.outputDb);

    const float nyquistLimit = 0.45f * (float) sampleRate;
    const double vocalSafeHz = sampleRate > lowestSplitRate ? splitHz : (double) nyquistLimit;
    const float lowCutHz = std::min (juce::jlimit (20.0f, 2000.0f, settings.lowCutHz), nyquistLimit);
    const float highCutHz = std::min (settings.highCutHz < 1000.0f ? 1000.0f : std::min (settings.highCutHz, nyquistLimit), nyquistLimit);

    const auto vocalSafeCoefs = SvfCoefficients::make (SvfCoefficients::prewarp (vocalSafeHz, sampleRate), cutDamping);
    const auto preHighPassCoefs = SvfCoefficients::make (SvfCoefficients::prewarp (preHighPassHz, sampleRate), cutDamping);
    const auto lowCutCoefs = SvfCoefficients::make (SvfCoefficients::prewarp (lowCutHz, sampleRate), cutDamping);
    const auto highCutCoefs = SvfCoefficients::make (SvfCoefficients::prewarp (highCutHz, sampleRate), cutDamping);

    const float vsTarget = settings.vocalSafe ? 1.0f : 0.0f;

    updateAutoGainTarget();

    const float gainA = dbToGain (36.0f * juce::jlimit (0.0f, 1.0f, settings.a.drive));
    const float gainB = dbToGain (36.0f * juce::jlimit (0.0f, 1.0f, settings.b.drive));
    const float dynamicAmount = juce::jlimit (0.0f, 1.0f, settings.dynamic);

    // Pass 1: gains, detector, dynamic drive and the vocal-safe split at the host rate.
    float* const wet[2] = { wetBuffer.getWritePointer (0), wetBuffer.getWritePointer (1) };
    float* const safe[2] = { safeBuffer.getWritePointer (0), safeBuffer.getWritePointer (1) };

    for (int i = 0; i < n; ++i)
    {
        const float l = left[i];
        const float r = right[i];

        inputGainSmoothed += (inTarget - inputGainSmoothed) * smoothCoef;
        vocalSafeSmoothed += (vsTarget - vocalSafeSmoothed) * smoothCoef;

        peakIn = std::max ({ peakIn, std::abs (l), std::abs (r) });

        const int w = (writePos + i) & delayMask;
        dryDelay[0][(size_t) w] = l;
        dryDelay[1][(size_t) w] = r;

        const float m = std::abs ((l + r) * 0.5f);
        levelEnvelope += (m - levelEnvelope) * (m > levelEnvelope ? attackCoef : releaseCoef);

        float level = -100.0f;

        if (levelEnvelope > 0.0f)
        {
            level = std::max (20.0f * std::log10 (levelEnvelope), -100.0f);

            if (level > -50.0f)
            {
                if (averageLevelDb < -49.0f)
                    averageLevelDb = level;
                else
                    averageLevelDb += (level - averageLevelDb) * averageCoef;
            }
        }

        dynamicDb = dynamicAmount * 8.0f * juce::jlimit (-1.0f, 1.0f, (level - averageLevelDb) / 10.0f);
        dynamicGain[(size_t) i] = dbToGain (dynamicDb);

        const float g = inputGainSmoothed;
        const float x[2] = { l * g, r * g };

        for (int c = 0; c < 2; ++c)
        {
            const float hp = preHighPassSvf[c].processHigh (x[c], preHighPassCoefs);
            const float top = vocalSafeSvf[c].processHigh (hp, vocalSafeCoefs);
            const float band = top * vocalSafeShare * vocalSafeSmoothed;
            safe[c][i] = band / std::max (g, 0.0001f);
            wet[c][i] = hp - band;
        }
    }

    // The two stages at four times the rate.
    juce::dsp::AudioBlock<float> wetBlock (wetBuffer.getArrayOfWritePointers(), 2, (size_t) n);
    auto upBlock = oversampler->processSamplesUp (wetBlock);
    const int upSamples = n * oversamplingFactor;

    const bool aOn = settings.a.on;
    const bool bOn = settings.b.on;

    for (int c = 0; c < 2; ++c)
    {
        auto& stageA = stages[c];
        auto& stageB = stages[2 + c];
        float* const data = upBlock.getChannelPointer ((size_t) c);

        for (int j = 0; j < upSamples; ++j)
        {
            const float dm = dynamicGain[(size_t) std::min (j / oversamplingFactor, n - 1)];
            const float gA = dm * gainA;
            const float gB = dm * gainB;
            const float x = data[j];

            if (! settings.parallel)
            {
                data[j] = stageB.processSample (stageA.processSample (x, settings.a, gA), settings.b, gB);
            }
            else
            {
                const float yA = stageA.processSample (x, settings.a, gA);
                const float yB = stageB.processSample (x, settings.b, gB);

                if (aOn && bOn)
                    data[j] = (yA + yB) * 0.5f;
                else if (aOn)
                    data[j] = yA;
                else if (bOn)
                    data[j] = yB;
                else
                    data[j] = x;
            }
        }
    }

    oversampler->processSamplesDown (wetBlock);

    // Pass 2: auto gain, clean band, cut filters, dry/wet and output gain.
    for (int i = 0; i < n; ++i)
    {
        mixSmoothed += (settings.mix - mixSmoothed) * smoothCoef;
        outputGainSmoothed += (outTarget - outputGainSmoothed) * smoothCoef;

        const int w = (writePos + i) & delayMask;
        const int rd = (writePos + i - latencySamples) & delayMask;

        safeDelay[0][(size_t) w] = safe[0][i];
        safeDelay[1][(size_t) w] = safe[1][i];

        const float dry[2] = { dryDelay[0][(size_t) rd], dryDelay[1][(size_t) rd] };

        autoGainSmoothedDb += (autoGainTargetDb - autoGainSmoothedDb) * autoGainCoef;
        const float ag = settings.autoGain ? dbToGain (autoGainSmoothedDb) : 1.0f;

        float out[2];

        for (int c = 0; c < 2; ++c)
        {
            const float wv = ag * wet[c][i] + safeDelay[c][(size_t) rd];
            const float cut = highCutSvf[c].processLow (lowCutSvf[c].processHigh (wv, lowCutCoefs), highCutCoefs);
            out[c] = (dry[c] + (cut - dry[c]) * mixSmoothed) * outputGainSmoothed;
        }

        if (numChannelsToProcess == 2)
        {
            left[i] = out[0];
            right[i] = out[1];
        }
        else
        {
            left[i] = (out[0] + out[1]) * 0.5f;
        }

        peakOut = std::max ({ peakOut, std::abs (out[0]), std::abs (out[1]) });
    }

    writePos = (writePos + n) & delayMask;
}
