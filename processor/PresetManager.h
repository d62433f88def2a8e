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
        is no regular file, such as a pipe, or larger than maxPresetFileBytes). */
    bool loadPresetFile (const juce::File& file);

    /** A preset file is about 1 KB; a larger file than this is refused before it is read, so
        that no file can hold the message thread up for long. */
    static constexpr juce::int64 maxPresetFileBytes = juce::int64 { 1024 } * 1024;

    /** The name a preset typed as `typed` is saved under, or an empty name when there is none:
        trimmed; without the characters no file name may hold and shortened to 128 characters
        (juce::File::createLegalFileName); without leading dots, which would make a hidden file
        (and the white space they leave at the start); and shortened at a character boundary
        so that the file and the temporary file it is written to both fit in the file
        system's 255 bytes of a name. */
    static juce::String legalPresetName (const juce::String& typed);

    /** Writes the current values (all but the excluded parameters) as a user preset file.
        A preset file listed under the same name, with the extension in any letter case, is
        the one replaced. The text goes to a hidden temporary file beside the target, which
        then replaces the target, so a failed write leaves any existing file intact. Never
        writes at the file-system root. The current preset name is left to the caller. */
    bool writePresetFile (const juce::File& requested) const;

    /** Steps over the factory presets, then the user files, wrapping both ways, from the current
        preset's index. Files that fail to load are passed over, once round at most. */
    void stepPreset (int delta);

    /** Index of the current preset in factory presets then userFiles, or -1: the place of the
        preset last loaded while it is the current one (its file still listed), otherwise the
        first factory preset, then the first file, of the current name. */
    int getCurrentPresetIndex (const juce::Array<juce::File>& userFiles) const;

    juce::String getCurrentPresetName() const;

    /** Sets the name of a preset not loaded here (saved, or restored with the state): its place
        is then found by name. */
    void setCurrentPresetName (const juce::String& newName);

    juce::StringArray excludedIDs;
    juce::AudioProcessorValueTreeState& apvts;
    const std::vector<FactoryPreset> factoryPresets;

private:
    void setLoadedPreset (const juce::String& name, int factoryIndex, const juce::File& userFile);

    // Guarded by nameLock: the current name and, when it is that of the preset last loaded,
    // where that preset came from (a factory index or a user file; -1 and no file otherwise).
    juce::String currentPresetName { "Default" };
    int loadedFactoryIndex = -1;
    juce::File loadedUserFile;
    juce::CriticalSection nameLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
