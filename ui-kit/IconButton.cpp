/*
 * Draws a small button and reports clicks through a callback. The button keeps no hover or pressed
 * state: entering and leaving just trigger a repaint, and drawControlBody asks the component
 * whether the mouse is over it. The kind is fixed at construction and decides which glyph paint
 * centres on the body.
 */
#include "IconButton.h"

#include "ControlBody.h"
#include "Palette.h"

namespace zav
{
    namespace
    {
        const juce::Colour lightIconColour { 0xff3b4458 };
        const juce::Colour darkIconColour { 0xffc9d1df };

        // Gear: 16 flats alternating between tooth tips and valleys, with a round hole.
        constexpr int gearFlats = 16;
        constexpr float toothRadius = 8.0f;
        constexpr float valleyRadius = 6.2f;
        // Must stay below half the step between flats, 2 pi / 32 = 0.196, or neighbouring corners
        // would cross. At 0.17 a flat covers 0.34 of the 0.393 step and leaves about 0.053 for the
        // slope to the next.
        constexpr float flatHalfAngle = 0.17f;
        constexpr float holeDiameter = 5.6f;

        // Chevron: half its width and half its height around the centre.
        constexpr float chevronHalfWidth = 2.5f;
        constexpr float chevronHalfHeight = 5.0f;

        juce::Path makeGear (juce::Point<float> centre)
        {
            juce::Path gear;
            bool first = true;

            for (int i = 0; i < gearFlats; ++i)
            {
                const auto angle = (float) i * juce::MathConstants<float>::twoPi * (1.0f / (float) gearFlats);
                // Flat 0 is a tooth, so one tooth points straight up. The number of flats must be
                // even for tips and valleys to keep alternating where the outline closes.
                const auto radius = i % 2 == 0 ? toothRadius : valleyRadius;

                for (const auto corner : { angle - flatHalfAngle, angle + flatHalfAngle })
                {
                    // Angles run clockwise from twelve o'clock, and y is subtracted because it
                    // grows downwards.
                    const juce::Point<float> point (centre.x + radius * std::sin (corner), centre.y - radius * std::cos (corner));

                    if (first)
                        gear.startNewSubPath (point);
                    else
                        gear.lineTo (point);

                    first = false;
                }
            }

            gear.closeSubPath();
            gear.addEllipse (centre.x - holeDiameter * 0.5f, centre.y - holeDiameter * 0.5f, holeDiameter, holeDiameter);
            gear.setUsingNonZeroWinding (false); // keeps the hole open
            return gear;
        }
    } // namespace

    IconButton::IconButton (int kindToShow)
        : kind (kindToShow)
    {
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    IconButton::~IconButton() = default;

    void IconButton::mouseEnter (const juce::MouseEvent&)
    {
        repaint();
    }

    void IconButton::mouseExit (const juce::MouseEvent&)
    {
        repaint();
    }

    // JUCE sends the release to the component that received the press, wherever the pointer is by
    // then, hence the position test. An unset onClick is skipped, and every mouse button counts.
    void IconButton::mouseUp (const juce::MouseEvent& event)
    {
        // A press dragged off the button and released outside is no click.
        if (getLocalBounds().contains (event.getPosition()) && onClick)
            onClick();
    }

    void IconButton::paint (juce::Graphics& g)
    {
        const auto centre = drawControlBody (g, *this, true).getCentre();

        g.setColour (lightTheme.load() ? lightIconColour : darkIconColour);

        if (kind == menuKind)
        {
            g.fillPath (makeGear (centre));
            return;
        }

        // The sign mirrors the chevron: for the previous kind m is -2.5, so the arms start 2.5
        // right of the centre and the tip lies 2.5 left of it.
        const auto m = kind == previousKind ? -chevronHalfWidth : chevronHalfWidth;
        juce::Path chevron;
        chevron.startNewSubPath (centre.x - m, centre.y - chevronHalfHeight);
        chevron.lineTo (centre.x + m, centre.y);
        chevron.lineTo (centre.x - m, centre.y + chevronHalfHeight);
        g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
} // namespace zav
