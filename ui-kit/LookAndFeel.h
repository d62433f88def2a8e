#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zav
{
    /** The kit's look-and-feel: theme colours for stock JUCE components, Poppins fonts,
        popup-menu background, plain / primary / dark text buttons and the knob painter.
        Button properties read: "primary" (as bool) and "dark" (presence); slider property
        read: "bipolar" (presence). */
    class LookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        LookAndFeel();
        ~LookAndFeel() override;

        /** Copies the current palette and accents into the JUCE colour ids. Call again after a
            theme switch or an accent change. */
        void applyColours();

        juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

        void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
        void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
        juce::Font getPopupMenuFont() override;

        juce::Font getLabelFont (juce::Label& label) override;

        /** Paints through drawKnob; the rotary angles are ignored. */
        void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
    };

    /** Paints one knob into bounds: 270 degrees of ticks with the gap at the bottom, track, value
        arc with glow, shaded body, rim, cap, pointer and value dot. proportion runs 0..1; a
        bipolar knob lights from the centre. Draws nothing when bounds is under 10 units. */
    void drawKnob (juce::Graphics& g, juce::Rectangle<float> bounds, float proportion,
                   bool bipolar, bool hovered, bool enabled);
} // namespace zav
