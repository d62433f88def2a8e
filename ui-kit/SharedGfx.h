#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zav
{
    /** The kit's process-wide drawing resources: the three embedded Poppins faces and the
        logo images. Created on first use, deleted by JUCE at shutdown. */
    class SharedGfx : public juce::DeletedAtShutdown
    {
    public:
        SharedGfx();
        ~SharedGfx() override;

        juce::Typeface::Ptr getMediumTypeface() const;

        juce::Typeface::Ptr regular;
        juce::Typeface::Ptr medium;
        juce::Typeface::Ptr bold;

        /** Filled by the header on its first paint; null until then. */
        juce::Image logo;
        juce::Image lightLogo;

        JUCE_DECLARE_SINGLETON (SharedGfx, false)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedGfx)
    };

    /** A Poppins font of the given height: weight <= 0 regular, 1 medium, >= 2 bold.
        JUCE's default font at that height when the face could not be loaded. */
    juce::Font makeFont (float height, int weight);

    /** Draws one line of text with `tracking` extra units after every character but the last,
        vertically centred on the font's ascent and descent. Of the justification flags only
        horizontallyCentred and right are looked at. Returns the width used, tracking included. */
    float drawTrackedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                           const juce::Font& font, float tracking, int justificationFlags);

    /** The kit's card: soft shadow, vertical gradient body, outline and a top highlight line.
        Leaves g with the highlight colour set. */
    void drawPanel (juce::Graphics& g, juce::Rectangle<float> bounds, float radius);
} // namespace zav
