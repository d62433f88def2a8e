#pragma once

#include <juce_core/juce_core.h>

// Texts under the editor's knobs. The processor's own value texts live in processor/ValueTexts.h.

/** Rounded percent: "35 %". */
juce::String formatPercent (float value);

/** Rounded signed integer without unit: "+10", "0", "−10". */
juce::String formatSignedInt (float value);

/** A stage's drive gain from its drive percent: "+12.6 dB" at 35 %. */
juce::String formatDriveDb (float drivePercent);

/** A gain in dB for the status line: the host's text, formatDecibels. */
juce::String formatGainDb (float db);
