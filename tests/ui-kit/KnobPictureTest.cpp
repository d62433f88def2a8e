#include "UiKitFixture.h"

#include "ui-kit/LookAndFeel.h"
#include "ui-kit/Palette.h"
#include "ui-kit/SharedGfx.h"

#include <cmath>

// Paints knobs and a panel into images, checks pixels at points the painter fixes, and leaves the
// pictures in the tests' output folder for a person to look at.

namespace
{
    using zavtest::UiKitTest;

    struct KnobSpec
    {
        const char* label;
        juce::Rectangle<float> bounds; // centres at pixel centres (x.5), so thin lines cover whole pixels
        float p;
        bool bipolar, hovered, enabled;
    };

    const KnobSpec knobs[] = {
        { "DRIVE", { 40.5f, 40.5f, 120.0f, 120.0f }, 0.7f, false, false, true },
        { "TONE", { 190.5f, 40.5f, 120.0f, 120.0f }, 0.25f, true, false, true },
        { "MIX", { 340.5f, 40.5f, 120.0f, 120.0f }, 0.5f, false, false, false },
        { "SHAPE", { 500.5f, 70.5f, 54.0f, 54.0f }, 0.35f, false, true, true },
    };

    const juce::Rectangle<float> panel { 16.0f, 16.0f, 568.0f, 200.0f };

    juce::Image paintGallery()
    {
        juce::Image image (juce::Image::ARGB, 600, 232, true);
        juce::Graphics g (image);
        const auto& p = zav::currentPalette();

        g.fillAll (p[zav::windowBackground]);
        zav::drawPanel (g, panel, 14.0f);

        for (const auto& k : knobs)
        {
            zav::drawKnob (g, k.bounds, k.p, k.bipolar, k.hovered, k.enabled);
            g.setColour (p[zav::mainText]);
            zav::drawTrackedText (g, k.label, { k.bounds.getX() - 10.0f, k.bounds.getBottom() + 4.0f, k.bounds.getWidth() + 20.0f, 16.0f },
                                  zav::makeFont (11.0f, 2), 2.0f, juce::Justification::centred);
        }

        return image;
    }

    int distance (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    }

    juce::Colour pixel (const juce::Image& image, juce::Point<float> at)
    {
        return image.getPixelAt ((int) std::floor (at.x), (int) std::floor (at.y));
    }
} // namespace

TEST_F (UiKitTest, PaintedKnobsShowCapDotTicksAndGap)
{
    for (const bool light : { false, true })
    {
        zav::lightTheme = light;
        const auto image = paintGallery();
        const auto& accents = zav::accentColours();
        const auto name = juce::String (light ? "light" : "dark");

        for (const auto& k : knobs)
        {
            const auto centre = k.bounds.getCentre();
            const auto s = k.bounds.getWidth();
            const auto r = s * 0.5f - 3.0f;
            const auto v = k.p * 4.712389f - 2.3561945f;
            const auto label = name + " " + k.label;

            if (k.enabled)
            {
                // Cap centre: the middle of the cap gradient.
                const auto capMiddle = light ? juce::Colour (0xffffffff).interpolatedWith (juce::Colour (0xffe6eaf2), 0.5f)
                                             : juce::Colour (0xff262f42).interpolatedWith (juce::Colour (0xff090c13), 0.5f);
                EXPECT_LE (distance (pixel (image, centre), capMiddle), 6) << label;

                // The white value dot on the arc.
                const juce::Point<float> dot { centre.x + 0.78f * r * std::sin (v), centre.y - 0.78f * r * std::cos (v) };
                EXPECT_LE (distance (pixel (image, dot), juce::Colours::white), 6) << label;

                // The tick straight up, lit in the middle accent colour or unlit in the tick colour.
                const juce::Point<float> top { centre.x, centre.y - 0.94f * r };
                const auto topLit = k.bipolar || k.p >= 0.5f;
                const auto tickColour = topLit ? accents.accent0.interpolatedWith (accents.accent1, 0.5f) : zav::currentPalette()[zav::knobTick];
                EXPECT_LE (distance (pixel (image, top), tickColour), 6) << label;
            }
            else
            {
                // Faded: the dot lets the arc below show through.
                const juce::Point<float> dot { centre.x + 0.78f * r * std::sin (v), centre.y - 0.78f * r * std::cos (v) };
                EXPECT_GT (distance (pixel (image, dot), juce::Colours::white), 40) << label;
            }

            // The gap at the bottom shows the panel: no tick, no track, beyond the body's shadow.
            const juce::Point<float> gap { centre.x, centre.y + 0.94f * r };
            const juce::Point<float> panelAtSameHeight { panel.getRight() - 8.0f, gap.y };
            EXPECT_LE (distance (pixel (image, gap), pixel (image, panelAtSameHeight)), 2) << label;
        }

        zavtest::writePng (image, "ui-kit/knobs-" + name);
    }

    // The product's accent pair, as its editor sets it.
    zav::lightTheme = false;
    zav::accentColours().accent0 = juce::Colour (0xffff3d2e);
    zav::accentColours().accent1 = juce::Colour (0xffffc23a);
    zavtest::writePng (paintGallery(), "ui-kit/knobs-dark-product-accents");
}
