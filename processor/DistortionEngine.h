#pragma once

#include "DbToGain.h"
#include "EngineSettings.h"
#include "StageState.h"
#include "SvfState.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>
#include <vector>

/** The whole signal path: input gain, vocal-safe split, dynamic drive, two oversampled
    distortion stages, auto gain, cut filters, dry/wet mix and output gain.

    The processor writes `settings` before every block and calls process, then publishMeters;
    only the four meter atomics are shared with the message thread. */
class DistortionEngine
{
public:
    DistortionEngine();
    ~DistortionEngine();

    /** Set-up thread, never while process runs: allocates and resets everything. */
    void prepare (double newSampleRate, int newNumChannels, int newMaxBlock);

    /** Set-up thread: clears all signal state and snaps the smoothed values to the settings. */
    void reset();

    /** Audio thread: processes channels[c][start .. start + numSamples) in place, 1 or 2
        channels, in pieces of at most getMaxBlock() samples; allocates nothing, takes no lock. */
    void process (float* const* channels, int numChannelsToProcess, int start, int numSamples);

    /** Audio thread, after a block: raises the held peaks to the block's (a compare-and-swap
        maximum, so no peak is lost before the editor takes them) and stores the dynamic and
        auto-gain values. */
    void publishMeters();

    /** Re-estimates autoGainTargetDb when a setting it depends on differs from the last estimate's.
        Runs on the caller's thread; allocates nothing. */
    void updateAutoGainTarget();

    /** The static transfer curve of a distortion type; pure, callable from any thread.
        Types outside 0..7 take the RADIO curve. */
    static float waveshape (int type, float x, float gain, float amount);

    double getSampleRate() const noexcept { return sampleRate; }
    int getNumChannels() const noexcept { return numChannels; }
    int getMaxBlock() const noexcept { return maxBlock; }

    /** The oversampler's latency in whole samples; the dry path is delayed to match. */
    int getLatencySamples() const noexcept { return latencySamples; }

    // Meter values shared with the editor: the held peaks are raised here and exchanged with 0
    // there; the two gains are stored here and loaded there.
    std::atomic<float> heldInputPeak { 0.0f };
    std::atomic<float> heldOutputPeak { 0.0f };
    std::atomic<float> dynamicGainDb { 0.0f };
    std::atomic<float> autoGainDb { 0.0f };

    /** Written by the processor before every block. */
    EngineSettings settings;

private:
    // The passes of process over one chunk of at most maxBlock samples; right is left in mono.
    void processInput (float* left, float* right, int n);             // input limit, followLevel, splitInput
    void processStages (int n);                                       // up, both stages, down
    void processOutput (float* left, float* right, int n, bool mono); // rampAutoGain, then mixOutput

    void followLevel (const float* left, const float* right, int n); // detector: dynamicGain
    void splitInput (const float* left, const float* right, int n);  // input gain, dry ring, vocal-safe split
    void rampAutoGain (int n);                                       // smoothed auto gain: autoGainLinear
    void mixOutput (float* left, float* right, int n, bool mono);    // clean band, cuts, mix, output gain
    float filterCeilingHz() const;

    // The tests' one view of the private state.
    friend struct DistortionEngineInternals;

    double sampleRate = 48000.0;
    int numChannels = 2;
    int maxBlock = 512;
    int latencySamples = 0;

    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;

    StageState stages[4]; // A left, A right, B left, B right
    SvfState vocalSafeSvf[2];
    SvfState preHighPassSvf[2];
    SvfState lowCutSvf[2];
    SvfState highCutSvf[2];

    juce::AudioBuffer<float> wetBuffer;
    juce::AudioBuffer<float> safeBuffer;
    std::vector<float> dynamicGain;
    std::vector<float> autoGainLinear; // maxBlock entries: the linear auto gain of each sample of the chunk
    std::vector<float> parallelBuffer; // 2 x 4 x maxBlock: a copy of the stage input in parallel routing
    std::vector<float> dryDelay[2];
    std::vector<float> safeDelay[2];
    int delayMask = 0;
    int writePos = 0;

    float attackCoef = 0.01f;
    float releaseCoef = 0.001f;
    float averageCoef = 0.0001f;
    float autoGainCoef = 0.0001f;
    float smoothCoef = 0.001f;

    float levelEnvelope = 0.0f;
    float averageLevelDb = -50.0f;
    float dynamicDb = 0.0f;
    float autoGainSmoothedDb = 0.0f;
    float autoGainTargetDb = 0.0f;
    EngineSettings autoGainEstimated; // what autoGainTargetDb was estimated from, where valid
    bool autoGainEstimateValid = false;
    float inputGainSmoothed = 1.0f;
    float outputGainSmoothed = 1.0f;
    float mixSmoothed = 1.0f;
    float vocalSafeSmoothed = 1.0f;
    float peakIn = 0.0f;
    float peakOut = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DistortionEngine)
};
