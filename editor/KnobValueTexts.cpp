#include "KnobValueTexts.h"

#include "processor/StageArithmetic.h"
#include "processor/ValueTexts.h"

// The knob and host texts of percentages, tones and gains are the same, so the editor reuses the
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
    const float db = stagearithmetic::driveDbOfPercent (drivePercent);
    return "+" + juce::String ((double) db, 1) + " dB";
}

juce::String formatGainDb (float db)
{
    return formatDecibels (db);
}
