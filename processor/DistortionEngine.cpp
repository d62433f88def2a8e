#include "DistortionEngine.h"

DistortionEngine::DistortionEngine() = default;
DistortionEngine::~DistortionEngine() = default;

void DistortionEngine::prepare (double newSampleRate, int newNumChannels, int newMaxBlock)
{
    sampleRate = newSampleRate;
    numChannels = juce::jlimit (1, 2, newNumChannels);
    maxBlock = juce::jmax (newMaxBlock, 16);

    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (2, 2, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, false, true);
    oversampler->initProcessing ((size_t) maxBlock);
    latencySamples = juce::roundToInt (oversampler->getLatencyInSamples());
}

void DistortionEngine::process (float* const*, int, int, int)
{
}

float DistortionEngine::waveshape (int, float x, float, float)
{
    return x;
}
