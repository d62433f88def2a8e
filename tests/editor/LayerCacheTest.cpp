#include "EditorFixture.h"
#include "WindowFixture.h"

#include "editor/LayerCache.h"

namespace
{
    const juce::Rectangle<float> area { 10.0f, 20.0f, 200.0f, 100.0f };

    void paintLayer (juce::Graphics& g, juce::Colour colour)
    {
        // The layer is painted from its own origin, so both paths have to move it to the area's
        // position: the cache by itself, the direct path with a translation.
        g.setGradientFill ({ colour, 100.0f, 50.0f, colour.withAlpha ((juce::uint8) 0), 0.0f, 0.0f, true });
        g.fillRoundedRectangle ({ 0.0f, 0.0f, 200.0f, 100.0f }, 12.0f);
    }

    juce::Image render (float scale, const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (240.0f * scale), juce::roundToInt (140.0f * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        paint (g);
        return image;
    }

    using LayerCacheTest = editortest::EditorTest;
} // namespace

TEST_F (LayerCacheTest, DrawsWhatThePainterWouldAndRepaintsOnlyWhenNeeded)
{
    LayerCache cache;
    int paints = 0;
    const auto red = juce::Colour (0xffff3d2e), blue = juce::Colour (0xff2e6bff);

    auto cached = [&] (juce::Colour colour) {
        return [&, colour] (juce::Graphics& g) {
            cache.draw (g, area, { colour.getARGB(), 0, 0 }, [&, colour] (juce::Graphics& layer) {
                ++paints;
                paintLayer (layer, colour);
            });
        };
    };

    auto direct = [] (juce::Colour colour) {
        return [colour] (juce::Graphics& g) {
            g.addTransform (juce::AffineTransform::translation (area.getPosition()));
            paintLayer (g, colour);
        };
    };

    struct Step
    {
        float scale;
        juce::Colour colour;
        int paintsAfter; // the size in pixels or the key changed, or neither
    };

    for (const auto& step : { Step { 1.0f, red, 1 }, Step { 1.0f, red, 1 }, Step { 1.6f, red, 2 }, Step { 1.6f, red, 2 },
                              Step { 1.6f, blue, 3 }, Step { 0.6f, blue, 4 } })
    {
        SCOPED_TRACE (juce::String (step.scale) + " " + step.colour.toString());
        EXPECT_LE (windowtest::largestDifference (render (step.scale, cached (step.colour)), render (step.scale, direct (step.colour))), 2);
        EXPECT_EQ (paints, step.paintsAfter);
    }

    // A vector device records the drawing itself, every time.
    const auto recording = zavtest::record (cached (red));
    EXPECT_EQ (paints, 5);
    ASSERT_EQ (recording.fills().size(), 1u);
    EXPECT_TRUE (recording.fills()[0].fill.isGradient());
    EXPECT_EQ (recording.fills()[0].bounds, area);
}

TEST_F (LayerCacheTest, PlacesItsPixelsOpaqueAndExactlyWhateverTheContextHolds)
{
    // A layer covering its whole area, in both kinds of cache, at whole and fractional scales:
    // placed device pixel for image pixel, as drawing it directly would give, also when the
    // context's colour before it is translucent (an image is drawn with the context's opacity).
    const auto colour = juce::Colour (0xff2e6bff);
    const auto paintCovering = [colour] (juce::Graphics& g) {
        g.setColour (colour);
        g.fillRect (0.0f, 0.0f, 200.0f, 100.0f);
        paintLayer (g, colour.contrasting());
    };

    for (const auto alpha : { LayerCache::Alpha::kept, LayerCache::Alpha::opaque })
        for (const float scale : { 1.0f, 1.6f, 2.0f })
        {
            SCOPED_TRACE (juce::String (alpha == LayerCache::Alpha::opaque ? "opaque " : "kept ") + juce::String (scale));
            LayerCache cache (alpha);

            const auto cached = render (scale, [&] (juce::Graphics& g) {
                g.setColour (juce::Colours::red.withAlpha (0.3f));
                cache.draw (g, area, {}, paintCovering);
            });
            const auto direct = render (scale, [&] (juce::Graphics& g) {
                g.addTransform (juce::AffineTransform::translation (area.getPosition()));
                paintCovering (g);
            });

            // A gradient evaluated at another offset may round one level apart; a misplaced or
            // translucent image is far off.
            EXPECT_LE (windowtest::largestDifference (cached, direct), 1);
        }
}

TEST_F (LayerCacheTest, PlacesThePartUnderASmallClipWhereTheWholeImagePutsIt)
{
    // A repaint of a small area places only the part of the image under it. A layer of unit
    // cells in distinct colours shows a part placed one pixel off; a context offset by fractions
    // of a pixel and scales whose reciprocals round make the part's position inexact to compute.
    const auto paintCells = [] (juce::Graphics& g) {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
            {
                g.setColour (juce::Colour ((juce::uint8) (x * 37), (juce::uint8) (y * 53), (juce::uint8) (x * y), (juce::uint8) 255));
                g.fillRect ((float) x, (float) y, 1.0f, 1.0f);
            }
    };

    struct Placement
    {
        float scale;
        juce::Point<float> deviceOffset;
        juce::Rectangle<float> area;
    };

    for (const auto& p : { Placement { 1.0f, {}, area }, Placement { 1.6f, { 0.3f, 0.7f }, area },
                           Placement { 3.2f, { 0.5f, 0.49f }, { 0.0f, 0.0f, 200.0f, 100.0f } },
                           Placement { 2.5f, { 0.25f, 0.5f }, { 7.0f, 3.0f, 200.0f, 100.0f } },
                           Placement { 1.37f, { 0.9f, 0.1f }, area }, Placement { 0.6f, { 0.5f, 0.5f }, area } })
        for (const auto alpha : { LayerCache::Alpha::kept, LayerCache::Alpha::opaque })
        {
            SCOPED_TRACE (juce::String (p.scale) + " " + p.deviceOffset.toString() + " " + p.area.toString());
            LayerCache cache (alpha);
            juce::Image whole (juce::Image::ARGB, juce::roundToInt (240.0f * p.scale), juce::roundToInt (140.0f * p.scale), true);
            auto part = whole.createCopy();
            const auto paint = [&] (juce::Image& image, const juce::Rectangle<int>& deviceClip) {
                juce::Graphics g (image);
                g.reduceClipRegion (deviceClip);
                g.addTransform (juce::AffineTransform::scale (p.scale).translated (p.deviceOffset));
                cache.draw (g, p.area, {}, paintCells);
            };

            paint (whole, whole.getBounds());

            // Small repaints along the diagonal: parts starting at every column and row.
            for (int i = 0; i < juce::jmin (whole.getWidth(), whole.getHeight()) - 1; ++i)
            {
                const juce::Rectangle<int> clip (i, i, 2, 2);
                part.clear (clip);
                paint (part, clip);

                if (windowtest::largestDifference (part.getClippedImage (clip), whole.getClippedImage (clip)) != 0)
                {
                    ADD_FAILURE() << "a part placed differently at " << clip.toString();
                    break;
                }
            }
        }
}
