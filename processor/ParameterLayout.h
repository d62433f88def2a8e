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

/** The parameter IDs in host order. Index 0..5 is stage A, 6..11 stage B. */
inline constexpr std::array<const char*, 21> parameterIDs {
    "a_on", "a_type", "a_drive", "a_shape", "a_tone", "a_mix",
    "b_on", "b_type", "b_drive", "b_shape", "b_tone", "b_mix",
    "routing", "vocalsafe", "autogain", "input", "dynamic", "lowcut", "highcut", "mix", "output"
};

inline constexpr int numParameters = (int) parameterIDs.size();
inline constexpr int stageAFirstParameter = 0;
inline constexpr int stageBFirstParameter = 6;
inline constexpr int firstGlobalParameter = 12;
