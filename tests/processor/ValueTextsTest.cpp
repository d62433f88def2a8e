/*
 * Checks the conversions between parameter values and the texts a user reads or types. The format
 * functions are compared with tables of value and text pairs, valueFromText is run the other way
 * over written, typed and unusable texts, and readNumber is held against JUCE's own number reader.
 * Expected texts are written with a plain '-' and pass through expected(), so the tables stay
 * readable while the formatted output carries U+2212.
 */
#include "ValueTextCheck.h"
#include "processor/ValueTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using zavtest::expectTexts;
using Case = zavtest::TextCase;

namespace
{
    juce::String expected (const char* text)
    {
        return zavtest::expectedText (text);
    }
} // namespace

TEST (ValueTexts, FrequencySwitchesUnitAndDecimals)
{
    // The unit follows the raw value, not the rounded text: 999.5 is still below 1000, so it
    // rounds to "1000 Hz" rather than turning into "1.00 kHz". The decimals drop from two to one
    // at 10000.
    expectTexts (formatFrequency,
                 {
                     { 20.0f, "20 Hz" },
                     { 80.0f, "80 Hz" },
                     { 999.0f, "999 Hz" },
                     { 999.5f, "1000 Hz" },
                     { 1000.0f, "1.00 kHz" },
                     { 1234.0f, "1.23 kHz" },
                     { 6000.0f, "6.00 kHz" },
                     { 9990.0f, "9.99 kHz" },
                     { 10000.0f, "10.0 kHz" },
                     { 12340.0f, "12.3 kHz" },
                     { 20000.0f, "20.0 kHz" },
                 });
}

TEST (ValueTexts, DecibelsNeverShowSignedZero)
{
    expectTexts (formatDecibels, zavtest::decibelTexts);
}

TEST (ValueTexts, NegativeTextsUseTheMinusSignNotAHyphen)
{
    const auto text = formatDecibels (-6.0f).toStdString();
    // These three bytes are U+2212 in UTF-8. None of them equals the ASCII hyphen, so the byte
    // search for '-' below cannot match inside the sign.
    const std::string minusSign = "\xe2\x88\x92";
    EXPECT_EQ (text, minusSign + "6.0 dB");
    EXPECT_EQ (text.find ('-'), std::string::npos);
}

// The second argument is the length limit; "100 %" has five characters and must come back whole
// although the limit is 2.
TEST (ValueTexts, ParameterTextsIgnoreTheMaximumLength)
{
    EXPECT_EQ (percentText (100.0f, 2), "100 %");
    EXPECT_EQ (toneText (-10.0f, 1), expected ("-10"));
    EXPECT_EQ (frequencyText (12340.0f, 3), "12.3 kHz");
    EXPECT_EQ (decibelText (-24.0f, 2), expected ("-24.0 dB"));
}

TEST (ValueTexts, TextToValueReadsTheWrittenTextsAndWhatUsersType)
{
    const struct
    {
        const char* text; // '-' stands for U+2212 unless the case says hyphen
        bool hyphen;
        float value;
    } cases[] = {
        { "1.23 kHz", false, 1230.0f },
        { "4.56 kHz", false, 4560.0f },
        { "12.3 kHz", false, 12300.0f },
        { "80 Hz", false, 80.0f },
        { "-6.0 dB", false, -6.0f },
        { "+3.2 dB", false, 3.2f },
        { "0.0 dB", false, 0.0f },
        { "-42", false, -42.0f },
        { "+42", false, 42.0f },
        { "35 %", false, 35.0f },
        { "-6.0 dB", true, -6.0f },
        { "-42", true, -42.0f },
        { "1.23kHz", false, 1230.0f },
        { "2 KHZ", false, 2000.0f },
        { "250hz", false, 250.0f },
        { "-6db", false, -6.0f },
        { "35%", false, 35.0f },
        { "35", false, 35.0f },
        { "  -6.5 dB \t", false, -6.5f },
        { " 1500 ", false, 1500.0f },
        { "", false, 0.0f },
        { "dB", false, 0.0f },
        { "loud", false, 0.0f },
        { "nan", false, 0.0f },
        { "inf dB", false, std::numeric_limits<float>::max() },
        { "-1e39 %", true, -std::numeric_limits<float>::max() },
        { "1e2147483648 Hz", false, std::numeric_limits<float>::max() },
    };

    for (const auto& c : cases)
    {
        // Hyphen cases skip expected() so that the ASCII '-' itself reaches the parser.
        const auto text = c.hyphen ? juce::String (c.text) : expected (c.text);
        // Scaling kHz by 1000 in floating point may miss the literal by a rounding step, so this
        // compares within a few ULPs.
        EXPECT_FLOAT_EQ (valueFromText (text), c.value) << text;
    }
}

TEST (ValueTexts, NumbersReadAsJuceReadsThemUpToTheIntRangeOfTheExponent)
{
    constexpr auto inf = std::numeric_limits<double>::infinity();

    // JUCE's reader wraps these exponents around: 0 for the first ones, 1 for 2^32.
    const struct
    {
        const char* text;
        double value;
    } beyond[] = {
        { "1e2147483648", inf },
        { "-1e2147483648", -inf },
        { "1E+2147483648", inf },
        { "2.5e4294967296", inf },
        { "  7e99999999999999999999xyz", inf },
        { "1e1000000000", inf },
        { "1e-2147483648", 0.0 },
        { "-1e-4294967297", -0.0 },
        { "123456789012345678901234567890e2147483648", inf },
    };

    for (const auto& c : beyond)
    {
        EXPECT_EQ (readNumber (c.text), c.value) << c.text;
        // -0.0 == 0.0 holds, so the comparison above would let a lost sign pass; "-1e-4294967297"
        // needs signbit to be told from 0.0.
        EXPECT_EQ (std::signbit (readNumber (c.text)), std::signbit (c.value)) << c.text;
    }

    // Everything else reads exactly as JUCE reads it, whatever follows the number.
    for (const auto* text : { "", "x", "  12.5xyz", "-0.25", "+3", "1e999999999", "1e-999999999", "1e0000000000005", "1.5e308",
                              "1e309", ".5", "5.", "1.2.3e4", "e2147483648", "-.e5", "-inf", "0x10", "1e", "1e+", "3e-2 dB" })
        EXPECT_EQ (readNumber (text), juce::String (text).getDoubleValue()) << text;
}
