#pragma once

#include <juce_core/juce_core.h>

/** The minus sign U+2212 that every negative value text carries. */
const juce::String& minusSign();

/** "80 Hz" below 1 kHz, "1.23 kHz" below 10 kHz, "12.3 kHz" above. */
juce::String formatFrequency (float hz);

/** Signed gain with one decimal: "+3.2 dB", "0.0 dB", "−6.0 dB". */
juce::String formatDecibels (float db);

/** The leading number of a text, read as juce::String::getDoubleValue reads it (white space
    skipped, 0 when there is none), except for an exponent beyond the int range: JUCE adds its
    digits up in an int, which wraps around ("1e2147483648" would read as 0). Such an exponent
    reads as what it stands for, beyond the double range: infinity, or 0 when negative. */
double readNumber (const juce::String& text);

/** A number read from a text, as a parameter takes it: NaN reads 0, as a text without a number
    does; infinities and values beyond the float range become the largest float of their sign,
    which the parameter's range then clamps to its end like any other out-of-range value. */
float toParameterValue (double value);

// Value-to-text functions of the continuous parameters; the maximum length is ignored.
juce::String percentText (float value, int maximumStringLength);
juce::String toneText (float value, int maximumStringLength);
juce::String frequencyText (float value, int maximumStringLength);
juce::String decibelText (float value, int maximumStringLength);

/** The text-to-value function of the continuous parameters: reads every text the functions
    above write, so a host that turns a shown text back into a value gets that value. The unit
    ("Hz", "kHz", "dB", "%", in any letter case) may be left out; "−" and "-" both mean minus;
    white space around is ignored. A text without a number reads 0. */
float valueFromText (const juce::String& text);
