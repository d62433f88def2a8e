#pragma once

#include "DistortionEngine.h"
#include "EngineSettings.h"
#include "ParameterLayout.h"
#include "PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The effect's audio processor: buses, parameter tree, engine and meter hand-over. */
class VornProcessor : public juce::AudioProcessor
{
public:
    VornProcessor();
    ~VornProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    /** Audio thread: allocates nothing, takes no lock. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** The current parameter values in engine units; reads only atomics, safe on any thread. */
    EngineSettings readSettings() const;

    // Static because the constructor calls it while building apvts, before the object is complete.
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Members are initialised in the order declared here: presets takes a reference to apvts and
    // raw looks its pointers up in it, so apvts must stay ahead of both.
    juce::AudioProcessorValueTreeState apvts;
    PresetManager presets;
    DistortionEngine engine;

private:
    // Typed references for the per-block snapshot, looked up once.
    ParameterReferences parameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornProcessor)
};
