/*
 * Builds the factory presets by pairing a list of parameter IDs, worked out at compile time from
 * parameterList, with a table holding one row of plain numbers per preset. The columns carry no
 * IDs of their own: a number belongs to a parameter purely by position, so the order of
 * parameterList and the order of the columns must change together. Values are in parameter units,
 * not engine units, so a drive of 35 is 35 %, not 0.35.
 */
#include "FactoryPresets.h"
#include "ParameterLayout.h"

#include <array>

namespace
{
    constexpr size_t countOf (PresetUse use)
    {
        size_t n = 0;

        for (const auto& entry : parameterList)
            n += entry.presets == use ? 1 : 0;

        return n;
    }

    // Compares the text, since equal IDs need not share an address. The loop stops at the first
    // difference or at the end of a, so "mix" against "mix2" ends on 0 against '2' and gives
    // false.
    constexpr bool sameID (const char* a, const char* b)
    {
        while (*a != 0 && *a == *b)
        {
            ++a;
            ++b;
        }

        return *a == *b;
    }

    // Every factory preset sets these parameters, in this order: the sound in host order, then
    // the two gains.
    constexpr auto presetIDs = [] {
        // Sized by the same test that fills it below, so no slot stays null and n cannot run past
        // the end.
        std::array<const char*, countOf (PresetUse::everyPreset) + countOf (PresetUse::factoryPresetsLast)> ids {};
        size_t n = 0;

        for (const auto use : { PresetUse::everyPreset, PresetUse::factoryPresetsLast })
            for (const auto& entry : parameterList)
                if (entry.presets == use)
                    ids[n++] = entry.id;

        return ids;
    }();

    // "input" is 0 in every preset, so the table has no column for it.
    constexpr size_t inputEntry = [] {
        size_t i = 0;

        while (i < presetIDs.size() && ! sameID (presetIDs[i], ParameterIDs::input))
            ++i;

        return i;
    }();

    // A failed search yields presetIDs.size(). No entry would then be skipped, and
    // createFactoryPresets would read one value past the end of each row.
    static_assert (inputEntry < presetIDs.size());

    // A row with too many numbers does not compile, but one with too few does: the missing values
    // at its end become 0. A newly listed preset parameter therefore needs a number in every row,
    // at its own position.
    struct PresetRow
    {
        const char* name;
        // Every ID of presetIDs except "input".
        std::array<float, presetIDs.size() - 1> values;
    };

    // clang-format off
    constexpr std::array<PresetRow, 15> presetTable {{
        //                         a: on type drive shape tone mix   b: on type drive shape tone mix  route dyn lowcut highcut  mix  output
        { "Default",              { 1, 0, 35, 30,   0, 100,   0, 1, 30,    40, 0, 100,   0, 30,  80, 20000, 100, 0    } },
        { "HALVENTA - DORVA",     { 1, 0, 77, 30,   0, 100,   1, 1, 51.1f, 40, 0, 100,   0, 30,  80, 20000, 100, 5.1f } },
        { "Warm Tape",            { 1, 1, 40, 50, -10, 100,   0, 0, 20,    30, 0, 100,   0, 25,  80, 20000, 100, 0    } },
        { "Tube Glow",            { 1, 0, 50, 60,  10, 100,   1, 1, 25,    30, 0, 100,   0, 30,  90, 20000,  70, 0    } },
        { "Gritty Rap",           { 1, 2, 45, 40,  15, 100,   1, 0, 30,    50, 0, 100,   0, 40, 100, 18000,  60, 0    } },
        { "Trap Distort",         { 1, 3, 55, 20,  10, 100,   1, 1, 30,    40, 0, 100,   0, 30, 150, 16000,  45, 0    } },
        { "Rock Scream",          { 1, 2, 70, 60,  20, 100,   1, 3, 40,    30, 0,  80,   0, 35, 120, 15000,  80, 0    } },
        { "Phone",                { 1, 7, 50, 70,   0, 100,   0, 1, 20,    30, 0, 100,   0, 20, 400,  3400, 100, 0    } },
        { "Megaphone",            { 1, 7, 75, 50,  20, 100,   1, 2, 50,    70, 0, 100,   0, 20, 600,  4500, 100, 0    } },
        { "Old Radio",            { 1, 1, 50, 80, -30, 100,   1, 7, 40,    40, 0, 100,   0, 20, 300,  5000, 100, 0    } },
        { "Lo-Fi Crush",          { 1, 6, 55, 45, -10, 100,   1, 1, 30,    60, 0, 100,   0, 20,  80,  9000,  80, 0    } },
        { "Fuzz Monster",         { 1, 3, 85, 30,   0, 100,   1, 5, 30,    20, 0,  50,   0, 30, 100, 16000,  70, 0    } },
        { "Folded Robot",         { 1, 5, 60, 40,  10, 100,   1, 6, 30,    20, 0,  60,   1, 20, 120, 18000,  70, 0    } },
        { "Parallel Grit",        { 1, 2, 60, 50,  20, 100,   1, 0, 50,    50, 0, 100,   1, 30, 100, 20000,  35, 0    } },
        { "Subtle Saturation",    { 1, 0, 20, 30,   0, 100,   1, 1, 15,    40, 0, 100,   0, 20,  80, 20000, 100, 0    } },
    }};
    // clang-format on
} // namespace

std::vector<FactoryPreset> createFactoryPresets()
{
    std::vector<FactoryPreset> presets;
    presets.reserve (presetTable.size());

    for (const auto& row : presetTable)
    {
        FactoryPreset preset { row.name, {} };
        preset.values.reserve (presetIDs.size());

        // column stands still at inputEntry, so from there on it trails i by one and the last ID
        // takes the last value of the row.
        for (size_t i = 0, column = 0; i < presetIDs.size(); ++i)
            preset.values.push_back ({ presetIDs[i], i == inputEntry ? 0.0f : row.values[column++] });

        presets.push_back (std::move (preset));
    }

    return presets;
}
