/*
 * Pins down what a host sees of the parameters: their order, identity, ranges, defaults,
 * normalised positions and texts. The first test walks the processor's list against one table,
 * while the others look parameters up by id through the fixture. Values pass through two scales,
 * plain units and the host's 0 to 1, and the tests convert between them with each parameter's own
 * range. Text is checked in both directions, from value to text and back.
 */
#include "ProcessorFixture.h"

namespace
{
    // Turns each ASCII hyphen into the Unicode minus sign U+2212, which the displayed negative
    // values use. The three bytes are its UTF-8 form and have to go through fromUTF8, since they
    // are not ASCII.
    juce::String minus (const char* text)
    {
        return juce::String (text).replace ("-", juce::String::fromUTF8 ("\xe2\x88\x92"));
    }

    // One expected parameter. Numbers are in plain units, not normalised, and defaultText is what
    // the parameter shows before anything has changed it.
    struct ParameterRow
    {
        const char* id;
        const char* name;
        float start, end, interval, defaultValue;
        const char* defaultText;
    };

    // Host order, with switches and choices given by their index range.
    const ParameterRow parameterTable[] {
        { "a_on", "Stage A", 0, 1, 1, 1, "On" },
        { "a_type", "Type A", 0, 7, 1, 0, "TUBE" },
        { "a_drive", "Drive A", 0, 100, 0.1f, 35, "35 %" },
        { "a_shape", "Shape A", 0, 100, 0.1f, 30, "30 %" },
        { "a_tone", "Tone A", -100, 100, 0.1f, 0, "0" },
        { "a_mix", "Mix A", 0, 100, 0.1f, 100, "100 %" },
        { "b_on", "Stage B", 0, 1, 1, 0, "Off" },
        { "b_type", "Type B", 0, 7, 1, 1, "TAPE" },
        { "b_drive", "Drive B", 0, 100, 0.1f, 30, "30 %" },
        { "b_shape", "Shape B", 0, 100, 0.1f, 40, "40 %" },
        { "b_tone", "Tone B", -100, 100, 0.1f, 0, "0" },
        { "b_mix", "Mix B", 0, 100, 0.1f, 100, "100 %" },
        { "routing", "Routing", 0, 1, 1, 0, "SERIAL" },
        { "vocalsafe", "Vocal Safe", 0, 1, 1, 1, "On" },
        { "autogain", "Auto Gain", 0, 1, 1, 1, "On" },
        { "input", "Input", -24, 24, 0.1f, 0, "0.0 dB" },
        { "dynamic", "Dynamic", 0, 100, 0.1f, 30, "30 %" },
        { "lowcut", "Low Cut", 20, 2000, 1, 80, "80 Hz" },
        { "highcut", "High Cut", 1000, 20000, 10, 20000, "20.0 kHz" },
        { "mix", "Mix", 0, 100, 0.1f, 100, "100 %" },
        { "output", "Output", -24, 24, 0.1f, 0, "0.0 dB" },
    };
} // namespace

using ParameterLayoutTest = ProcessorFixture;

TEST_F (ParameterLayoutTest, DeclaresTheParametersInHostOrder)
{
    const auto& params = processor.getParameters();
    // Fatal on purpose: the loop indexes the table by the parameter's position, so the two sizes
    // have to agree first.
    ASSERT_EQ (params.size(), (int) std::size (parameterTable));

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& row = parameterTable[i];
        // The processor's list holds the base parameter type, which has no range; the cast gives
        // access to the id and range, and a null result stops the test before it is used.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr) << row.id;

        EXPECT_EQ (p->getParameterID(), row.id);
        EXPECT_EQ (p->getVersionHint(), 1) << row.id;
        // The argument is a maximum length, chosen well above the longest name so that nothing is
        // cut.
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (p->getLabel(), "") << row.id;
        EXPECT_TRUE (p->isAutomatable()) << row.id;
        EXPECT_FALSE (p->isMetaParameter()) << row.id;
        EXPECT_FALSE (p->isOrientationInverted()) << row.id;
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter) << row.id;

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start) << row.id;
        EXPECT_FLOAT_EQ (range.end, row.end) << row.id;
        EXPECT_FLOAT_EQ (range.interval, row.interval) << row.id;
        // getDefaultValue is normalised, so it is mapped back through the range before comparing.
        // For lowcut it is about 0.364, which maps to 80.
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (p->getDefaultValue()), row.defaultValue) << row.id;
        EXPECT_EQ (p->getCurrentValueAsText(), row.defaultText) << row.id;
    }
}

TEST_F (ParameterLayoutTest, KindsAndChoiceLists)
{
    for (const auto* id : { "a_on", "b_on", "vocalsafe", "autogain" })
        EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (&parameter (id)), nullptr) << id;

    // A choice's plain value is its index in this list, so order matters as much as spelling:
    // RADIO is 7, and a name inserted earlier would shift every later one to a different number.
    for (const auto* id : { "a_type", "b_type" })
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter (id));
        ASSERT_NE (choice, nullptr);
        EXPECT_EQ (choice->choices, (juce::StringArray { "TUBE", "TAPE", "TRANSISTOR", "FUZZ", "RECTIFY", "FOLD", "CRUSH", "RADIO" }));
    }

    auto* routing = dynamic_cast<juce::AudioParameterChoice*> (&parameter ("routing"));
    ASSERT_NE (routing, nullptr);
    EXPECT_EQ (routing->choices, (juce::StringArray { "SERIAL", "PARALLEL" }));
}

// A skewed range maps a value to ((value - start) / (end - start)) ^ skew. For lowcut at 80 this
// is (60 / 1980) ^ 0.289, about 0.364.
TEST_F (ParameterLayoutTest, SkewedAndCentredNormalisedPositions)
{
    struct Case
    {
        const char* id;
        float plainValue, normalised, tolerance;
    };

    // A tolerance of 0 demands the exact float. It is used at the end of a range and at the middle
    // of the symmetric ones, such as input, where 24 / 48 is exactly one half.
    const Case cases[] {
        { "lowcut", 200.0f, 0.5f, 1.0e-6f },
        { "lowcut", 80.0f, 0.364f, 0.001f },
        { "lowcut", 1000.0f, 0.816f, 0.001f },
        { "highcut", 6000.0f, 0.5f, 1.0e-6f },
        { "highcut", 10000.0f, 0.678f, 0.001f },
        { "highcut", 20000.0f, 1.0f, 0.0f },
        { "input", 0.0f, 0.5f, 0.0f },
        { "output", 0.0f, 0.5f, 0.0f },
        { "a_tone", 0.0f, 0.5f, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (parameter (c.id).convertTo0to1 (c.plainValue), c.normalised, c.tolerance) << c.id << " " << c.plainValue;

    // The skew follows from the value placed at the centre: log (0.5) / log ((centre - start) /
    // (end - start)). For lowcut with 200 Hz in the middle that is log (0.5) / log (180 / 1980),
    // about 0.28906; highcut uses 6000 Hz.
    EXPECT_NEAR (parameter ("lowcut").getNormalisableRange().skew, 0.2890648f, 1.0e-6f);
    EXPECT_NEAR (parameter ("highcut").getNormalisableRange().skew, 0.5192110f, 1.0e-6f);
}

TEST_F (ParameterLayoutTest, ValuesSnapToTheInterval)
{
    struct Case
    {
        const char* id;
        float set, stored;
    };

    // Steps are counted from the start of the range and halves go up: 12345 is 1134.5 steps of 10
    // above 1000, becomes 1135 steps, and is stored as 12350.
    const Case cases[] { { "a_drive", 33.33f, 33.3f }, { "lowcut", 80.4f, 80.0f }, { "highcut", 12345.0f, 12350.0f } };

    for (const auto& c : cases)
    {
        // Writes and reads through the parameter itself, so the value makes the trip to the
        // normalised scale and back; that is why the comparison allows a small tolerance.
        setPlain (c.id, c.set);
        EXPECT_NEAR (plain (c.id), c.stored, 1.0e-3f) << c.id;
    }
}

TEST_F (ParameterLayoutTest, HostTextsOfOtherValues)
{
    struct Case
    {
        const char* id;
        float plainValue;
        juce::String text;
    };

    const Case cases[] {
        { "a_drive", 35.0f, "35 %" },
        { "lowcut", 80.0f, "80 Hz" },
        { "a_type", 7.0f, "RADIO" },
        { "routing", 1.0f, "PARALLEL" },
        { "b_tone", -42.0f, minus ("-42") },
        { "output", -6.0f, minus ("-6.0 dB") },
        { "highcut", 12340.0f, "12.3 kHz" },
        { "vocalsafe", 0.0f, "Off" },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        EXPECT_EQ (p.getText (p.convertTo0to1 (c.plainValue), 100), c.text) << c.id;
        // A host may ask for a very short text. The limit of 2 must not cut anything, since a
        // clipped "12.3 kHz" would read as a different value.
        EXPECT_EQ (p.getText (p.convertTo0to1 (c.plainValue), 2), c.text) << c.id << " shortened";
    }
}

TEST_F (ParameterLayoutTest, HostTextsReadBackToTheValueThatShowsThem)
{
    // Values across each range, both text forms of the frequencies and both signs included.
    const struct
    {
        // The lists include the points where the frequency text changes form: 999 against 1000 Hz,
        // and 9990 against 10000 Hz, where kilohertz go from two decimals to one.
        const char* id;
        std::vector<float> values;
    } cases[] = {
        { "a_drive", { 0.0f, 0.1f, 34.5f, 35.0f, 99.9f, 100.0f } },
        { "a_shape", { 12.3f, 88.0f } },
        { "a_tone", { -100.0f, -42.5f, -42.0f, -0.5f, 0.0f, 0.6f, 77.0f, 100.0f } },
        { "a_mix", { 3.0f, 61.0f } },
        { "b_drive", { 99.9f } },
        { "b_shape", { 1.0f } },
        { "b_tone", { -42.0f, 42.0f } },
        { "b_mix", { 50.0f } },
        { "input", { -24.0f, -7.5f, -0.1f, 0.0f, 0.1f, 3.2f, 24.0f } },
        { "dynamic", { 0.0f, 64.0f } },
        { "lowcut", { 20.0f, 80.0f, 999.0f, 1000.0f, 1234.0f, 1235.0f, 1999.0f, 2000.0f } },
        { "highcut", { 1000.0f, 4560.0f, 9990.0f, 10000.0f, 12340.0f, 12350.0f, 19990.0f, 20000.0f } },
        { "mix", { 42.0f, 100.0f } },
        { "output", { -24.0f, -6.0f, -0.1f, 0.0f, 5.1f, 11.1f, 24.0f } },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);

        for (const auto value : c.values)
        {
            // Texts are compared, not values, because the display rounds: 12340 shows as "12.3
            // kHz", which reads back as 12300. That is a different value but shows the same text,
            // so repeated reading and showing cannot drift.
            const auto text = p.getText (p.convertTo0to1 (value), 100);
            const auto readBack = p.getValueForText (text);
            EXPECT_EQ (p.getText (readBack, 100), text) << c.id << " " << value;
        }
    }

    // The texts named in the fault: the default parser read these as 20 Hz, 1000 Hz, 0 dB and 0.
    EXPECT_FLOAT_EQ (parameter ("lowcut").convertFrom0to1 (parameter ("lowcut").getValueForText ("1.23 kHz")), 1230.0f);
    // The tests above prove only that text and value agree with each other; these lines fix the
    // absolute value, so a unit ignored in both directions would still be caught.
    EXPECT_FLOAT_EQ (parameter ("highcut").convertFrom0to1 (parameter ("highcut").getValueForText ("4.56 kHz")), 4560.0f);
    // The value comes back through the normalised scale, where -6 dB is 18 / 48 of the range, so a
    // tiny conversion error is allowed.
    EXPECT_NEAR (parameter ("output").convertFrom0to1 (parameter ("output").getValueForText (minus ("-6.0 dB"))), -6.0f, 1.0e-4f);
    EXPECT_NEAR (parameter ("a_tone").convertFrom0to1 (parameter ("a_tone").getValueForText (minus ("-42"))), -42.0f, 1.0e-4f);
}

TEST_F (ParameterLayoutTest, SwitchesAndChoicesKeepTheirOwnTextParsing)
{
    // These texts are names or switch words rather than numbers with units. A switch also accepts
    // "1", and a choice is found by name and gives its index.
    const struct
    {
        const char* id;
        const char* text;
        float value;
    } cases[] = {
        { "a_on", "On", 1.0f },
        { "a_on", "Off", 0.0f },
        { "vocalsafe", "1", 1.0f },
        { "a_type", "RADIO", 7.0f },
        { "b_type", "FOLD", 5.0f },
        { "routing", "PARALLEL", 1.0f },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValueForText (c.text)), c.value) << c.id << " " << c.text;
    }
}
