/*
 * Defines the parameters with their IDs, names, ranges, defaults and texts. The two stages share
 * one loop and differ only in letter and defaults; the global parameters follow. Each continuous
 * parameter gets a formatter for its unit and the common parser valueFromText. Values here are in
 * the user's units, and VornProcessor::readSettings converts them for the engine.
 */
#include "VornProcessor.h"
#include "ValueTexts.h"

namespace
{
    // The step of the percent, tone and gain ranges. It is finer than the percent and tone texts,
    // which show whole numbers.
    constexpr float interval = 0.1f;

    juce::ParameterID makeID (const char* id)
    {
        // The 1 is JUCE's version hint. The ID string is what saved states and findRawValue look
        // up, so changing one cuts the parameter off from stored values.
        return { id, 1 };
    }

    juce::AudioParameterFloatAttributes withText (juce::String (*text) (float, int))
    {
        // One parser serves every unit, because it recognises the unit from the text itself.
        return juce::AudioParameterFloatAttributes().withStringFromValueFunction (text).withValueFromStringFunction (valueFromText);
    }
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout VornProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    const auto percent = withText (percentText);
    const auto frequency = withText (frequencyText);
    const auto decibels = withText (decibelText);
    const auto tone = withText (toneText);

    // The parameter's value is the position in this list, so reordering typeNames would give
    // stored settings another type.
    juce::StringArray typeChoices;
    for (const auto* name : typeNames)
        typeChoices.add (name);

    juce::NormalisableRange<float> lowCutRange (20.0f, 2000.0f, 1.0f);
    // The skew puts 200 Hz at the middle of the control, where a linear range would have 1010 Hz,
    // and so gives the low frequencies more travel.
    lowCutRange.setSkewForCentre (200.0f);
    juce::NormalisableRange<float> highCutRange (1000.0f, 20000.0f, 10.0f);
    // Likewise 6 kHz sits at the middle instead of 10.5 kHz.
    highCutRange.setSkewForCentre (6000.0f);

    const juce::NormalisableRange<float> percentRange (0.0f, 100.0f, interval);
    const juce::NormalisableRange<float> toneRange (-100.0f, 100.0f, interval);
    const juce::NormalisableRange<float> gainRange (-24.0f, 24.0f, interval);

    struct StageDefaults
    {
        // A reference, not a copy: it refers to the ID sets in ParameterIDs, which outlive the
        // loop.
        const StageParameterIDs& ids;
        juce::String letter;
        bool on;
        int type;
        float drive, shape;
    };

    // By default only stage A sounds: on, type 0, drive 35 %, shape 30 %. Stage B starts off, with
    // type 1 and its own drive and shape.
    for (const auto& stage : { StageDefaults { ParameterIDs::stageA, "A", true, 0, 35.0f, 30.0f },
                               StageDefaults { ParameterIDs::stageB, "B", false, 1, 30.0f, 40.0f } })
    {
        const auto& id = stage.ids;
        layout.add (std::make_unique<juce::AudioParameterBool> (makeID (id.on), "Stage " + stage.letter, stage.on));
        layout.add (std::make_unique<juce::AudioParameterChoice> (makeID (id.type), "Type " + stage.letter, typeChoices, stage.type));
        layout.add (std::make_unique<juce::AudioParameterFloat> (makeID (id.drive), "Drive " + stage.letter, percentRange, stage.drive, percent));
        layout.add (std::make_unique<juce::AudioParameterFloat> (makeID (id.shape), "Shape " + stage.letter, percentRange, stage.shape, percent));
        // Tone runs both ways from its neutral default 0, unlike the one-sided percent controls.
        layout.add (std::make_unique<juce::AudioParameterFloat> (makeID (id.tone), "Tone " + stage.letter, toneRange, 0.0f, tone));
        layout.add (std::make_unique<juce::AudioParameterFloat> (makeID (id.mix), "Mix " + stage.letter, percentRange, 100.0f, percent));
    }

    using namespace ParameterIDs;
    // The order is fixed by readSettings, which takes index 1 as parallel; the default 0 is
    // serial.
    layout.add (std::make_unique<juce::AudioParameterChoice> (makeID (routing), "Routing", juce::StringArray { "SERIAL", "PARALLEL" }, 0));
    layout.add (std::make_unique<juce::AudioParameterBool> (makeID (vocalSafe), "Vocal Safe", true));
    layout.add (std::make_unique<juce::AudioParameterBool> (makeID (autoGain), "Auto Gain", true));
    layout.add (std::make_unique<juce::AudioParameterFloat> (makeID (input), "Input", gainRange, 0.0f, decibels));
    layout.add (std::make_unique<juce::AudioParameterFloat> (makeID (dynamic), "Dynamic", percentRange, 30.0f, percent));
    layout.add (std::make_unique<juce::AudioParameterFloat> (makeID (lowCut), "Low Cut", lowCutRange, 80.0f, frequency));
    // The default is the top of the range, while the low cut starts at 80 Hz, above its lower end.
    layout.add (std::make_unique<juce::AudioParameterFloat> (makeID (highCut), "High Cut", highCutRange, 20000.0f, frequency));
    layout.add (std::make_unique<juce::AudioParameterFloat> (makeID (mix), "Mix", percentRange, 100.0f, percent));
    layout.add (std::make_unique<juce::AudioParameterFloat> (makeID (output), "Output", gainRange, 0.0f, decibels));

    return layout;
}
