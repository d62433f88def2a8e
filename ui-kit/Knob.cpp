/*
 * Binds a slider to one parameter and paints the texts around it. Once the constructor has made
 * the attachment, user drags and changes of the parameter both arrive as slider value changes;
 * each repaints the knob, and paint() turns the slider's current value into text. The dial is a
 * child component, so it is drawn above the texts painted here.
 */
#include "Knob.h"

#include "Palette.h"
#include "SharedGfx.h"

namespace zav
{
    namespace
    {
        constexpr int minimumWidth = 96;
        constexpr int textHeight = 40;     // label and value under the dial
        constexpr int captionHeight = 12;  // extra when the dial has captions
        constexpr int largeKnobSize = 150; // from here on the texts are larger
        constexpr int dragSensitivity = 240;

        struct TextStyle
        {
            float labelHeight, labelTracking, labelBoxHeight;
            float valueHeight;
            int valueWeight;
            PaletteEntry valueColour;
            float valueOffset, valueBoxHeight;
        };

        constexpr TextStyle normalText { 11.0f, 2.0f, 16.0f, 12.5f, 0, secondaryText, 17.0f, 16.0f };
        constexpr TextStyle largeText { 13.0f, 3.0f, 18.0f, 20.0f, 1, mainText, 20.0f, 24.0f };
    } // namespace

    Knob::Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::String labelText,
                int size, std::function<juce::String (float)> toText, bool bipolar,
                juce::String left, juce::String right)
        : label (std::move (labelText))
        , valueToText (std::move (toText))
        , leftCaption (std::move (left))
        , rightCaption (std::move (right))
        , knobSize (size)
    {
        parameter = state.getParameter (parameterID);

        const auto pi = juce::MathConstants<float>::pi;
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // The same 270 degree arc that the look-and-feel draws, one full turn further on: 1.25 pi
        // - 2 pi = -0.75 pi. The painter uses its own constants, so a change here has to be made
        // there too.
        slider.setRotaryParameters (1.25f * pi, 2.75f * pi, true);
        slider.setMouseDragSensitivity (dragSensitivity);
        slider.setVelocityBasedMode (false);

        // The painter tests whether the property exists, not its value, so it must stay unset on
        // other knobs.
        if (bipolar)
            slider.getProperties().set ("bipolar", true);

        // The value text follows every change, whatever its source.
        slider.onValueChange = [this] { repaint(); };
        addAndMakeVisible (slider);

        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterID, slider);

        // The default is held as 0 to 1 while the slider works in the parameter's own units: 0.5
        // on a linear range of 20 to 220 becomes 120.
        if (parameter != nullptr)
            slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()));

        // Comes last because it triggers resized(). A dial of 60 gives 96 by 100, or 96 by 112
        // with captions; the left caption decides for both.
        setSize (juce::jmax (knobSize, minimumWidth), knobSize + textHeight + (leftCaption.isEmpty() ? 0 : captionHeight));
    }

    // Members are destroyed in reverse order, so the attachment lets go of the slider while it
    // still exists. Keep it declared after the slider.
    Knob::~Knob() = default;

    void Knob::setLabel (const juce::String& newLabel)
    {
        if (newLabel == label)
            return;

        label = newLabel;
        repaint();
    }

    void Knob::resized()
    {
        slider.setBounds ((getWidth() - knobSize) / 2, 0, knobSize, knobSize);
    }

    void Knob::paint (juce::Graphics& g)
    {
        const auto& palette = currentPalette();
        const auto& style = knobSize >= largeKnobSize ? largeText : normalText;
        const auto width = (float) getWidth();
        auto y = (float) knobSize + 2.0f;

        if (leftCaption.isNotEmpty())
        {
            // The row reaches up into the dial's lowest 10 units, where the arc has its gap: for a
            // dial of 96 it covers 86 to 98, and the label then starts at 108.
            const juce::Rectangle<float> captions (4.0f, y - 12.0f, width - 8.0f, 12.0f);
            g.setColour (palette[secondaryText]);
            g.setFont (makeFont (9.5f, 0));
            g.drawText (leftCaption, captions, juce::Justification::centredLeft, true);
            g.drawText (rightCaption, captions, juce::Justification::centredRight, true);
            y += 10.0f;
        }

        g.setColour (palette[mainText]);
        drawTrackedText (g, label, { 0.0f, y, width, style.labelBoxHeight }, makeFont (style.labelHeight, 2),
                         style.labelTracking, juce::Justification::centred);

        const auto value = (float) slider.getValue();
        juce::String text;

        if (valueToText)
            text = valueToText (value);
        else if (parameter != nullptr)
            text = parameter->getCurrentValueAsText();
        else
            text = juce::String (value);

        g.setColour (palette[style.valueColour]);
        g.setFont (makeFont (style.valueHeight, style.valueWeight));
        g.drawText (text, juce::Rectangle<float> (0.0f, y + style.valueOffset, width, style.valueBoxHeight),
                    juce::Justification::centred, false);
    }
} // namespace zav
