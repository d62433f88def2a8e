/*
 * Connects the host's callbacks to the engine. The constructor and prepareToPlay set the engine up
 * and report its latency. Each processBlock call then zeroes non-finite input, fills or clears the
 * channels that have no input, hands the current parameter values to the engine and processes the
 * buffer in place; the meters are published last, after the audio is done.
 */
#include "VornProcessor.h"
#include "FactoryPresets.h"

#include <cmath>

namespace
{
    /** NaN and infinities become 0; one pass without branches, so the compiler vectorises it. */
    void zeroNonFiniteSamples (float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = std::isfinite (samples[i]) ? samples[i] : 0.0f;
    }

    // Engine set-up before the host prepares the processor.
    constexpr double initialSampleRate = 48000.0;
    constexpr int initialChannels = 2;
    constexpr int initialBlockSize = 512;
    constexpr int minBlockSize = 64;
    constexpr int maxBlockSize = 2048;
} // namespace

VornProcessor::VornProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , apvts (*this, nullptr, "ZAVVORN", createParameterLayout())
    , presets (apvts, createFactoryPresets())
    , parameters (apvts)
{
    for (const auto& entry : parameterList)
        if (entry.presets == PresetUse::factoryPresetsLast)
            presets.excludedIDs.add (entry.id);

    // Gives the engine a working set-up and the host a latency figure before prepareToPlay, which
    // replaces both.
    engine.prepare (initialSampleRate, initialChannels, initialBlockSize);
    setLatencySamples (engine.getLatencySamples());
}

VornProcessor::~VornProcessor() = default;

const juce::String VornProcessor::getName() const
{
    return "ZAV-VORN";
}

void VornProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.settings = readSettings();

    // A host maximum of 16 prepares 64, one of 4096 prepares 2048. processBlock passes on the
    // buffer's full length, which can therefore exceed the prepared size.
    const int block = juce::jlimit (minBlockSize, maxBlockSize, maximumExpectedSamplesPerBlock);
    const int channels = juce::jmax (1, getMainBusNumOutputChannels());

    engine.prepare (sampleRate, channels, block);
    setLatencySamples (engine.getLatencySamples());
}

void VornProcessor::releaseResources()
{
}

void VornProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();
    const int ins = getTotalNumInputChannels();
    const int outs = getTotalNumOutputChannels();
    const int bufferChannels = buffer.getNumChannels();

    // Returns before settings and meters are touched, so an empty buffer leaves the engine as it
    // was.
    if (n <= 0 || outs <= 0 || bufferChannels <= 0)
        return;

    // A single non-finite sample would stay in the filters, the oversampler and the envelopes
    // until the next prepare; it enters as silence instead, on the dry path too.
    for (int channel = 0; channel < juce::jmin (ins, bufferChannels); ++channel)
        zeroNonFiniteSamples (buffer.getWritePointer (channel), n);

    int first = ins;

    // Mono in, stereo out: the right channel gets the left's samples, already free of non-finite
    // values, and first = 2 keeps the loop below from clearing them.
    if (ins == 1 && outs == 2 && bufferChannels >= 2)
    {
        buffer.copyFrom (1, 0, buffer, 0, 0, n);
        first = 2;
    }

    // Channels without an input may arrive holding leftover data, which would otherwise reach the
    // output.
    for (int channel = first; channel < bufferChannels; ++channel)
        buffer.clear (channel, 0, n);

    engine.settings = readSettings();

    // The smallest count wins: an engine prepared for one channel processes one, even in a stereo
    // buffer.
    const int numChannels = juce::jmin (2, outs, engine.getNumChannels(), bufferChannels);
    auto* const* channels = buffer.getArrayOfWritePointers();

    engine.process (channels, numChannels, 0, n);
    engine.publishMeters();
}

double VornProcessor::getTailLengthSeconds() const
{
    return 0.05;
}

bool VornProcessor::acceptsMidi() const
{
    return false;
}

bool VornProcessor::producesMidi() const
{
    return false;
}

// createEditor is defined with the editor (editor/VornEditor.cpp): the processor knows nothing
// of the interface.

bool VornProcessor::hasEditor() const
{
    return true;
}

bool VornProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    // Mono to mono, stereo to stereo and mono to stereo pass; stereo to mono is refused, as
    // processBlock has no downmix.
    return in == out || (in == juce::AudioChannelSet::mono() && out == juce::AudioChannelSet::stereo());
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The caller owns the new processor and deletes it.
    return new VornProcessor();
}
