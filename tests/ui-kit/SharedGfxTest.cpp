/*
 * Checks the shared typefaces, the embedded logo and the drawing helpers for fonts, tracked text
 * and panels. The drawing tests run a helper against a recording graphics context and compare the
 * glyph positions or fills it produced, so no pixels are involved. SharedGfx is a single instance
 * that lives until JUCE shuts down; the shutdown test therefore starts and stops JUCE itself
 * instead of using the fixture.
 */
#include "UiKitFixture.h"

#include "ui-kit/Palette.h"
#include "ui-kit/SharedGfx.h"

#include <BinaryData.h>

namespace
{
    using zavtest::UiKitTest;

    // The area lies away from the origin, so a helper that ignored its x or y would give wrong
    // positions. Its right edge is 210 and its centre is (110, 35).
    const juce::Rectangle<float> area { 10.0f, 20.0f, 200.0f, 30.0f };

    struct Layout
    {
        float width;                        // returned by drawTrackedText
        std::vector<juce::Point<float>> at; // origins of the drawn glyphs
    };

    // Returns both what the function reports and what it drew. The width is filled in while the
    // recording runs, and the positions are read from the finished recording.
    Layout drawTracked (const juce::String& text, const juce::Font& font, float tracking, int flags)
    {
        Layout layout {};
        const auto recording = zavtest::record ([&] (juce::Graphics& g) { layout.width = zav::drawTrackedText (g, text, area, font, tracking, flags); });

        for (const auto& op : recording.glyphs())
            layout.at.push_back (op.position);

        return layout;
    }

    float naturalWidth (const juce::String& text, const juce::Font& font)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        // A count of -1 takes in the glyphs to the end, and true includes white space, so that the
        // space in a text like A B is measured as well.
        return glyphs.getBoundingBox (0, -1, true).getWidth();
    }
} // namespace

TEST_F (UiKitTest, SharedGfxHoldsTheThreePoppinsFaces)
{
    auto* gfx = zav::SharedGfx::getInstance();
    ASSERT_NE (gfx, nullptr);
    EXPECT_EQ (zav::SharedGfx::getInstance(), gfx);

    const std::pair<juce::Typeface*, const char*> faces[] = {
        { gfx->regular.get(), "Regular" }, { gfx->medium.get(), "Medium" }, { gfx->bold.get(), "Bold" }
    };

    for (const auto& [face, style] : faces)
    {
        ASSERT_NE (face, nullptr) << style;
        EXPECT_EQ (face->getName(), "Poppins");
        EXPECT_EQ (face->getStyle(), style);
    }

    EXPECT_EQ (gfx->getMediumTypeface(), gfx->medium);
    // Creating the instance loads the typefaces but leaves both images invalid.
    EXPECT_FALSE (gfx->logo.isValid());
    EXPECT_FALSE (gfx->lightLogo.isValid());
}

TEST (SharedGfx, IsDeletedAtShutdownAndCanBeMadeAgain)
{
    {
        // When the last of these initialisers goes out of scope, JUCE shuts down and deletes the
        // objects registered for that moment. An initialiser still alive elsewhere would keep the
        // instance in place and fail the check below.
        const juce::ScopedJuceInitialiser_GUI gui;
        ASSERT_NE (zav::SharedGfx::getInstance(), nullptr);
    }

    // The ordinary getInstance would build a new object here and hide whether the old one had been
    // cleared.
    EXPECT_EQ (zav::SharedGfx::getInstanceWithoutCreating(), nullptr);

    const juce::ScopedJuceInitialiser_GUI gui;
    auto* again = zav::SharedGfx::getInstance();
    ASSERT_NE (again, nullptr);
    EXPECT_NE (again->bold, nullptr);
}

TEST (EmbeddedResources, LogoIsA500By200ImageWithTransparency)
{
    const auto logo = juce::ImageFileFormat::loadFrom (BinaryData::nimbara_logo_png, (size_t) BinaryData::nimbara_logo_pngSize);

    ASSERT_TRUE (logo.isValid());
    EXPECT_EQ (logo.getWidth(), 500);
    EXPECT_EQ (logo.getHeight(), 200);
    EXPECT_TRUE (logo.hasAlphaChannel());
    // Opposite corners must be fully clear, which an alpha channel alone does not guarantee, since
    // it could be opaque throughout.
    EXPECT_EQ (logo.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (logo.getPixelAt (499, 199).getAlpha(), 0);

    int opaque = 0;

    // Every second pixel in both directions is sampled, 250 x 100 = 25000 in all, so the limit of
    // 500 asks for more than 2 percent solid pixels.
    for (int y = 0; y < logo.getHeight(); y += 2)
        for (int x = 0; x < logo.getWidth(); x += 2)
            opaque += logo.getPixelAt (x, y).getAlpha() == 0xff ? 1 : 0;

    EXPECT_GT (opaque, 500) << "the wordmark should have solid pixels";
}

TEST_F (UiKitTest, MakeFontPicksTheFaceByWeight)
{
    auto* gfx = zav::SharedGfx::getInstance();
    // Weights of 2 and above give bold, 1 gives medium, and 0 and below give regular. The 7 and -1
    // cases show that values outside 0 to 2 fall to the nearest face.
    const std::pair<int, juce::Typeface*> cases[] = {
        { 7, gfx->bold.get() }, { 2, gfx->bold.get() }, { 1, gfx->medium.get() }, { 0, gfx->regular.get() }, { -1, gfx->regular.get() }
    };

    for (const auto& [weight, face] : cases)
    {
        const auto font = zav::makeFont (12.5f, weight);

        // The pointers are compared, so the font must use the shared typeface itself and not
        // another one with the same name and style.
        EXPECT_EQ (font.getTypefacePtr().get(), face) << "weight " << weight;
        EXPECT_EQ (font.getTypefaceName(), "Poppins");
        EXPECT_EQ (font.getTypefaceStyle(), face->getStyle());
        EXPECT_FLOAT_EQ (font.getHeight(), 12.5f);
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.0f);
        EXPECT_FLOAT_EQ (font.getHorizontalScale(), 1.0f);
        EXPECT_FALSE (font.isUnderlined());
    }

    EXPECT_TRUE (zav::makeFont (12.0f, 2).isBold());
    EXPECT_FALSE (zav::makeFont (12.0f, 1).isBold());
}

TEST_F (UiKitTest, TrackedTextAddsTrackingBetweenCharacters)
{
    const auto font = zav::makeFont (14.0f, 2);

    // The glyph count is kept apart from the text length because a space takes part in the
    // tracking but draws nothing: A B has three characters and two glyphs.
    struct Case
    {
        juce::String text;
        int drawnGlyphs;
    };

    // Code points, not bytes, count: the two accented letters and the triangle are one each.
    const Case cases[] = { { "ABC", 3 }, { "A B", 2 }, { juce::String::fromUTF8 ("\xc3\x84\xc3\x96\xe2\x96\xbe"), 3 }, { "W", 1 } };

    for (const auto& c : cases)
    {
        const auto plain = drawTracked (c.text, font, 0.0f, juce::Justification::centredLeft);
        const auto tracked = drawTracked (c.text, font, 2.0f, juce::Justification::centredLeft);
        const auto n = c.text.length();

        EXPECT_NEAR (plain.width, naturalWidth (c.text, font), 1.0e-4f) << c.text;
        // Tracking goes between characters and not after the last one. Three characters at 2.0 add
        // 4, and a single one adds 0.
        EXPECT_NEAR (tracked.width, plain.width + 2.0f * (float) (n - 1), 1.0e-4f) << c.text;
        ASSERT_EQ (tracked.at.size(), (size_t) c.drawnGlyphs) << c.text;
        ASSERT_EQ (plain.at.size(), tracked.at.size());

        EXPECT_NEAR (tracked.at.front().x, area.getX(), 1.0e-4f);
        // The last character in each of these texts is visible, so its glyph carries the whole
        // added shift of n - 1 gaps.
        EXPECT_NEAR (tracked.at.back().x - plain.at.back().x, 2.0f * (float) (n - 1), 1.0e-4f) << c.text;
    }
}

TEST_F (UiKitTest, TrackedTextOfNothingDrawsNothing)
{
    // With no characters, counting n - 1 gaps would give a width of -3, so the empty text needs
    // its own result of 0.
    const auto empty = drawTracked ({}, zav::makeFont (14.0f, 0), 3.0f, juce::Justification::centred);

    EXPECT_EQ (empty.width, 0.0f);
    EXPECT_TRUE (empty.at.empty());
}

TEST_F (UiKitTest, TrackedTextJustifiesHorizontallyAndAlwaysCentresTheBaseline)
{
    const auto font = zav::makeFont (11.0f, 2);
    const auto width = drawTracked ("SERIAL", font, 2.0f, 0).width;
    // This places the middle of the span from ascent to descent on the area's centre. With an
    // ascent of 8 and a descent of 3, the baseline would be 35 + 2.5 = 37.5, and the text would
    // span 29.5 to 40.5.
    const auto baseline = area.getCentreY() + (font.getAscent() - font.getDescent()) * 0.5f;

    // The plain numbers are JUCE justification flags added together: 32 centres vertically, and 4,
    // 2 and 1 mean centred, right and left. Flags without a horizontal part start at the left. The
    // top and bottom cases expect the same baseline as the others, so the vertical part has no
    // effect.
    const std::pair<int, float> cases[] = {
        { 36, area.getCentreX() - width * 0.5f }, // centred
        { 34, area.getRight() - width },          // right, vertically centred
        { 33, area.getX() },                      // left, vertically centred
        { 0, area.getX() },
        { juce::Justification::topRight, area.getRight() - width },
        { juce::Justification::bottomLeft, area.getX() },
        { juce::Justification::centredTop, area.getCentreX() - width * 0.5f },
    };

    for (const auto& [flags, startX] : cases)
    {
        const auto layout = drawTracked ("SERIAL", font, 2.0f, flags);

        ASSERT_FALSE (layout.at.empty());
        EXPECT_NEAR (layout.at.front().x, startX, 1.0e-3f) << "flags " << flags;
        EXPECT_NEAR (layout.at.front().y, baseline, 1.0e-3f) << "flags " << flags;
    }
}

TEST_F (UiKitTest, PanelPaintsShadowBodyOutlineAndHighlight)
{
    for (const bool light : { false, true })
    {
        zav::lightTheme = light;
        const auto& p = zav::currentPalette();
        const auto fills = zavtest::record ([] (juce::Graphics& g) { zav::drawPanel (g, { 0.0f, 0.0f, 100.0f, 50.0f }, 14.0f); })
                               .fills();

        // The fills are checked in paint order: shadow, body, outline, highlight. A changed order
        // would cover one layer with another even if each shape stayed the same.
        ASSERT_EQ (fills.size(), 4u);

        EXPECT_EQ (fills[0].colour().getARGB(), light ? 0x0f000000u : 0x47000000u);
        // The shadow is the panel grown by 2 on each side and moved down by 6: y is 0 - 2 + 6 = 4,
        // and the size becomes 104 x 54.
        EXPECT_EQ (fills[0].bounds, juce::Rectangle<float> (-2.0f, 4.0f, 104.0f, 54.0f));

        // The gradient pointer is null for a flat fill, so this has to stop the test before it is
        // dereferenced.
        ASSERT_TRUE (fills[1].fill.isGradient());
        const auto& body = *fills[1].fill.gradient;
        EXPECT_FALSE (body.isRadial);
        EXPECT_EQ (body.getColour (0), p[zav::panelTop]);
        EXPECT_EQ (body.getColour (1), p[zav::panelBottom]);
        EXPECT_EQ (body.point1, juce::Point<float> (0.0f, 0.0f));
        EXPECT_EQ (body.point2, juce::Point<float> (0.0f, 50.0f));
        EXPECT_EQ (fills[1].bounds, juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 50.0f));

        // A 1-unit stroke centred on (0.5, 0.5, 99, 49).
        EXPECT_EQ (fills[2].colour(), p[zav::outline]);
        EXPECT_EQ (fills[2].bounds, juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 50.0f));

        EXPECT_EQ (fills[3].colour().getARGB(), light ? 0xffffffffu : 0x0affffffu);
        // The highlight keeps clear of the rounded corners: it starts at the radius of 14 and is
        // 100 - 2 x 14 = 72 wide.
        EXPECT_EQ (fills[3].bounds, juce::Rectangle<float> (14.0f, 0.5f, 72.0f, 1.0f));
    }
}
