/*
 * Paints a two-position theme switch and changes the theme when the mouse is released. The
 * component keeps no position of its own: mouseUp flips the shared lightTheme flag, and paint
 * reads it to place the thumb and colour the icons. Repainting is left to the onChange handler,
 * since nothing here asks for it.
 */
#include "ThemeToggle.h"

#include "ControlBody.h"
#include "Palette.h"
#include "SettingsFolder.h"

namespace zav
{
    namespace
    {
        constexpr float thumbCornerSize = 7.0f;

        // The icon of the current theme lies on the thumb and is white; the other one is grey.
        const juce::Colour moonGreyColour { 0xff8a93a6 };
        const juce::Colour sunGreyColour { 0xff6b7487 };

        constexpr float moonDiameter = 12.0f;
        constexpr float moonCutDiameter = 11.0f;
        constexpr juce::Point<float> moonCutOffset { 3.3f, -3.1f }; // centre of the cut, from the moon's centre

        constexpr float sunDiameter = 6.6f;
        constexpr int sunRays = 8;
        constexpr float rayInnerRadius = 5.2f;
        constexpr float rayOuterRadius = 7.2f;
        constexpr float rayThickness = 1.5f;

        void drawMoon (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour)
        {
            juce::Path disc;
            disc.addEllipse (juce::Rectangle<float> (moonDiameter, moonDiameter).withCentre (centre));

            auto moon = disc;
            moon.addEllipse (juce::Rectangle<float> (moonCutDiameter, moonCutDiameter).withCentre (centre + moonCutOffset));
            // The cut reaches about 10 units from the moon's centre towards the upper right, while
            // the disc's radius is 6. Even-odd filling would therefore also paint the part of the
            // cut outside the disc, which the clip below removes.
            moon.setUsingNonZeroWinding (false);

            // Clipped to the disc, the even-odd fill leaves the disc minus the cut: a crescent.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (disc);
            g.setColour (colour);
            g.fillPath (moon);
        }

        void drawSun (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour)
        {
            g.setColour (colour);
            g.fillEllipse (juce::Rectangle<float> (sunDiameter, sunDiameter).withCentre (centre));

            for (int i = 0; i < sunRays; ++i)
            {
                // Rays are 45 degrees apart. With sine for x and minus cosine for y, ray 0 points
                // straight up and the rest follow clockwise: ray 2 runs right, from x + 5.2 to x +
                // 7.2.
                const auto angle = (float) i * juce::MathConstants<float>::twoPi * (1.0f / (float) sunRays);
                const auto s = std::sin (angle);
                const auto c = std::cos (angle);
                g.drawLine (centre.x + rayInnerRadius * s, centre.y - rayInnerRadius * c,
                            centre.x + rayOuterRadius * s, centre.y - rayOuterRadius * c, rayThickness);
            }
        }
    } // namespace

    ThemeToggle::ThemeToggle()
    {
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    ThemeToggle::~ThemeToggle() = default;

    void ThemeToggle::mouseUp (const juce::MouseEvent&)
    {
        // Only the message thread writes the flag, so a load and a store are enough.
        lightTheme = ! lightTheme.load();
        // Must come after the flag is stored, because writeThemeFile takes the word it writes from
        // lightTheme. The handler runs last, when the flag already holds the new theme.
        writeThemeFile();

        if (onChange)
            onChange();
    }

    void ThemeToggle::paint (juce::Graphics& g)
    {
        const auto body = drawControlBody (g, *this, false);
        const bool light = lightTheme.load();
        const auto& accents = accentColours();

        const auto inner = body.reduced (3.0f);
        const auto halfWidth = inner.getWidth() / 2.0f;
        // Each half gives up one unit at both ends: an inner width of 60 yields two halves 28 wide
        // with a gap of 2 between them. The clamp stops a very narrow control from producing
        // negative widths.
        const juce::Rectangle<float> leftHalf (inner.getX() + 1.0f, inner.getY(), juce::jmax (halfWidth - 2.0f, 0.0f), inner.getHeight());
        const juce::Rectangle<float> rightHalf (inner.getX() + halfWidth + 1.0f, inner.getY(),
                                                juce::jmax (inner.getWidth() - halfWidth - 2.0f, 0.0f), inner.getHeight());

        // Dark puts the thumb on the left under the moon, light on the right under the sun. It is
        // filled before the icons, which would otherwise be hidden beneath it.
        const auto thumb = light ? rightHalf : leftHalf;
        g.setGradientFill ({ accents.accent0, thumb.getTopLeft(), accents.accent1, thumb.getBottomRight(), false });
        g.fillRoundedRectangle (thumb, thumbCornerSize);

        drawMoon (g, leftHalf.getCentre(), light ? moonGreyColour : juce::Colours::white);
        drawSun (g, rightHalf.getCentre(), light ? juce::Colours::white : sunGreyColour);
    }
} // namespace zav
