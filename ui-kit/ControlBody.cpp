/*
 * Paints the common background of the small controls, outline after fill so that the stroke stays
 * on top, and returns the rectangle so that a caller can centre its own drawing on it.
 */
#include "ControlBody.h"

#include "Palette.h"

namespace zav
{
    juce::Rectangle<float> drawControlBody (juce::Graphics& g, const juce::Component& component, bool hoverOutline, float cornerSize)
    {
        constexpr juce::uint8 hoverAlpha = 0xb2;

        const auto& palette = currentPalette();
        // The half-unit inset centres the 1-unit stroke on whole pixels: a 34 by 34 component
        // gives 0.5 to 33.5. The jmax calls keep a zero-sized component from giving a negative
        // size.
        const juce::Rectangle<float> body (0.5f, 0.5f, (float) juce::jmax (component.getWidth() - 1, 0),
                                           (float) juce::jmax (component.getHeight() - 1, 0));

        g.setColour (palette[controlFill]);
        g.fillRoundedRectangle (body, cornerSize);

        g.setColour (hoverOutline && component.isMouseOver() ? accentColours().accent0.withAlpha (hoverAlpha) : palette[outline]);
        g.drawRoundedRectangle (body, cornerSize, 1.0f);

        return body;
    }
} // namespace zav
