/*
 * Checks how parameter values become the EngineSettings snapshot that readSettings() returns.
 * Percentages arrive as fractions, switches as bools, and decibels and hertz unchanged. Two tables
 * pair a parameter id with a function that picks its field out of a snapshot: one holds plain
 * values with expected results, the other covers the whole snapshot and serves both the
 * independence test and the comparison with a default-constructed EngineSettings. Fields are
 * returned as float so that bools and type indices can share one comparison.
 */
#include "ProcessorFixture.h"

using VornProcessorSettingsTest = ProcessorFixture;

TEST_F (VornProcessorSettingsTest, DefaultsInEngineUnits)
{
    const auto s = processor.readSettings();

    EXPECT_TRUE (s.a.on);
    EXPECT_EQ (s.a.type, 0);
    EXPECT_FLOAT_EQ (s.a.drive, 0.35f);
    EXPECT_FLOAT_EQ (s.a.shape, 0.3f);
    EXPECT_FLOAT_EQ (s.a.tone, 0.0f);
    EXPECT_FLOAT_EQ (s.a.mix, 1.0f);

    EXPECT_FALSE (s.b.on);
    EXPECT_EQ (s.b.type, 1);
    EXPECT_FLOAT_EQ (s.b.drive, 0.3f);
    EXPECT_FLOAT_EQ (s.b.shape, 0.4f);
    EXPECT_FLOAT_EQ (s.b.tone, 0.0f);
    EXPECT_FLOAT_EQ (s.b.mix, 1.0f);

    EXPECT_FALSE (s.parallel);
    EXPECT_TRUE (s.vocalSafe);
    EXPECT_TRUE (s.autoGain);
    // Decibels and hertz are taken over unscaled, so they are compared exactly; the percentages go
    // through a float multiplication and get a tolerance.
    EXPECT_EQ (s.inputDb, 0.0f);
    EXPECT_FLOAT_EQ (s.dynamic, 0.3f);
    EXPECT_EQ (s.lowCutHz, 80.0f);
    EXPECT_EQ (s.highCutHz, 20000.0f);
    EXPECT_FLOAT_EQ (s.mix, 1.0f);
    EXPECT_EQ (s.outputDb, 0.0f);
}

TEST_F (VornProcessorSettingsTest, ConvertsEveryParameter)
{
    struct Case
    {
        const char* id;
        float plainValue;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        float (*field) (const EngineSettings&);
        float expected;
    };

    const Case cases[] {
        { "a_tone", -100.0f, [] (const EngineSettings& s) { return s.a.tone; }, -1.0f },
        { "b_tone", 100.0f, [] (const EngineSettings& s) { return s.b.tone; }, 1.0f },
        { "a_drive", 100.0f, [] (const EngineSettings& s) { return s.a.drive; }, 1.0f },
        { "b_drive", 0.0f, [] (const EngineSettings& s) { return s.b.drive; }, 0.0f },
        { "a_shape", 55.5f, [] (const EngineSettings& s) { return s.a.shape; }, 55.5f * 0.01f },
        { "b_mix", 20.0f, [] (const EngineSettings& s) { return s.b.mix; }, 20.0f * 0.01f },
        { "a_type", 7.0f, [] (const EngineSettings& s) { return (float) s.a.type; }, 7.0f },
        { "b_type", 3.0f, [] (const EngineSettings& s) { return (float) s.b.type; }, 3.0f },
        { "routing", 1.0f, [] (const EngineSettings& s) { return s.parallel ? 1.0f : 0.0f; }, 1.0f },
        { "vocalsafe", 0.0f, [] (const EngineSettings& s) { return s.vocalSafe ? 1.0f : 0.0f; }, 0.0f },
        { "autogain", 0.0f, [] (const EngineSettings& s) { return s.autoGain ? 1.0f : 0.0f; }, 0.0f },
        { "b_on", 1.0f, [] (const EngineSettings& s) { return s.b.on ? 1.0f : 0.0f; }, 1.0f },
        { "input", 12.5f, [] (const EngineSettings& s) { return s.inputDb; }, 12.5f },
        { "dynamic", 100.0f, [] (const EngineSettings& s) { return s.dynamic; }, 1.0f },
        { "lowcut", 2000.0f, [] (const EngineSettings& s) { return s.lowCutHz; }, 2000.0f },
        { "highcut", 1000.0f, [] (const EngineSettings& s) { return s.highCutHz; }, 1000.0f },
        { "mix", 45.0f, [] (const EngineSettings& s) { return s.mix; }, 45.0f * 0.01f },
        { "output", -24.0f, [] (const EngineSettings& s) { return s.outputDb; }, -24.0f },
    };

    for (const auto& c : cases)
    {
        // Earlier rows stay set, since nothing resets the parameters between rows; a row therefore
        // may not rely on the others being at their defaults.
        setPlain (c.id, c.plainValue);
        const float actual = c.field (processor.readSettings());
        EXPECT_NEAR (actual, c.expected, 1.0e-6f) << c.id;

        // Percentages are scaled by a multiplication with the float 0.01, not a division by 100.
        if (std::abs (c.expected) < std::abs (c.plainValue) * 0.5f)
        {
            // The condition picks the scaled rows without a flag: for mix, 0.45 is below 45 * 0.5,
            // while for input, 12.5 is not below 6.25. Rows with a plain value of 0 never qualify.
            // Reading the value back with plain() compares against what the parameter really
            // holds, so equality can be exact.
            EXPECT_EQ (actual, plain (c.id) * 0.01f) << c.id;
        }
    }
}

namespace
{
    // Every field of the snapshot with the parameter it is read from, in host order.
    const struct
    {
        const char* id;
        float (*field) (const EngineSettings&);
    } snapshotFields[] = {
        { "a_on", [] (const EngineSettings& s) { return s.a.on ? 1.0f : 0.0f; } },
        { "a_type", [] (const EngineSettings& s) { return (float) s.a.type; } },
        { "a_drive", [] (const EngineSettings& s) { return s.a.drive; } },
        { "a_shape", [] (const EngineSettings& s) { return s.a.shape; } },
        { "a_tone", [] (const EngineSettings& s) { return s.a.tone; } },
        { "a_mix", [] (const EngineSettings& s) { return s.a.mix; } },
        { "b_on", [] (const EngineSettings& s) { return s.b.on ? 1.0f : 0.0f; } },
        { "b_type", [] (const EngineSettings& s) { return (float) s.b.type; } },
        { "b_drive", [] (const EngineSettings& s) { return s.b.drive; } },
        { "b_shape", [] (const EngineSettings& s) { return s.b.shape; } },
        { "b_tone", [] (const EngineSettings& s) { return s.b.tone; } },
        { "b_mix", [] (const EngineSettings& s) { return s.b.mix; } },
        { "routing", [] (const EngineSettings& s) { return s.parallel ? 1.0f : 0.0f; } },
        { "vocalsafe", [] (const EngineSettings& s) { return s.vocalSafe ? 1.0f : 0.0f; } },
        { "autogain", [] (const EngineSettings& s) { return s.autoGain ? 1.0f : 0.0f; } },
        { "input", [] (const EngineSettings& s) { return s.inputDb; } },
        { "dynamic", [] (const EngineSettings& s) { return s.dynamic; } },
        { "lowcut", [] (const EngineSettings& s) { return s.lowCutHz; } },
        { "highcut", [] (const EngineSettings& s) { return s.highCutHz; } },
        { "mix", [] (const EngineSettings& s) { return s.mix; } },
        { "output", [] (const EngineSettings& s) { return s.outputDb; } },
    };
} // namespace

// Moving one parameter to the other end of its range moves its own field and no other.
TEST_F (VornProcessorSettingsTest, EachFieldFollowsOnlyItsOwnParameter)
{
    // Ties the table to the parameter count: a parameter added without a row here stops the test
    // before the loops could silently leave it out.
    ASSERT_EQ ((int) std::size (snapshotFields), numParameters);

    for (const auto& moved : snapshotFields)
    {
        auto& p = parameter (moved.id);
        const auto before = processor.readSettings();
        const float defaultPosition = p.getValue();
        // Goes to the end farther from the default so that the value surely moves: a position of
        // 0.35 goes to 1, and 1 or exactly 0.5 goes to 0. Positions here are normalised to 0..1.
        p.setValueNotifyingHost (defaultPosition < 0.5f ? 1.0f : 0.0f);
        const auto after = processor.readSettings();
        // Puts the default back only after the snapshot is taken, so the next row starts from the
        // untouched state.
        p.setValueNotifyingHost (defaultPosition);

        // Both loops walk the same array, so comparing the id pointers is enough to recognise the
        // moved row; ids from another array would need a comparison of their text.
        for (const auto& field : snapshotFields)
            EXPECT_EQ (field.field (after) != field.field (before), field.id == moved.id) << field.id << " when " << moved.id << " moves";
    }
}

// Before its first snapshot an engine holds the parameters' defaults (to the rounding of the
// percent conversion: 30 * 0.01f is not 0.3f), but for stage A's drive.
TEST_F (VornProcessorSettingsTest, EngineDefaultsDifferFromTheParametersOnlyInStageADrive)
{
    const EngineSettings engineDefaults;
    const auto parameterDefaults = processor.readSettings();

    for (const auto& field : snapshotFields)
    {
        // id is a char pointer, so it is wrapped in a juce::String to compare the characters. The
        // engine's 0.4 stands against the parameter's 0.35 here.
        if (juce::String (field.id) == "a_drive")
            EXPECT_EQ (field.field (engineDefaults), 0.4f);
        else
            EXPECT_FLOAT_EQ (field.field (engineDefaults), field.field (parameterDefaults)) << field.id;
    }
}
