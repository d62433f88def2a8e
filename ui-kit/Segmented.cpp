/*
 * Paints a row of choice segments and turns a mouse release into a parameter change. The click
 * handler writes only to the attachment; the attachment's callback then stores the new index and
 * asks for a repaint, so clicks and changes from elsewhere reach the highlight by the same path.
 */
#include "Segmented.h"

#include "ControlBody.h"
#include "Palette.h"
#include "ParameterBinding.h"
#include "SharedGfx.h"

namespace zav
{
    namespace
    {
        constexpr float inset = 3.0f; // between the outline and the segments
        constexpr float gap = 3.0f;   // between neighbouring segments
        constexpr float glowSpread = 2.0f;
        constexpr float cornerSize = 10.0f;
        constexpr float segmentCornerSize = 8.0f;
        constexpr float glowCornerSize = 9.0f;
        constexpr juce::uint8 glowAlpha = 0x4c;
        constexpr float textTracking = 2.0f;
    } // namespace

    Segmented::Segmented (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, juce::StringArray choiceTexts)
        : choices (std::move (choiceTexts))
    {
        // The callback already runs once during this call, so the first paint shows the
        // parameter's value. The call belongs in the body: selectedIndex is declared after
        // attachment, so attaching in the initialiser list would let its default of 0 overwrite
        // that value.
        attachment = attachToParameter (state, parameterID, [this] (float value) {
            selectedIndex = juce::roundToInt (value);
            repaint();
        });

        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    Segmented::~Segmented() = default;

    void Segmented::mouseUp (const juce::MouseEvent& event)
    {
        // The component that was pressed also gets the release when the mouse has left it, so
        // dragging out before letting go cancels the click.
        if (attachment == nullptr || ! getLocalBounds().contains (event.getPosition()))
            return;

        if (switchMode)
        {
            attachment->setValueAsCompleteGesture (selectedIndex > 0 ? 0.0f : 1.0f);
            return;
        }

        const int n = choices.size();

        if (n < 1)
            return;

        // The whole width in n equal parts, not the painted segments with their gaps.
        const auto index = (int) ((float) event.x / (float) getWidth() * (float) n);
        // With 3 choices over a width of 300, x = 250 gives 2.5 and so index 2. The bounds test
        // above has ruled out a zero width, and the clamp keeps rounding from going past the last
        // choice.
        attachment->setValueAsCompleteGesture ((float) juce::jlimit (0, n - 1, index));
    }

    void Segmented::paint (juce::Graphics& g)
    {
        const auto body = drawControlBody (g, *this, false, cornerSize);

        const int n = choices.size();

        if (n < 1)
            return;

        const auto& palette = currentPalette();
        const auto& accents = accentColours();
        const auto font = makeFont (11.0f, 2);
        const auto innerWidth = juce::jmax (body.getWidth() - 2.0f * inset, 0.0f);
        const auto innerHeight = juce::jmax (body.getHeight() - 2.0f * inset, 0.0f);
        // n segments have n - 1 gaps between them: a body 306 wide with 3 choices leaves 300
        // inside the insets, minus 6 for gaps, so 98 each, starting at 0, 101 and 202.
        const auto segmentWidth = (innerWidth - (float) (n - 1) * gap) / (float) n;

        for (int i = 0; i < n; ++i)
        {
            const juce::Rectangle<float> segment ((segmentWidth + gap) * (float) i + (body.getX() + inset), body.getY() + inset,
                                                  segmentWidth, innerHeight);
            const bool selected = switchMode ? selectedIndex > 0 : i == selectedIndex;

            if (selected)
            {
                const juce::Rectangle<float> glow (segment.getX() - glowSpread, segment.getY() - glowSpread,
                                                   juce::jmax (segmentWidth + 2.0f * glowSpread, 0.0f),
                                                   juce::jmax (innerHeight + 2.0f * glowSpread, 0.0f));
                // The glow goes down first and reaches 2 units out, less than the 3-unit gap, so
                // it stays clear of the neighbouring segments.
                g.setColour (accents.accent0.withAlpha (glowAlpha));
                g.fillRoundedRectangle (glow, glowCornerSize);
                g.setGradientFill ({ accents.accent0, segment.getX(), segment.getY(),
                                     accents.accent1, segment.getRight(), segment.getBottom(), false });
                g.fillRoundedRectangle (segment, segmentCornerSize);
                // Replaces the gradient fill, since drawTrackedText() below draws in whatever
                // colour is current.
                g.setColour (juce::Colours::white);
            }
            else
            {
                g.setColour (palette[secondaryText]);
            }

            drawTrackedText (g, choices[i], segment, font, textTracking, juce::Justification::centred);
        }
    }
} // namespace zav
