/*
 * Turns the parameterList table into the processor's parameter tree, then finds the live values of
 * that tree again by ID. createParameterLayout makes one JUCE parameter per table entry; the
 * ParameterReferences constructor later binds to the atomics the finished tree holds. The tree
 * therefore has to be built before the references and outlive them, which the declaration order in
 * VornProcessor (apvts first, parameters last) ensures.
 */
#include "VornProcessor.h"

#include <cstring>

namespace
{
    std::unique_ptr<juce::RangedAudioParameter> createParameter (const ParameterEntry& entry)
    {
        const juce::ParameterID id { entry.id, 1 };

        switch (entry.kind)
        {
            case ParameterEntry::Kind::toggle:
                // The table stores defaults as floats, so a toggle starts on only above 0.5.
                return std::make_unique<juce::AudioParameterBool> (id, entry.name, entry.defaultValue > 0.5f);

            case ParameterEntry::Kind::choice:
                // For a choice, the default is a position in the choices list, cut to an int.
                return std::make_unique<juce::AudioParameterChoice> (id, entry.name, juce::StringArray (entry.choices, entry.numChoices),
                                                                     (int) entry.defaultValue);

            case ParameterEntry::Kind::continuous:
                break;
        }

        const auto& r = entry.range;
        juce::NormalisableRange<float> range (r.start, r.end, r.interval);

        // A skewCentre of 0 means a linear range. Otherwise that value lands at the middle of the
        // control: with a range of 0 to 10 and a centre of 2, the normalised 0.5 gives 2.
        if (r.skewCentre != 0.0f)
            range.setSkewForCentre (r.skewCentre);

        const auto attributes = juce::AudioParameterFloatAttributes()
                                    .withStringFromValueFunction (entry.unit.text)
                                    .withValueFromStringFunction (valueFromText);

        return std::make_unique<juce::AudioParameterFloat> (id, entry.name, range, entry.defaultValue, attributes);
    }

    const ParameterEntry& entryOf (const char* id)
    {
        for (const auto& entry : parameterList)
            if (std::strcmp (entry.id, id) == 0)
                return entry;

        jassertfalse; // every ID of ParameterIDs has an entry
        return parameterList.front();
    }

    // The kind is checked against the table only where jassert is live, hence maybe_unused. The
    // result refers to an atomic owned by the tree, not to a copy, so later changes are seen
    // without another lookup.
    const std::atomic<float>& valueOf (const juce::AudioProcessorValueTreeState& tree, const char* id, [[maybe_unused]] ParameterEntry::Kind kind)
    {
        jassert (entryOf (id).kind == kind);
        auto* value = tree.getRawParameterValue (id);
        jassert (value != nullptr); // the tree was built from parameterList
        return *value;
    }

    ParameterReferences::Toggle toggle (const juce::AudioProcessorValueTreeState& tree, const char* id)
    {
        return { valueOf (tree, id, ParameterEntry::Kind::toggle) };
    }

    ParameterReferences::Choice choice (const juce::AudioProcessorValueTreeState& tree, const char* id)
    {
        return { valueOf (tree, id, ParameterEntry::Kind::choice) };
    }

    ParameterReferences::Continuous continuous (const juce::AudioProcessorValueTreeState& tree, const char* id)
    {
        // Pairs the plain value with its unit's conversion function, so no table search is needed
        // when reading.
        return { valueOf (tree, id, ParameterEntry::Kind::continuous), entryOf (id).unit.toEngine };
    }

    ParameterReferences::Stage stage (const juce::AudioProcessorValueTreeState& tree, const StageParameterIDs& ids)
    {
        // The order is positional, and the last four share one type: swapping two of them would
        // still compile.
        return { toggle (tree, ids.on), choice (tree, ids.type), continuous (tree, ids.drive),
                 continuous (tree, ids.shape), continuous (tree, ids.tone), continuous (tree, ids.mix) };
    }
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout VornProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& entry : parameterList)
        layout.add (createParameter (entry));

    return layout;
}

ParameterReferences::ParameterReferences (const juce::AudioProcessorValueTreeState& tree)
    : stageA (stage (tree, ParameterIDs::stageA))
    , stageB (stage (tree, ParameterIDs::stageB))
    , routing (choice (tree, ParameterIDs::routing))
    , vocalSafe (toggle (tree, ParameterIDs::vocalSafe))
    , autoGain (toggle (tree, ParameterIDs::autoGain))
    , input (continuous (tree, ParameterIDs::input))
    , dynamic (continuous (tree, ParameterIDs::dynamic))
    , lowCut (continuous (tree, ParameterIDs::lowCut))
    , highCut (continuous (tree, ParameterIDs::highCut))
    , mix (continuous (tree, ParameterIDs::mix))
    , output (continuous (tree, ParameterIDs::output))
{
}
