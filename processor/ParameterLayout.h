#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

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

/** The parameter IDs in host order: stage A, stage B, then the global ones. */
inline constexpr std::array<const char*, 21> parameterIDs {
    ParameterIDs::stageA.on, ParameterIDs::stageA.type, ParameterIDs::stageA.drive,
    ParameterIDs::stageA.shape, ParameterIDs::stageA.tone, ParameterIDs::stageA.mix,
    ParameterIDs::stageB.on, ParameterIDs::stageB.type, ParameterIDs::stageB.drive,
    ParameterIDs::stageB.shape, ParameterIDs::stageB.tone, ParameterIDs::stageB.mix,
    ParameterIDs::routing, ParameterIDs::vocalSafe, ParameterIDs::autoGain, ParameterIDs::input,
    ParameterIDs::dynamic, ParameterIDs::lowCut, ParameterIDs::highCut, ParameterIDs::mix, ParameterIDs::output
};

inline constexpr int numParameters = (int) parameterIDs.size();
