#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace zav
{
    /** Binds a kit control to the tree's parameter `parameterID` with no undo manager:
        `onValue` gets the parameter's value in its own units (0 or 1, a choice index) at once and
        after every change, on the message thread. Null, and an assertion, when the ID names no
        parameter of the tree. */
    std::unique_ptr<juce::ParameterAttachment> attachToParameter (juce::AudioProcessorValueTreeState& state,
                                                                  const juce::String& parameterID,
                                                                  std::function<void (float)> onValue);
} // namespace zav
