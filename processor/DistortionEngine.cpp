#include "DistortionEngine.h"

#include "StageArithmetic.h"
#include "TransferCurve.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace
{
    constexpr int ringHeadroom = 8;

    // The chain takes input up to 60 dB over full scale unchanged and limits what lies beyond:
    // a sample near the float maximum would overflow the filters and leave NaN in their states.
    constexpr float inputLimit = 1000.0f;

    void limitInput (float* samples, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            samples[i] = std::clamp (samples[i], -inputLimit, inputLimit);
    }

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

    /** Calls fn with two std::bool_constant for the two flags: a loop compiled for each case
        then carries no test for a smoother that has settled, and keeps its values in registers. */
    template <typename Fn>
    void withMoving (bool first, bool second, Fn&& fn)
    {
        if (first)
        {
            if (second)
                fn (std::true_type {}, std::true_type {});
            else
                fn (std::true_type {}, std::false_type {});
        }
        else if (second)
        {
            fn (std::false_type {}, std::true_type {});
        }
        else
        {
            fn (std::false_type {}, std::false_type {});
        }
    }

    // The detector's conversions over a chunk, in place: vectorised loops, compiled also for
    // the wider instruction sets (FloatMath.h).

    /** Envelope to level: 20 log10, no lower than -100 dB; -100 dB for a silent envelope. */
    inline void levelsOfEnvelopes (float* v, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            v[i] = v[i] > 0.0f ? std::max (20.0f * floatmath::log10 (v[i]), -100.0f) : -100.0f;
    }

    /** Decibels to linear gains. */
    inline void gainsOfDecibels (float* v, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            v[i] = dbToGain (v[i]);
    }

#if ZAV_FLOATMATH_WIDE_PATHS
    /** Runs the widest of a loop's compilations that the processor has. */
    void runWidest (void (*base) (float*, int), void (*avx2) (float*, int), void (*avx512) (float*, int), float* v, int n) noexcept
    {
        if (floatmath::cpuHasAvx512)
            avx512 (v, n);
        else if (floatmath::cpuHasAvx2)
            avx2 (v, n);
        else
            base (v, n);
    }

    ZAV_TARGET_AVX2 void levelsOfEnvelopesAvx2 (float* v, int n) noexcept { levelsOfEnvelopes (v, n); }
    ZAV_TARGET_AVX512 void levelsOfEnvelopesAvx512 (float* v, int n) noexcept { levelsOfEnvelopes (v, n); }
    ZAV_TARGET_AVX2 void gainsOfDecibelsAvx2 (float* v, int n) noexcept { gainsOfDecibels (v, n); }
    ZAV_TARGET_AVX512 void gainsOfDecibelsAvx512 (float* v, int n) noexcept { gainsOfDecibels (v, n); }
#endif

    void levelsInDb (float* v, int n) noexcept
    {
#if ZAV_FLOATMATH_WIDE_PATHS
        runWidest (levelsOfEnvelopes, levelsOfEnvelopesAvx2, levelsOfEnvelopesAvx512, v, n);
#else
        levelsOfEnvelopes (v, n);
#endif
    }

    void gainsFromDb (float* v, int n) noexcept
    {
#if ZAV_FLOATMATH_WIDE_PATHS
        runWidest (gainsOfDecibels, gainsOfDecibelsAvx2, gainsOfDecibelsAvx512, v, n);
#else
        gainsOfDecibels (v, n);
#endif
    }
} // namespace

namespace
{
    /** Raises a held peak to a block peak; a smaller peak or NaN leaves it unchanged. */
    void raiseHeldPeak (std::atomic<float>& held, float peak)
    {
        auto current = held.load();

        while (peak > current && ! held.compare_exchange_weak (current, peak))
        {
        }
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
    parallelBuffer.assign ((size_t) maxBlock * 2 * oversamplingFactor, 0.0f);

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
    autoGainEstimateValid = false;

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

    float* const left = channels[0] + start;
    float* const right = (numChannelsToProcess >= 2 ? channels[1] : channels[0]) + start;

    updateAutoGainTarget();
    processInput (left, right, numSamples);
    processStages (numSamples);
    processOutput (left, right, numSamples, numChannelsToProcess < 2);

    writePos = (writePos + numSamples) & delayMask;
}

float DistortionEngine::filterCeilingHz() const
{
    // Every filter stays below 0.45 x the rate; that only bites at rates below about 4.4 kHz.
    return 0.45f * (float) sampleRate;
}

void DistortionEngine::processInput (float* left, float* right, int n)
{
    // Pass 1 at the host rate, on the input limited in place.
    limitInput (left, n);

    if (right != left)
        limitInput (right, n);

    followLevel (left, right, n);
    splitInput (left, right, n);
}

void DistortionEngine::followLevel (const float* left, const float* right, int n)
{
    // The level detector with the dynamic drive over dynamicGain, in runs: the envelope, its
    // level in dB (vectorised), the long-term average with the drive offset, the offset as a
    // gain (vectorised). The two recursive steps (envelope, average) share one loop, a run
    // apart, so that their chains overlap. The state lives in locals: the buffer written cannot
    // alias them.
    constexpr int runLength = 64;
    const float dynamicAmount = juce::jlimit (0.0f, 1.0f, settings.dynamic);
    const float attack = attackCoef, release = releaseCoef, averaging = averageCoef;
    float* const dynamic = dynamicGain.data();
    float envelope = levelEnvelope;
    float average = averageLevelDb;
    float dynamicOffsetDb = dynamicDb;

    const auto followEnvelope = [&] (int i) {
        const float m = std::abs ((left[i] + right[i]) * 0.5f);
        envelope += (m - envelope) * (m > envelope ? attack : release);
        dynamic[i] = envelope;
    };

    const auto followAverage = [&] (int i) {
        // The average only follows an audible voice, and starts from its first level.
        const float level = dynamic[i];

        if (level > -50.0f)
        {
            if (average < -49.0f)
                average = level;
            else
                average += (level - average) * averaging;
        }

        dynamicOffsetDb = dynamicAmount * 8.0f * juce::jlimit (-1.0f, 1.0f, (level - average) / 10.0f);
        dynamic[i] = dynamicOffsetDb;
    };

    const int firstCount = std::min (runLength, n);

    for (int i = 0; i < firstCount; ++i)
        followEnvelope (i);

    levelsInDb (dynamic, firstCount);

    for (int begin = 0; begin < n; begin += runLength)
    {
        const int count = std::min (runLength, n - begin);
        const int next = begin + runLength;
        const int nextCount = std::max (0, std::min (runLength, n - next));
        const int both = std::min (count, nextCount);

        for (int k = 0; k < both; ++k)
        {
            followAverage (begin + k);
            followEnvelope (next + k);
        }

        for (int k = both; k < count; ++k)
            followAverage (begin + k);

        if (nextCount > 0)
            levelsInDb (dynamic + next, nextCount);
    }

    levelEnvelope = envelope;
    averageLevelDb = average;
    dynamicDb = dynamicOffsetDb;

    gainsFromDb (dynamic, n);
}

void DistortionEngine::splitInput (const float* left, const float* right, int n)
{
    // The input gain, the dry ring and the vocal-safe split into the wet and safe buffers.
    const float inTarget = dbToGain (settings.inputDb);
    const double vocalSafeHz = sampleRate > lowestSplitRate ? splitHz : (double) filterCeilingHz();
    const auto vocalSafeCoefs = SvfCoefficients::make (SvfCoefficients::prewarp (vocalSafeHz, sampleRate), cutDamping);
    const auto preHighPassCoefs = SvfCoefficients::make (SvfCoefficients::prewarp (preHighPassHz, sampleRate), cutDamping);
    const float vsTarget = settings.vocalSafe ? 1.0f : 0.0f;
    const bool inputGainMoves = ! settled (inputGainSmoothed, inTarget, smoothCoef);
    const bool vocalSafeMoves = ! settled (vocalSafeSmoothed, vsTarget, smoothCoef);
    const int mask = delayMask;
    float* const dryLeft = dryDelay[0].data();
    float* const dryRight = dryDelay[1].data();
    float* const wet[2] = { wetBuffer.getWritePointer (0), wetBuffer.getWritePointer (1) };
    float* const safe[2] = { safeBuffer.getWritePointer (0), safeBuffer.getWritePointer (1) };
    SvfStatePair preHighPass (preHighPassSvf[0], preHighPassSvf[1]);
    SvfStatePair split (vocalSafeSvf[0], vocalSafeSvf[1]);
    const float coef = smoothCoef;
    float inputGain = inputGainSmoothed;
    float vocalSafeAmount = vocalSafeSmoothed;
    float peak = peakIn;

    // Both channels side by side; the states live in locals, which the buffers cannot alias.
    withMoving (inputGainMoves, vocalSafeMoves, [&] (auto gainMoves, auto amountMoves) {
        for (int i = 0; i < n; ++i)
        {
            if constexpr (gainMoves)
                onePole (inputGain, inTarget, coef);

            if constexpr (amountMoves)
                onePole (vocalSafeAmount, vsTarget, coef);

            peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });
            dryLeft[(writePos + i) & mask] = left[i]; // the raw input, before any gain
            dryRight[(writePos + i) & mask] = right[i];

            const float g = inputGain;
            const FloatPair hp = preHighPass.processHigh (FloatPair { left[i], right[i] } * g, preHighPassCoefs);
            const FloatPair top = split.processHigh (hp, vocalSafeCoefs);
            const FloatPair band = top * vocalSafeShare * vocalSafeAmount;
            const FloatPair restored = band / std::max (g, 0.0001f); // back to the level before the input gain
            const FloatPair distorted = hp - band;

            for (int c = 0; c < 2; ++c)
            {
                safe[c][i] = restored[c];
                wet[c][i] = distorted[c];
            }
        }
    });

    preHighPass.storeTo (preHighPassSvf[0], preHighPassSvf[1]);
    split.storeTo (vocalSafeSvf[0], vocalSafeSvf[1]);
    inputGainSmoothed = inputGain;
    vocalSafeSmoothed = vocalSafeAmount;
    peakIn = peak;
}

void DistortionEngine::processStages (int n)
{
    const float gainA = stagearithmetic::driveGain (settings.a.drive);
    const float gainB = stagearithmetic::driveGain (settings.b.drive);
    const float* const dynamic = dynamicGain.data();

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
}

void DistortionEngine::processOutput (float* left, float* right, int n, bool mono)
{
    // Pass 2 at the host rate.
    rampAutoGain (n);
    mixOutput (left, right, n, mono);
}

void DistortionEngine::rampAutoGain (int n)
{
    // The smoothed auto gain and, where it is on, its linear gain for every sample in
    // autoGainLinear: one conversion when the smoothing has settled (it then stays), else a
    // vectorised loop.
    const float target = autoGainTargetDb;
    float* const autoGain = autoGainLinear.data();
    float db = autoGainSmoothedDb;
    const bool autoGainSettled = settled (db, target, autoGainCoef);

    if (! settings.autoGain)
    {
        std::fill (autoGain, autoGain + n, 1.0f);

        for (int i = 0; i < n && ! autoGainSettled; ++i)
            db += (target - db) * autoGainCoef;
    }
    else if (autoGainSettled)
    {
        std::fill (autoGain, autoGain + n, dbToGain (db));
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            db += (target - db) * autoGainCoef;
            autoGain[i] = db;
        }

        gainsFromDb (autoGain, n);
    }

    autoGainSmoothedDb = db;
}

void DistortionEngine::mixOutput (float* left, float* right, int n, bool mono)
{
    // The auto gain, the clean band back in, the cut filters, dry/wet and the output gain.
    const float outTarget = dbToGain (settings.outputDb);
    const float nyquistLimit = filterCeilingHz();
    const float lowCutHz = std::min (juce::jlimit (20.0f, 2000.0f, settings.lowCutHz), nyquistLimit);
    const float highCutHz = std::min (settings.highCutHz < 1000.0f ? 1000.0f : settings.highCutHz, nyquistLimit);
    const auto lowCutCoefs = SvfCoefficients::make (SvfCoefficients::prewarp (lowCutHz, sampleRate), cutDamping);
    const auto highCutCoefs = SvfCoefficients::make (SvfCoefficients::prewarp (highCutHz, sampleRate), cutDamping);
    const float mixTarget = settings.mix;
    const bool mixMoves = ! settled (mixSmoothed, mixTarget, smoothCoef);
    const bool outputGainMoves = ! settled (outputGainSmoothed, outTarget, smoothCoef);
    const float* const autoGain = autoGainLinear.data();
    const int mask = delayMask;
    float* const ring[2] = { safeDelay[0].data(), safeDelay[1].data() };
    const float* const dry[2] = { dryDelay[0].data(), dryDelay[1].data() };
    const float* const wet[2] = { wetBuffer.getReadPointer (0), wetBuffer.getReadPointer (1) };
    const float* const safe[2] = { safeBuffer.getReadPointer (0), safeBuffer.getReadPointer (1) };
    SvfStatePair lowCut (lowCutSvf[0], lowCutSvf[1]);
    SvfStatePair highCut (highCutSvf[0], highCutSvf[1]);
    const float coef = smoothCoef;
    const int latency = latencySamples;
    float mix = mixSmoothed;
    float outputGain = outputGainSmoothed;
    float peak = peakOut;

    // Both channels side by side, as in pass 1; in mono their average goes to the one channel.
    withMoving (mixMoves, outputGainMoves, [&] (auto mixMoving, auto gainMoving) {
        for (int i = 0; i < n; ++i)
        {
            if constexpr (mixMoving)
                onePole (mix, mixTarget, coef);

            if constexpr (gainMoving)
                onePole (outputGain, outTarget, coef);

            const int w = (writePos + i) & mask;
            const int rd = (writePos + i - latency) & mask;
            ring[0][w] = safe[0][i];
            ring[1][w] = safe[1][i];

            // Auto gain acts on the distorted path only; the clean band joins after it.
            const FloatPair wv = autoGain[i] * FloatPair { wet[0][i], wet[1][i] } + FloatPair { ring[0][rd], ring[1][rd] };
            const FloatPair cut = highCut.processLow (lowCut.processHigh (wv, lowCutCoefs), highCutCoefs);
            const FloatPair d { dry[0][rd], dry[1][rd] };
            const FloatPair out = (d + (cut - d) * mix) * outputGain;

            if (mono)
            {
                left[i] = (out[0] + out[1]) * 0.5f;
            }
            else
            {
                left[i] = out[0];
                right[i] = out[1];
            }

            peak = std::max ({ peak, std::abs (out[0]), std::abs (out[1]) });
        }
    });

    lowCut.storeTo (lowCutSvf[0], lowCutSvf[1]);
    highCut.storeTo (highCutSvf[0], highCutSvf[1]);
    mixSmoothed = mix;
    outputGainSmoothed = outputGain;
    peakOut = peak;
}

void DistortionEngine::publishMeters()
{
    raiseHeldPeak (heldInputPeak, peakIn);
    raiseHeldPeak (heldOutputPeak, peakOut);
    peakIn = 0.0f;
    peakOut = 0.0f;
    dynamicGainDb.store (dynamicDb);
    autoGainDb.store (settings.autoGain ? autoGainSmoothedDb : 0.0f);
}
