#pragma once

#include "EngineSettings.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>

/** The whole signal path: input gain, vocal-safe split, dynamic drive, two oversampled
    distortion stages, auto gain, cut filters, dry/wet mix and output gain. */
class DistortionEngine
{
public:
    DistortionEngine();
    ~DistortionEngine();

    /** Set-up thread, never while process runs: allocates and resets everything. */
    void prepare (double newSampleRate, int newNumChannels, int newMaxBlock);

    /** Audio thread: processes channels[c][start .. start + numSamples) in place.
        numSamples <= maxBlock, 1 or 2 channels; allocates nothing, takes no lock. */
    void process (float* const* channels, int numChannelsToProcess, int start, int numSamples);

    /** The static transfer curve of a distortion type; pure, callable from any thread. */
    static float waveshape (int type, float x, float gain, float amount);

    // Meter values shared with the editor.
    std::atomic<float> heldInputPeak { 0.0f };
    std::atomic<float> heldOutputPeak { 0.0f };
    std::atomic<float> dynamicGainDb { 0.0f };
    std::atomic<float> autoGainDb { 0.0f };

    EngineSettings settings;
    double sampleRate = 48000.0;
    int numChannels = 2;
    int maxBlock = 512;
    int latencySamples = 0;

    float dynamicDb = 0.0f;
    float autoGainSmoothedDb = 0.0f;
    float peakIn = 0.0f;
    float peakOut = 0.0f;

private:
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DistortionEngine)
};
