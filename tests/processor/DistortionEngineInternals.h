/*
 * Wraps an engine reference in short accessors, so a test can build one as a temporary, read one
 * value and drop it; the references returned point into the engine, not into the wrapper.
 */
#pragma once

#include "processor/DistortionEngine.h"

/** The tests' one view of the engine's private state: buffer sizes, block peaks, smoothed and
    estimated gains. */
struct DistortionEngineInternals
{
    explicit DistortionEngineInternals (DistortionEngine& e)
        : engine (e)
    {}

    const juce::AudioBuffer<float>& wetBuffer() const { return engine.wetBuffer; }
    const juce::AudioBuffer<float>& safeBuffer() const { return engine.safeBuffer; }
    const std::vector<float>& dynamicGain() const { return engine.dynamicGain; }
    const std::vector<float>& dryDelay (int channel) const { return engine.dryDelay[channel]; }
    const std::vector<float>& safeDelay (int channel) const { return engine.safeDelay[channel]; }
    int delayMask() const { return engine.delayMask; }
    float peakIn() const { return engine.peakIn; }
    float peakOut() const { return engine.peakOut; }
    float dynamicDb() const { return engine.dynamicDb; }
    float averageLevelDb() const { return engine.averageLevelDb; }
    float vocalSafeSmoothed() const { return engine.vocalSafeSmoothed; }
    float autoGainSmoothedDb() const { return engine.autoGainSmoothedDb; }
    /* Writable through the returned reference, unlike the const accessors above, so a test can
       plant a target. */
    float& autoGainTargetDb() { return engine.autoGainTargetDb; }
    void forgetAutoGainEstimate() { engine.autoGainEstimateValid = false; }

    /* Not owned: the engine has to outlive this object and every reference taken from it. */
    DistortionEngine& engine;
};
