#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** One value a factory preset sets, in the parameter's own units. */
struct ParameterValue
{
    juce::String parameterID;
    float value = 0.0f;
};

/** A named list of values, applied in list order. */
struct FactoryPreset
{
    juce::String name;
    std::vector<ParameterValue> values;
};

/** The processor's preset store: factory presets, user preset files and the current preset name.

    Runs on the message thread and on host threads, never on the audio thread. Parameters change
    only through their own thread-safe setters; the current name is guarded by nameLock. */
class PresetManager
{
public:
    PresetManager (juce::AudioProcessorValueTreeState& parameterTree, std::vector<FactoryPreset> presets);

    /** True for the parameters presets never reset, store or load (letter case matters). */
    bool isExcluded (const juce::String& parameterID) const;

    /** Snaps a plain value to the parameter's range and sets it as one complete host gesture. */
    static void setParameterValue (juce::RangedAudioParameter& parameter, float plainValue);

    /** Resets every parameter but the excluded ones, then applies the preset; out of range does nothing. */
    void loadFactoryPreset (int index);

    /** Documents/NIMBARA/ZAV-VORN/Presets, created when missing. An empty File when there is no
        Documents folder; then nothing is created. */
    static juce::File getPresetsFolder();

    /** The ".zavp" files of the presets folder that are regular files, sorted by full path
        ignoring letter case; of files whose names differ only in the extension's letter case,
        only the first. */
    static juce::Array<juce::File> getUserPresetFiles();

    /** Applies a user preset file; false, changing nothing, when it is not one (also when it
        is no regular file, such as a pipe). */
    bool loadPresetFile (const juce::File& file);

    /** Writes the current values (all but the excluded parameters) as a user preset file.
        A preset file listed under the same name, with the extension in any letter case, is
        the one replaced. The text goes to a hidden temporary file beside the target, which
        then replaces the target, so a failed write leaves any existing file intact. Never
        writes at the file-system root. The current preset name is left to the caller. */
    bool writePresetFile (const juce::File& requested) const;

    /** Steps over the factory presets, then the user files, wrapping both ways. */
    void stepPreset (int delta);

    /** Index of the current name in factory presets then userFiles, or -1. */
    int getCurrentPresetIndex (const juce::Array<juce::File>& userFiles) const;

    juce::String getCurrentPresetName() const;
    void setCurrentPresetName (const juce::String& newName);

    juce::StringArray excludedIDs;
    juce::AudioProcessorValueTreeState& apvts;
    const std::vector<FactoryPreset> factoryPresets;

private:
    juce::String currentPresetName { "Default" };
    juce::CriticalSection nameLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
