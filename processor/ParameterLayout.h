#pragma once

#include "ValueTexts.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

/** The distortion type of a stage; the value of the "a_type" and "b_type" choices. */
enum class DistortionType : int
{
    tube = 0,
    tape,
    transistor,
    fuzz,
    rectify,
    fold,
    crush,
    radio
};

inline constexpr int numDistortionTypes = 8;

/** Names of the distortion types, indexed by DistortionType. */
inline constexpr std::array<const char*, numDistortionTypes> typeNames { "TUBE", "TAPE", "TRANSISTOR", "FUZZ",
                                                                         "RECTIFY", "FOLD", "CRUSH", "RADIO" };

/** The entries of the "routing" choice: index 1 runs the stages side by side. */
inline constexpr std::array<const char*, 2> routingNames { "SERIAL", "PARALLEL" };

/** The IDs of one stage's parameters. */
struct StageParameterIDs
{
    const char* on;
    const char* type;
    const char* drive;
    const char* shape;
    const char* tone;
    const char* mix;
};

/** Every parameter ID, one named constant each: the only place the IDs are written. */
namespace ParameterIDs
{
    inline constexpr StageParameterIDs stageA { "a_on", "a_type", "a_drive", "a_shape", "a_tone", "a_mix" };
    inline constexpr StageParameterIDs stageB { "b_on", "b_type", "b_drive", "b_shape", "b_tone", "b_mix" };
    inline constexpr const char* routing = "routing";
    inline constexpr const char* vocalSafe = "vocalsafe";
    inline constexpr const char* autoGain = "autogain";
    inline constexpr const char* input = "input";
    inline constexpr const char* dynamic = "dynamic";
    inline constexpr const char* lowCut = "lowcut";
    inline constexpr const char* highCut = "highcut";
    inline constexpr const char* mix = "mix";
    inline constexpr const char* output = "output";
} // namespace ParameterIDs

/** A continuous parameter's unit: the text hosts show for a plain value, and the factor that
    turns the plain value into the engine's (a percentage into a fraction; dB and Hz unchanged). */
struct ParameterUnit
{
    juce::String (*text) (float value, int maximumStringLength);
    float toEngine;
};

/** A continuous parameter's range; a skewed one puts skewCentre at the middle of its travel. */
struct ParameterRange
{
    float start, end, interval;
    float skewCentre = 0.0f; // 0 for a linear range
};

/** What presets do with a parameter. */
enum class PresetUse
{
    everyPreset,        // every factory preset sets it; user presets store it
    userPresets,        // user presets store it; a factory preset resets it to its default
    factoryPresetsLast, // a gain: a factory preset sets it after the others; user presets and the reset leave it alone
};

/** One host parameter: everything the layout, the presets and the settings snapshot know of it. */
struct ParameterEntry
{
    enum class Kind
    {
        toggle,
        choice,
        continuous
    };

    Kind kind;
    const char* id;
    const char* name;
    float defaultValue; // plain: 0 or 1 for a switch, the index for a choice
    PresetUse presets;
    const char* const* choices = nullptr;
    int numChoices = 0;
    ParameterRange range {};
    ParameterUnit unit {};
};

namespace ParameterEntries
{
    constexpr ParameterEntry toggle (const char* id, const char* name, bool on, PresetUse presets = PresetUse::everyPreset)
    {
        return { ParameterEntry::Kind::toggle, id, name, on ? 1.0f : 0.0f, presets };
    }

    template <size_t numChoices>
    constexpr ParameterEntry choice (const char* id, const char* name, const std::array<const char*, numChoices>& choices, int index)
    {
        return { ParameterEntry::Kind::choice, id, name, (float) index, PresetUse::everyPreset, choices.data(), (int) numChoices };
    }

    constexpr ParameterEntry continuous (const char* id, const char* name, ParameterRange range, float defaultValue, ParameterUnit unit,
                                         PresetUse presets = PresetUse::everyPreset)
    {
        return { ParameterEntry::Kind::continuous, id, name, defaultValue, presets, nullptr, 0, range, unit };
    }

    inline constexpr ParameterRange percentRange { 0.0f, 100.0f, 0.1f };
    inline constexpr ParameterRange toneRange { -100.0f, 100.0f, 0.1f };
    inline constexpr ParameterRange gainRange { -24.0f, 24.0f, 0.1f };

    inline constexpr ParameterUnit percent { percentText, 0.01f };
    inline constexpr ParameterUnit tone { toneText, 0.01f };
    inline constexpr ParameterUnit decibels { decibelText, 1.0f };
    inline constexpr ParameterUnit hertz { frequencyText, 1.0f };
} // namespace ParameterEntries

/** Every parameter in host order: stage A, stage B, then the global ones. The layout, the ID
    list, the preset columns and the snapshot's unit conversions all come from here. */
inline constexpr auto parameterList = [] {
    using namespace ParameterEntries;
    using namespace ParameterIDs;

    // clang-format off
    return std::array {
        toggle     (stageA.on,    "Stage A",    true),
        choice     (stageA.type,  "Type A",     typeNames, (int) DistortionType::tube),
        continuous (stageA.drive, "Drive A",    percentRange, 35.0f, percent),
        continuous (stageA.shape, "Shape A",    percentRange, 30.0f, percent),
        continuous (stageA.tone,  "Tone A",     toneRange, 0.0f, tone),
        continuous (stageA.mix,   "Mix A",      percentRange, 100.0f, percent),
        toggle     (stageB.on,    "Stage B",    false),
        choice     (stageB.type,  "Type B",     typeNames, (int) DistortionType::tape),
        continuous (stageB.drive, "Drive B",    percentRange, 30.0f, percent),
        continuous (stageB.shape, "Shape B",    percentRange, 40.0f, percent),
        continuous (stageB.tone,  "Tone B",     toneRange, 0.0f, tone),
        continuous (stageB.mix,   "Mix B",      percentRange, 100.0f, percent),
        choice     (routing,      "Routing",    routingNames, 0),
        toggle     (vocalSafe,    "Vocal Safe", true, PresetUse::userPresets),
        toggle     (autoGain,     "Auto Gain",  true, PresetUse::userPresets),
        continuous (input,        "Input",      gainRange, 0.0f, decibels, PresetUse::factoryPresetsLast),
        continuous (dynamic,      "Dynamic",    percentRange, 30.0f, percent),
        continuous (lowCut,       "Low Cut",    { 20.0f, 2000.0f, 1.0f, 200.0f }, 80.0f, hertz),
        continuous (highCut,      "High Cut",   { 1000.0f, 20000.0f, 10.0f, 6000.0f }, 20000.0f, hertz),
        continuous (mix,          "Mix",        percentRange, 100.0f, percent),
        continuous (output,       "Output",     gainRange, 0.0f, decibels, PresetUse::factoryPresetsLast),
    };
    // clang-format on
}();

inline constexpr int numParameters = (int) parameterList.size();

/** The parameter IDs in host order. */
inline constexpr auto parameterIDs = [] {
    std::array<const char*, parameterList.size()> ids {};

    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = parameterList[i].id;

    return ids;
}();

/** Typed references to the parameters' values in a tree built from parameterList: the plain
    values that getRawParameterValue gives and the editor reads too, resolved once by ID. Each
    read is one atomic load, converted as the parameter's kind and unit say: no lock, no
    allocation, safe on any thread. */
struct ParameterReferences
{
    struct Toggle
    {
        const std::atomic<float>& value;
        bool isOn() const noexcept { return value.load() > 0.5f; }
    };

    struct Choice
    {
        const std::atomic<float>& value;
        int index() const noexcept { return juce::roundToInt (value.load()); }
    };

    struct Continuous
    {
        const std::atomic<float>& value;
        float toEngine; // the unit's factor
        float engineValue() const noexcept { return value.load() * toEngine; }
    };

    struct Stage
    {
        Toggle on;
        Choice type;
        Continuous drive, shape, tone, mix;
    };

    explicit ParameterReferences (const juce::AudioProcessorValueTreeState& tree);

    Stage stageA, stageB;
    Choice routing;
    Toggle vocalSafe, autoGain;
    Continuous input, dynamic, lowCut, highCut, mix, output;
};
