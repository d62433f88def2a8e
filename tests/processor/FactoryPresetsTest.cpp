/*
 * Pins the factory presets as data and as behaviour. The first test reads the table from
 * createFactoryPresets directly, while the others load presets into a real processor and read the
 * parameters back in plain units. Where a test scrambles the parameters first, it does so to make
 * sure that a load which changes nothing can't pass.
 */
#include "PresetTestSupport.h"
#include "processor/FactoryPresets.h"

#include <cmath>

namespace
{
    const juce::StringArray presetOrder { "a_on", "a_type", "a_drive", "a_shape", "a_tone", "a_mix",
                                          "b_on", "b_type", "b_drive", "b_shape", "b_tone", "b_mix",
                                          "routing", "dynamic", "lowcut", "highcut", "mix", "input", "output" };

    float valueOf (const FactoryPreset& preset, const juce::String& id)
    {
        for (const auto& entry : preset.values)
            if (entry.parameterID == id)
                return entry.value;

        // A missing id is recorded as a failure here because the 0 returned below is also a valid
        // preset value and could match by chance. The test carries on afterwards.
        ADD_FAILURE() << "no " << id << " in " << preset.name;
        return 0.0f;
    }
} // namespace

TEST (FactoryPresets, FifteenPresetsOfNineteenValuesInFixedOrder)
{
    const auto presets = createFactoryPresets();
    const juce::StringArray names { "Default", "HALVENTA - DORVA", "Warm Tape", "Tube Glow", "Gritty Rap",
                                    "Trap Distort", "Rock Scream", "Phone", "Megaphone", "Old Radio",
                                    "Lo-Fi Crush", "Fuzz Monster", "Folded Robot", "Parallel Grit", "Subtle Saturation" };

    // Stops the test on a wrong count, since presets[1] is read without a bounds check after the
    // loop.
    ASSERT_EQ (presets.size(), 15u);

    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& preset = presets[i];
        EXPECT_EQ (preset.name, names[(int) i]);
        ASSERT_EQ (preset.values.size(), 19u) << preset.name;

        for (size_t v = 0; v < preset.values.size(); ++v)
        {
            const auto& entry = preset.values[v];
            EXPECT_EQ (entry.parameterID, presetOrder[(int) v]) << preset.name;

            // Only the second preset may hold values that aren't whole numbers, and just in these
            // two places: 51.1 differs from its rounded 51, so the comparison below must be false
            // there and true for the other entries.
            const bool fractional = i == 1 && (entry.parameterID == "b_drive" || entry.parameterID == "output");
            EXPECT_EQ (entry.value == std::round (entry.value), ! fractional) << preset.name << " " << entry.parameterID;
        }

        EXPECT_EQ (valueOf (preset, "input"), 0.0f) << preset.name;
        EXPECT_EQ (valueOf (preset, "output"), i == 1 ? 5.1f : 0.0f) << preset.name;
    }

    EXPECT_EQ (valueOf (presets[1], "b_drive"), 51.1f);
}

TEST (FactoryPresets, DefaultRestoresTheParameterDefaults)
{
    VornProcessor processor;
    // Taken from a fresh processor before the scramble, so these are the declared defaults and not
    // something a preset wrote.
    const auto defaults = allValues (processor);

    scrambleParameters (processor);
    processor.presets.loadFactoryPreset (0);

    expectValues (processor, defaults);
    EXPECT_EQ (processor.presets.getCurrentPresetName(), "Default");
}

TEST (FactoryPresets, EveryPresetSetsItsValuesAndResetsTheSwitchesItOmits)
{
    VornProcessor processor;
    const auto& presets = processor.presets.factoryPresets;

    for (int i = 0; i < (int) presets.size(); ++i)
    {
        // Scrambled again for each preset, so values left by the one before can't hide an entry
        // that fails to load.
        scrambleParameters (processor);
        processor.presets.loadFactoryPreset (i);
        const auto& preset = presets[(size_t) i];

        // The tolerance allows for the trip through the normalised 0 to 1 form and back, which can
        // change the last bits of a float.
        for (const auto& entry : preset.values)
            EXPECT_NEAR (plainValue (processor, entry.parameterID), entry.value, 1.0e-4f) << preset.name << " " << entry.parameterID;

        // These two switches have no entry among the nineteen values, so loading must put them
        // back to on by itself.
        EXPECT_EQ (plainValue (processor, "vocalsafe"), 1.0f) << preset.name;
        EXPECT_EQ (plainValue (processor, "autogain"), 1.0f) << preset.name;
        EXPECT_EQ (processor.presets.getCurrentPresetName(), preset.name);
    }
}

TEST (FactoryPresets, SecondPresetSnapsItsFractionsToTheStep)
{
    VornProcessor processor;
    processor.presets.loadFactoryPreset (1);

    const auto& drive = processor.apvts.getParameter ("b_drive")->getNormalisableRange();
    // Compared exactly with the snapped value, as the range works out its 0.1 steps in float and
    // may land a few bits away from 51.1f. The next check then limits how far that can be.
    EXPECT_EQ (plainValue (processor, "b_drive"), drive.snapToLegalValue (51.1f));
    EXPECT_NEAR (plainValue (processor, "b_drive"), 51.1f, 1.0e-4f);
    EXPECT_NEAR (plainValue (processor, "output"), 5.1f, 1.0e-4f);
    EXPECT_EQ (plainValue (processor, "b_on"), 1.0f);
}

TEST (FactoryPresets, PhoneIsHostProgramSeven)
{
    VornProcessor processor;
    // Program numbers count from zero in the same order as the presets, so 7 is the eighth name in
    // the list.
    processor.setCurrentProgram (7);

    expectValues (processor, { { "a_on", 1 }, { "a_type", 7 }, { "b_on", 0 }, { "b_type", 1 }, { "lowcut", 400 }, { "highcut", 3400 } });
    EXPECT_EQ (processor.getProgramName (7), "Phone");
}
