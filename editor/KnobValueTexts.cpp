#include "KnobValueTexts.h"

#include "processor/EngineSettings.h"
#include "processor/ValueTexts.h"

#include <cmath>

// The knob and host texts of percentages and tones are the same, so the knobs reuse the
// processor's functions.
juce::String formatPercent (float value)
{
    return percentText (value, 0);
}

juce::String formatSignedInt (float value)
{
    return toneText (value, 0);
}

juce::String formatDriveDb (float drivePercent)
{
    const float db = (drivePercent * driveSpanDb) * 0.01f;
    return "+" + juce::String ((double) db, 1) + " dB";
}

juce::String formatGainDb (float db)
{
    if (std::abs (db) < 0.05f)
        return "0.0 dB";

    return (db > 0.0f ? juce::String ("+") : minusSign()) + juce::String ((double) std::abs (db), 1) + " dB";
}
