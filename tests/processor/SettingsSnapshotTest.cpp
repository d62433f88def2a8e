/*
 * Checks that readSettings turns parameter values into the units the engine works in. Percentages
 * become fractions, switches become booleans, and decibels, hertz and type indices keep their
 * numbers. The first test reads an untouched processor; the second sets one parameter at a time
 * through the fixture and reads a new snapshot after each change.
 */
#include "ProcessorFixture.h"

using SettingsSnapshotTest = ProcessorFixture;

TEST_F (SettingsSnapshotTest, DefaultsInEngineUnits)
{
    // No parameter is set first, so these numbers pin the defaults as well as the conversion.
    // Changing a default in the parameter layout means changing it here too.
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
    EXPECT_EQ (s.inputDb, 0.0f);
    EXPECT_FLOAT_EQ (s.dynamic, 0.3f);
    EXPECT_EQ (s.lowCutHz, 80.0f);
    EXPECT_EQ (s.highCutHz, 20000.0f);
    EXPECT_FLOAT_EQ (s.mix, 1.0f);
    EXPECT_EQ (s.outputDb, 0.0f);
}

TEST_F (SettingsSnapshotTest, ConvertsEveryParameter)
{
    // Pairs a parameter id with a reader for the one field it should drive. The readers capture
    // nothing, so they convert to plain function pointers, and switches and indices are returned
    // as floats to share one comparison.
    struct Case
    {
        const char* id;
        float plainValue;
        float (*field) (const EngineSettings&);
        float expected;
    };

    // Each expected value differs from the default checked above, so a field that is not connected
    // to its parameter cannot pass by chance.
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
        // Values are not restored between cases. By the time highcut is set to 1000, lowcut is
        // still at 2000, so the snapshot must report the high cut as set even when it lies below
        // the low cut.
        setPlain (c.id, c.plainValue);
        const float actual = c.field (processor.readSettings());
        // The condition below picks out the scaled parameters by size: a_tone expects 1 against a
        // plain 100 and is checked again for exact equality, while input expects 12.5 against 12.5
        // and is not.
        EXPECT_NEAR (actual, c.expected, 1.0e-6f) << c.id;

        // Percentages are scaled by a multiplication with the float 0.01, not a division by 100.
        if (std::abs (c.expected) < std::abs (c.plainValue) * 0.5f)
            EXPECT_EQ (actual, plain (c.id) * 0.01f) << c.id;
    }
}
