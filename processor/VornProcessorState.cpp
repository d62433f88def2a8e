#include "VornProcessor.h"
#include "SafeXml.h"
#include "ValueTexts.h"

#include <cmath>
#include <limits>

// The state block hosts store, and the factory presets as host programs.

namespace
{
    const juce::Identifier presetProperty ("preset");
    const juce::Identifier versionProperty ("version");
    const juce::Identifier parameterType ("PARAM");
    const juce::Identifier idProperty ("id");
    const juce::Identifier valueProperty ("value");

    // The first word of JUCE's binary XML wrapper, "VC2!" in little-endian order.
    constexpr juce::uint32 xmlBlockMagic = 0x21324356;

    /** The XML of a state block, read as juce::AudioProcessor::getXmlFromBinary reads it but
        parsed only when it nests shallowly enough for the parser's recursion. */
    std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != xmlBlockMagic)
            return {};

        const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

        if (length <= 0)
            return {};

        return parseXmlSafely (juce::String::fromUTF8 (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, length)));
    }

    /** JUCE restores "value" as it stands, so a "nan" would reach the parameter and the engine:
        it is dropped, and the parameter takes its default as for an element without a value.
        Infinities and values beyond the float range are held at its ends, where the
        parameter's range clamps them like any other out-of-range value. Values that read as 0
        are stored as the number 0, so that JUCE never reads an exponent beyond the int range
        itself (its reader wraps it around). */
    void limitStoredValues (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& apvts)
    {
        constexpr auto largest = (double) std::numeric_limits<float>::max();

        for (auto child : state)
        {
            if (! child.hasProperty (valueProperty) || apvts.getParameter (child[idProperty].toString()) == nullptr)
                continue;

            const auto value = readNumber (child[valueProperty].toString());

            if (std::isnan (value))
                child.removeProperty (valueProperty, nullptr);
            else if (std::abs (value) > largest)
                child.setProperty (valueProperty, std::copysign (largest, value), nullptr);
            else if (value == 0.0)
                child.setProperty (valueProperty, 0.0, nullptr);
        }
    }

    /** JUCE would reset a parameter the block does not list to its default; listing it with
        its current value keeps it as it is. */
    void keepUnlistedParameters (juce::ValueTree& state, juce::AudioProcessorValueTreeState& apvts)
    {
        for (const auto* id : parameterIDs)
        {
            if (state.getChildWithProperty (idProperty, juce::String (id)).isValid())
                continue;

            juce::ValueTree element (parameterType);
            element.setProperty (idProperty, juce::String (id), nullptr);
            element.setProperty (valueProperty, apvts.getRawParameterValue (id)->load(), nullptr);
            state.appendChild (element, nullptr);
        }
    }
} // namespace

void VornProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    state.setProperty (presetProperty, presets.getCurrentPresetName(), nullptr);
    state.setProperty (versionProperty, JucePlugin_VersionString, nullptr);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void VornProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateXml (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    // The tree keeps its own type when a block spells it in other letter case.
    juce::ValueTree state (apvts.state.getType());
    state.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*xml), nullptr);
    limitStoredValues (state, apvts);
    keepUnlistedParameters (state, apvts);

    // The name first, so that listeners to the parameters already see the restored name.
    presets.setCurrentPresetName (state.getProperty (presetProperty, "Default").toString());
    apvts.replaceState (state);

    // A switch keeps any in-between value a host gave it (0.39 reads as off), and JUCE leaves it
    // there when the restored position is the same; so every parameter is set to exactly the
    // value it now holds. The sound reads the held values and does not change.
    for (const auto* id : parameterIDs)
    {
        auto* parameter = apvts.getParameter (id);
        const auto restored = parameter->convertTo0to1 (apvts.getRawParameterValue (id)->load());

        if (parameter->getValue() != restored)
            parameter->setValueNotifyingHost (restored);
    }
}

int VornProcessor::getNumPrograms()
{
    return (int) presets.factoryPresets.size();
}

int VornProcessor::getCurrentProgram()
{
    return 0;
}

void VornProcessor::setCurrentProgram (int index)
{
    presets.loadFactoryPreset (index);
}

const juce::String VornProcessor::getProgramName (int index)
{
    if (! juce::isPositiveAndBelow (index, getNumPrograms()))
        return {};

    return presets.factoryPresets[(size_t) index].name;
}

void VornProcessor::changeProgramName (int, const juce::String&)
{
}
