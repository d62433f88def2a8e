/*
 * Turns parameter values into display texts and reads such texts back. Writing rounds and uses the
 * minus sign U+2212; valueFromText turns that sign into an ASCII hyphen, then passes the text
 * through readNumber, the unit's scale and toParameterValue, so the result is a finite float.
 */
#include "ValueTexts.h"

#include <cmath>
#include <cstring>
#include <limits>

const juce::String& minusSign()
{
    static const juce::String sign = juce::String::fromUTF8 ("\xe2\x88\x92");
    return sign;
}

juce::String formatFrequency (float hz)
{
    if (hz >= 10000.0f)
        return juce::String ((double) (hz / 1000.0f), 1) + " kHz";

    if (hz >= 1000.0f)
        return juce::String ((double) (hz / 1000.0f), 2) + " kHz";

    return juce::String (juce::roundToInt (hz)) + " Hz";
}

juce::String formatDecibels (float db)
{
    // Keeps -0.04 from showing as a signed zero: it would round to 0.0 yet still take the minus.
    if (std::abs (db) < 0.05f)
        db = 0.0f;

    const auto magnitude = juce::String ((double) std::abs (db), 1);
    const auto sign = db < 0.0f ? minusSign() : (db > 0.0f ? juce::String ("+") : juce::String());
    return sign + magnitude + " dB";
}

double readNumber (const juce::String& text)
{
    // The same steps as JUCE's reader, up to the exponent's digits.
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '-' || *p == '+')
        ++p;

    for (bool point = false; p.isDigit() || (*p == '.' && ! point); ++p)
        point = point || *p == '.';

    if (*p != 'e' && *p != 'E')
        return text.getDoubleValue();

    ++p;

    if (*p == '-' || *p == '+')
        ++p;

    // Leading zeros do not count towards the length: 1e0000000000005 has one digit and is read as
    // it stands.
    while (*p == '0')
        ++p;

    const auto digits = p;
    int numDigits = 0;

    for (; p.isDigit(); ++p)
        ++numDigits;

    // Nine digits never overflow. An exponent of 999999999 is as far beyond the double range as a
    // longer one: only a number with about a billion digits of its own could bring it back.
    if (numDigits <= 9)
        return text.getDoubleValue();

    // The mantissa and the exponent's sign are kept, so 1e-99999999999 is read as 1e-999999999,
    // which gives 0.
    return (juce::String (text.getCharPointer(), digits) + "999999999").getDoubleValue();
}

float toParameterValue (double value)
{
    if (std::isnan (value))
        return 0.0f;

    // Clamped while still a double, as converting a value beyond the float range is undefined;
    // infinities end here too.
    constexpr auto largest = (double) std::numeric_limits<float>::max();
    return (float) juce::jlimit (-largest, largest, value);
}

juce::String percentText (float value, int)
{
    return juce::String (juce::roundToInt (value)) + " %";
}

juce::String toneText (float value, int)
{
    // From -0.5 to 0.5 the text is a plain 0, without a sign.
    if (value > 0.5f)
        return "+" + juce::String (juce::roundToInt (value));

    if (value < -0.5f)
        return minusSign() + juce::String (juce::roundToInt (-value));

    return "0";
}

juce::String frequencyText (float value, int)
{
    return formatFrequency (value);
}

juce::String decibelText (float value, int)
{
    return formatDecibels (value);
}

float valueFromText (const juce::String& text)
{
    struct Unit
    {
        const char* name;
        double scale;
    };

    // "kHz" before "Hz", which it ends with.
    static constexpr Unit units[] { { "kHz", 1000.0 }, { "Hz", 1.0 }, { "dB", 1.0 }, { "%", 1.0 } };

    auto number = text.trim().replace (minusSign(), "-");
    auto scale = 1.0;

    for (const auto& unit : units)
    {
        if (number.endsWithIgnoreCase (unit.name))
        {
            // "1.23 kHz" leaves 1.23 with scale 1000, so 1230; matching "Hz" first would give
            // 1.23.
            number = number.dropLastCharacters ((int) std::strlen (unit.name));
            scale = unit.scale;
            break;
        }
    }

    return toParameterValue (readNumber (number) * scale);
}
