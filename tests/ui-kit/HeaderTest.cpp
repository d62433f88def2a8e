/*
 * Builds header bars offscreen and checks them in two ways. Layout and drawing tests read
 * component bounds or a recording of the paint calls, so exact coordinates, colours and gradient
 * stops can be compared. The image tests render the bar over a backdrop and measure which columns
 * carry ink, which shows where text and logo really land. The theme flag, accents and logo images
 * are global state, so a test sets the theme it needs before painting and reads the palette only
 * afterwards. The logo recolouring is tested separately on a tiny hand-made image.
 */
#include "WidgetFixture.h"

#include "ui-kit/Header.h"
#include "ui-kit/Palette.h"
#include "ui-kit/SharedGfx.h"

using namespace widgettest;

namespace
{
    // Puts a header of 1100 x 92 units at the backdrop's origin, so header coordinates and pixels
    // of the painted backdrop coincide. Both members are fully built before the constructor body
    // wires them together.
    class HeaderTest : public zavtest::UiKitTest
    {
    protected:
        HeaderTest()
        {
            backdrop.setSize (1100, 92);
            backdrop.addAndMakeVisible (header);
            header.setBounds (0, 0, 1100, 92);
        }

        // Members are destroyed in reverse order, so the header goes first and takes itself out of
        // a backdrop that still exists.
        Backdrop backdrop;
        zav::Header header { "ZAV-VORN", "VOCAL DRIVE & DISTORTION" };
    };

    // Compares the colour channels one by one and ignores alpha. The test is strict: at tolerance
    // 80 a channel difference of 80 still counts as equal and 81 as different.
    bool differs (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs (a.getRed() - b.getRed()) > tolerance || std::abs (a.getGreen() - b.getGreen()) > tolerance
               || std::abs (a.getBlue() - b.getBlue()) > tolerance;
    }

    /** Leftmost and rightmost columns within `area` whose pixels stand out from the background. */
    juce::Range<int> inkColumns (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
    {
        // -1 means no ink found yet. An area without ink therefore returns the range from -1 to 0,
        // which has length 1 and fails the callers' position checks.
        int left = -1, right = -1;

        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            for (int y = area.getY(); y < area.getBottom(); ++y)
            {
                if (differs (image.getPixelAt (x, y), background, 80))
                {
                    // Columns are scanned left to right, so the first hit fixes the left end while
                    // the right end moves on with each later hit.
                    if (left < 0)
                        left = x;
                    right = x;
                    // One differing pixel is enough for a column, so the rows below it need no
                    // look.
                    break;
                }
            }
        }

        // The end of a juce::Range is exclusive: ink in columns 26 to 115 comes back as 26 to 116,
        // with length 90.
        return { left, right + 1 };
    }
} // namespace

// The children form a row with gaps of 8 units that ends 22 units before the right edge: the menu
// button ends at 1044 + 34 = 1078 of 1100, and the toggle at 974 + 62 = 1036, 8 before the menu's
// 1044.
TEST_F (HeaderTest, ChildrenAreLaidOutFromTheRightEdge)
{
    struct Case
    {
        // A reference, so the same table reads the current bounds again after the header has been
        // resized.
        juce::Component& child;
        const char* name;
        juce::Rectangle<int> at1100;
    };

    const Case cases[] {
        { header.presetBox, "preset box", { 732, 28, 150, 34 } },
        { header.previousButton, "previous", { 890, 28, 34, 34 } },
        { header.nextButton, "next", { 932, 28, 34, 34 } },
        { header.themeToggle, "theme", { 974, 28, 62, 34 } },
        { header.menuButton, "menu", { 1044, 28, 34, 34 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.child.getBounds(), c.at1100) << c.name;

    // Changing the size lays the children out again before the call returns. The bar is 1100 - 800
    // = 300 units narrower, so each child must move left by 300 and keep its size and height in
    // the bar.
    header.setSize (800, 92);
    for (const auto& c : cases)
        EXPECT_EQ (c.child.getBounds(), c.at1100.translated (-300, 0)) << c.name << " at 800";
}

TEST_F (HeaderTest, ChildrenAreVisibleWithTheMenuButtonOnTop)
{
    // Listed from back to front, the order in which JUCE numbers child components. The last entry
    // is drawn last and gets the mouse first where children overlap.
    const juce::Component* expected[] { &header.presetBox, &header.previousButton, &header.nextButton,
                                        &header.themeToggle, &header.menuButton };

    // Stops here on a wrong count, because the loop below relies on five children matching the
    // five expected pointers.
    ASSERT_EQ (header.getNumChildComponents(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (header.getChildComponent (i), expected[i]) << i;
        EXPECT_TRUE (expected[i]->isVisible()) << i;
    }

    EXPECT_EQ (header.previousButton.kind, 0);
    EXPECT_EQ (header.nextButton.kind, 1);
    EXPECT_EQ (header.menuButton.kind, 2);
}

// Works on plain images without the fixture. The samples cover the cases where a recolouring
// through hue, saturation and brightness can go wrong: transparent, grey, already saturated,
// partly transparent and white.
TEST (LightLogo, KeepsHueAndAlphaDarkensAndSaturates)
{
    juce::Image logo (juce::Image::ARGB, 4, 2, true);
    logo.setPixelAt (0, 0, juce::Colour (0x00000000)); // transparent
    logo.setPixelAt (1, 0, juce::Colour (0xff808080)); // grey, saturation 0
    logo.setPixelAt (2, 0, juce::Colour (0xffff0000)); // pure red
    logo.setPixelAt (3, 0, juce::Colour (0xff3366cc));
    logo.setPixelAt (0, 1, juce::Colour (0x80ff0000)); // half-transparent red
    logo.setPixelAt (1, 1, juce::Colour (0xffffffff));

    const auto light = zav::makeLightLogo (logo);
    ASSERT_TRUE (light.isValid());
    EXPECT_EQ (light.getWidth(), 4);
    EXPECT_EQ (light.getHeight(), 2);

    EXPECT_EQ (light.getPixelAt (0, 0).getARGB(), 0x00000000u);
    // Grey also proves that zero saturation stays zero; any added saturation would give it a tint
    // and make the channels differ.
    EXPECT_EQ (light.getPixelAt (1, 0).getARGB(), 0xff464646u); // 128 x 0.55 = 70.4
    EXPECT_EQ (light.getPixelAt (2, 0).getARGB(), 0xff8c0000u); // 255 x 0.55 = 140.25
    EXPECT_EQ (light.getPixelAt (1, 1).getARGB(), 0xff8c8c8cu);

    const auto halfRed = light.getPixelAt (0, 1);
    // Alpha must survive exactly, while the red channel suffers rounding: 140 is stored as 140 x
    // 128 / 255, about 70, and reads back as about 139.
    EXPECT_EQ (halfRed.getAlpha(), 0x80);
    EXPECT_NEAR (halfRed.getRed(), 0x8c, 4); // stored premultiplied: read back within a few steps
    EXPECT_EQ (halfRed.getGreen(), 0);

    // 0xff3366cc: saturation 0.75 becomes 1, brightness 0.8 becomes 0.44, the hue stays.
    const auto original = juce::Colour (0xff3366cc);
    const auto recoloured = light.getPixelAt (3, 0);
    EXPECT_NEAR (recoloured.getHue(), original.getHue(), 0.01f);
    EXPECT_NEAR (recoloured.getSaturation(), 1.0f, 0.01f);
    EXPECT_NEAR (recoloured.getBrightness(), 0.8f * 0.55f, 0.01f);

    EXPECT_EQ (logo.getPixelAt (2, 0).getARGB(), 0xffff0000u); // the source is left alone
    // An invalid source gives an invalid result instead of an empty picture that looks usable.
    EXPECT_FALSE (zav::makeLightLogo (juce::Image()).isValid());
}

TEST_F (HeaderTest, FirstPaintLoadsBothLogosAndLaterPaintsReuseThem)
{
    auto* gfx = zav::SharedGfx::getInstance();
    ASSERT_NE (gfx, nullptr);
    // The images are shared between headers, so an earlier test may have loaded them. Emptying
    // both forces the next paint to load them again.
    gfx->logo = {};
    gfx->lightLogo = {};

    zav::lightTheme = true;
    paintComponent (backdrop);

    ASSERT_TRUE (gfx->logo.isValid());
    ASSERT_TRUE (gfx->lightLogo.isValid());
    EXPECT_EQ (gfx->logo.getBounds(), juce::Rectangle<int> (500, 200));
    EXPECT_EQ (gfx->lightLogo.getBounds(), juce::Rectangle<int> (500, 200));

    // Copying a juce::Image shares its pixel data, and == compares that identity, not the pixels.
    // Holding these copies also keeps the old data alive, so a reloaded image could not turn up at
    // the same address and pass as the old one.
    const auto logo = gfx->logo;
    const auto lightLogo = gfx->lightLogo;
    zav::lightTheme = false;
    paintComponent (backdrop);
    // Neither the theme switch above nor a second header instance may trigger another load.
    zav::Header second ("ZAV-VORN", "");
    second.setSize (1100, 92);
    paintComponent (second);

    EXPECT_EQ (gfx->logo, logo); // the very same images, not reloaded
    EXPECT_EQ (gfx->lightLogo, lightLogo);
}

TEST_F (HeaderTest, BackgroundTabAndLinesAtTheDesignSize)
{
    for (const bool light : { false, true })
    {
        SCOPED_TRACE (light ? "light" : "dark");
        zav::lightTheme = light;
        const auto& accents = zav::accentColours();
        const auto recording = recordPaint (header);
        const auto fills = recording.fills();
        // The checks below index the first four fills in drawing order: background, bottom line,
        // tab, glow line. Too few fills must stop the test before that.
        ASSERT_GE (fills.size(), 4u);

        // A see-through vertical gradient over the whole bar.
        const auto& background = fills[0];
        EXPECT_EQ (background.bounds, juce::Rectangle<float> (0, 0, 1100, 92));
        ASSERT_TRUE (background.fill.isGradient());
        EXPECT_EQ (background.fill.gradient->point1, juce::Point<float> (0, 0));
        EXPECT_EQ (background.fill.gradient->point2, juce::Point<float> (0, 92));
        EXPECT_EQ (background.fill.gradient->getColour (0).getARGB(), light ? 0xd9ffffffu : 0x59000000u);
        EXPECT_EQ (background.fill.gradient->getColour (1).getARGB(), light ? 0x59ffffffu : 0x00000000u);

        // The line takes the last row of the bar, from y = 91 to 92.
        EXPECT_EQ (fills[1].bounds, juce::Rectangle<float> (0, 91, 1100, 1));
        EXPECT_EQ (fills[1].colour(), zav::currentPalette()[zav::outline]);

        // The tab: (330, 0), (770, 0), (739, 92), (361, 92).
        const auto& tab = fills[2];
        EXPECT_EQ (tab.bounds, juce::Rectangle<float> (330, 0, 440, 92));
        // The tab's sides slant inwards by 31 units over the height of 92. At y = 91 the left side
        // is at 330 + 31 x 91 / 92, about 360.7, so 359 is outside and 362 inside; the right side
        // mirrors this at about 739.3.
        for (const auto& [x, y, inside] : {
                 std::tuple { 331.0f, 1.0f, true },
                 { 769.0f, 1.0f, true },
                 { 362.0f, 91.0f, true },
                 { 738.0f, 91.0f, true },
                 { 359.0f, 91.0f, false },
                 { 741.0f, 91.0f, false },
             })
            EXPECT_EQ (tab.path.contains (x, y), inside) << x << ", " << y;
        ASSERT_TRUE (tab.fill.isGradient());
        EXPECT_EQ (tab.fill.gradient->getColour (0).getARGB(), light ? 0x0a141e46u : 0x09ffffffu);
        EXPECT_EQ (tab.fill.gradient->getColour (1).getARGB(), 0x00000000u);

        // The glow line over the bottom line, fading in and out at its ends.
        const auto& glow = fills[3];
        // Two units high from y = 90, so its lower half covers the bottom line. It spans 380 units
        // centred on x = 550, and the gradient's end points must match these ends for the fade to
        // finish exactly there.
        EXPECT_EQ (glow.bounds, juce::Rectangle<float> (360, 90, 380, 2));
        ASSERT_TRUE (glow.fill.isGradient());
        const auto& g = *glow.fill.gradient;
        ASSERT_EQ (g.getNumColours(), 4);
        EXPECT_EQ (g.point1, juce::Point<float> (360, 0));
        EXPECT_EQ (g.point2, juce::Point<float> (740, 0));
        // The outer stops are the accents with zero alpha, not plain transparent black, so the
        // fade changes opacity and not hue.
        const std::pair<double, juce::Colour> stops[] {
            { 0.0, accents.accent0.withAlpha ((juce::uint8) 0) },
            { 0.3, accents.accent0 },
            { 0.7, accents.accent1 },
            { 1.0, accents.accent1.withAlpha ((juce::uint8) 0) },
        };
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR (g.getColourPosition (i), stops[i].first, 1.0e-6) << i;
            EXPECT_EQ (g.getColour (i), stops[i].second) << i;
        }
    }
}

TEST_F (HeaderTest, TitlePiecesShadowAndHighlightedLetter)
{
    for (const bool light : { false, true })
    {
        SCOPED_TRACE (light ? "light" : "dark");
        zav::lightTheme = light;
        const auto& accents = zav::accentColours();
        const auto titleColour = light ? zav::currentPalette()[zav::mainText] : juce::Colour (0xffe6e9f0);

        // After background, line, tab, glow line and the logo image come the title's fills.
        const auto recording = recordPaint (header);
        // The title is drawn as filled shapes and the subtitle as glyphs, so collecting the fills
        // that follow the first image yields just the title's pieces.
        std::vector<DrawOp> title;
        bool afterLogo = false;
        for (const auto& op : recording.ops)
        {
            if (op.kind == DrawOp::Kind::image && ! afterLogo)
                afterLogo = true;
            else if (afterLogo && op.kind == DrawOp::Kind::fill)
                title.push_back (op);
        }
        ASSERT_TRUE (afterLogo);

        // Dark: the shadows of "ZA" and "VORN" 2 units lower; then "ZA", the letter's glow (a fill
        // through the blurred letter's alpha) and gradient, "VORN".
        ASSERT_EQ (title.size(), light ? 4u : 6u);
        // The dark theme puts two shadow fills in front, which shifts the index of each later
        // piece by 2.
        const auto& lead = title[light ? 0 : 2];
        const auto& glow = title[light ? 1 : 3];
        const auto& letter = title[light ? 2 : 4];
        const auto& rest = title[light ? 3 : 5];
        EXPECT_EQ (glow.colour(), accents.accent0.withAlpha ((juce::uint8) 0x8c));

        if (! light)
        {
            EXPECT_EQ (title[0].colour().getARGB(), 0x99000000u);
            EXPECT_EQ (title[0].bounds, lead.bounds.translated (0, 2));
            EXPECT_EQ (title[1].bounds, rest.bounds.translated (0, 2));
        }

        EXPECT_EQ (lead.colour(), titleColour);
        EXPECT_EQ (rest.colour(), titleColour);
        ASSERT_TRUE (letter.fill.isGradient());
        EXPECT_EQ (letter.fill.gradient->getColour (0), accents.accent0);
        EXPECT_EQ (letter.fill.gradient->getColour (1), accents.accent1);
        // The gradient runs over the letter's own height, not the bar's, so both accents show in
        // full within the letter.
        EXPECT_FLOAT_EQ (letter.fill.gradient->point1.y, letter.bounds.getY());
        EXPECT_FLOAT_EQ (letter.fill.gradient->point2.y, letter.bounds.getBottom());

        // The pieces follow each other left to right on one line centred on y = 34.
        EXPECT_LT (lead.bounds.getRight(), letter.bounds.getX() + 2.0f);
        // Neighbouring pieces may overlap by up to 2 units, since bounds cover the glyph shapes
        // and not their advance widths.
        EXPECT_LT (letter.bounds.getRight(), rest.bounds.getX() + 2.0f);
        EXPECT_NEAR (rest.bounds.getBottom(), lead.bounds.getBottom(), 0.5f);
        EXPECT_NEAR (lead.bounds.getCentreY(), 34.0f, 4.0f);

        // The subtitle, in the accent (darkened in the light theme), tracked by 6.
        const auto glyphs = recording.glyphs();
        ASSERT_EQ (glyphs.size(), 21u); // "VOCAL DRIVE & DISTORTION" without its three spaces
        // Glyphs are recorded one at a time, so the first one stands for the subtitle's colour and
        // font.
        EXPECT_EQ (glyphs.front().colour(), light ? accents.accent0.interpolatedWith (juce::Colours::black, 0.35f) : accents.accent0);
        EXPECT_FLOAT_EQ (glyphs.front().font.getHeight(), 11.5f);
    }
}

// Complements the recorded checks with real pixels, since matching paint calls alone don't show
// where the ink of a font or a scaled image ends up.
TEST_F (HeaderTest, TitleLogoAndSubtitleLieWhereTheBarNeedsThem)
{
    for (const bool light : { false, true })
    {
        SCOPED_TRACE (light ? "light" : "dark");
        zav::lightTheme = light;
        const auto image = paintComponent (backdrop);

        // The logo fills (26, 27, 90, 36) and nothing left of it.
        const auto background = image.getPixelAt (10, 45);
        // The search area starts at x = 0, well left of the logo, so ink spilling over its left
        // edge would be found. The logo's right edge, 26 + 90 = 116, equals the exclusive end of
        // the range.
        const auto logoInk = inkColumns (image, { 0, 20, 160, 50 }, background);
        EXPECT_GE (logoInk.getStart(), 26);
        EXPECT_LE (logoInk.getEnd(), 116);
        EXPECT_GT (logoInk.getLength(), 45);

        // The title is centred on the bar, the tracked subtitle 3 units right of the centre.
        const auto titleInk = inkColumns (image, { 200, 10, 500, 46 }, background);
        EXPECT_NEAR ((titleInk.getStart() + titleInk.getEnd()) / 2.0, 550.0, 4.0);
        EXPECT_GT (titleInk.getLength(), 150);

        // The rows 64 to 75 end well above the glow line at y = 90, which would otherwise count as
        // ink and widen the range.
        const auto subtitleInk = inkColumns (image, { 300, 64, 500, 12 }, background);
        EXPECT_NEAR ((subtitleInk.getStart() + subtitleInk.getEnd()) / 2.0, 553.0, 3.0);
        EXPECT_GT (subtitleInk.getLength(), 200);
    }
}

TEST_F (HeaderTest, TitleWithoutAHyphenDrawsOnlyTheFixedPieces)
{
    zav::Header plain ("VORN", "");
    zav::Header full ("ZAV-VORN", "");
    Backdrop plainBackdrop, fullBackdrop;

    // Both headers get the same size and position, so the two ink ranges can be compared directly.
    // The pairs hold pointers because components can't be copied.
    for (auto [b, h] : { std::pair<Backdrop*, zav::Header*> { &plainBackdrop, &plain }, { &fullBackdrop, &full } })
    {
        b->setSize (1100, 92);
        b->addAndMakeVisible (*h);
        h->setBounds (0, 0, 1100, 92);
    }

    const auto plainImage = paintComponent (plainBackdrop);
    const auto fullImage = paintComponent (fullBackdrop);
    // One background sample serves both pictures, as the bar is the same in them at this point
    // left of the logo.
    const auto background = plainImage.getPixelAt (10, 45);
    const auto plainInk = inkColumns (plainImage, { 200, 10, 500, 46 }, background);
    const auto fullInk = inkColumns (fullImage, { 200, 10, 500, 46 }, background);

    // "ZAV-" alone, still centred, and much narrower than the whole name.
    EXPECT_NEAR ((plainInk.getStart() + plainInk.getEnd()) / 2.0, 550.0, 6.0);
    EXPECT_LT (plainInk.getLength(), fullInk.getLength() * 0.7);
}
