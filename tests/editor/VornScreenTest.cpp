/*
 * Paints the screen into a recorder, sorts the recorded fills and glyphs into roles by colour,
 * position and font height, and compares them with geometry worked out here from the levels and
 * settings. Levels enter through pushLevels, settings through the processor's parameters, and the
 * two gains in the status line are stored straight into the engine. The theme flag and the accent
 * colours are shared by the whole process and are also read when sorting, so a test sets them
 * before it paints. Where blending or partial repaints matter, the tests render real pixels
 * instead and compare images.
 */
#include "EditorFixture.h"
#include "WindowFixture.h"

#include "editor/VornScreen.h"
#include "processor/ParameterLayout.h"
#include "ui-kit/Palette.h"
#include "ui-kit/SharedGfx.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace widgettest;

namespace
{
    using Rect = juce::Rectangle<float>;
    using Point = juce::Point<float>;

    // The expected accents, which the fixture also puts in place, because no editor is opened here
    // to do it.
    const juce::Colour productAccent0 { 0xffff3d2e };
    const juce::Colour productAccent1 { 0xffffc23a };

    // The screen as the content places it, and what follows from its size.
    constexpr int screenWidth = 1036, screenHeight = 138;
    // The plot is as wide as a full history: 300 bars of 2.8 make 840. Bars grow both ways from
    // midY, so the tallest covers y 56 to 114.
    constexpr float plotW = 840.0f, midY = 85.0f, halfH = 29.0f, barW = 2.8f;
    // The curve panel at (854, 10), 170 x 118, less a margin of 14 at the sides and 12 at top and
    // bottom.
    const Rect curvePlot { 868.0f, 22.0f, 142.0f, 94.0f };

    const juce::String arrow (juce::CharPointer_UTF8 ("\xe2\x86\x92"));
    const juce::String dot (juce::CharPointer_UTF8 ("\xc2\xb7"));
    const juce::String minus (juce::CharPointer_UTF8 ("\xe2\x88\x92"));

    /** What one paint of the screen drew, sorted by role. */
    struct ScreenPaint
    {
        // Holds all fills in drawing order, including those that match no role below, so a test
        // can check the order itself or look for stray shapes.
        std::vector<DrawOp> fills;
        std::vector<Rect> inputBars, outputBars;
        // Runs parallel to outputBars: entry j is the colour of bar j.
        std::vector<juce::Colour> outputColours;
        std::vector<DrawOp> strokesA, strokesB; // glow then line, in the stage's accent
        std::vector<DrawOp> title, status, captionIn, captionDriven, captionA, captionB, captionCurve;
    };

    // Within a role the drawing order is kept, so index 0 of a stage's strokes is the glow and
    // index 0 of the bars is the oldest. The order between roles can be seen in fills alone.
    ScreenPaint paintScreen (VornScreen& screen)
    {
        const auto recording = recordPaint (screen);
        // Follows the theme flag at the time of the call, so changing the theme between painting
        // and sorting would leave the input bars unrecognised.
        const auto inputColour = juce::Colour (zav::lightTheme ? 0xffc3cad6 : 0xff2a3241);
        const auto& accents = zav::accentColours();
        ScreenPaint p;
        p.fills = recording.fills();

        for (const auto& op : p.fills)
        {
            const auto c = op.colour();

            // A gradient has no single colour to sort by; the vignette is looked up in fills.
            if (op.fill.isGradient())
                continue;

            // The position matters as well as the colour: the curve panel is filled with the same
            // alpha 0xd9 as the output bars, but it starts at x 854, to the right of the plot's
            // 840.
            if (c == inputColour && op.bounds.getX() < plotW)
                p.inputBars.push_back (op.bounds);
            else if (c.getAlpha() == 0xd9 && op.bounds.getX() < plotW)
            {
                p.outputBars.push_back (op.bounds);
                p.outputColours.push_back (c);
            }
            else if (c == accents.accent0 || c == accents.accent0.withAlpha ((juce::uint8) 0x40))
                p.strokesA.push_back (op);
            else if (c == accents.accent1 || c == accents.accent1.withAlpha ((juce::uint8) 0x40))
                p.strokesB.push_back (op);
        }

        for (const auto& op : recording.glyphs())
        {
            // The font height tells the texts apart. Where two roles share a height the position
            // decides: the 9.5 captions A and B are split at x 880, which is the panel's left edge
            // plus 26. Exact comparison works because these heights have exact float values.
            const auto height = op.font.getHeight();
            const auto x = op.position.x;

            if (height == 20.0f)
                p.title.push_back (op);
            else if (height == 9.0f)
                p.status.push_back (op);
            else if (height == 9.5f)
                (x < screenWidth - 182 + 26 ? p.captionA : p.captionB).push_back (op);
            else if (height == 8.5f && x > plotW)
                p.captionCurve.push_back (op);
            else if (height == 8.5f)
                (x < 40.0f ? p.captionIn : p.captionDriven).push_back (op);
        }

        return p;
    }

    class VornScreenTest : public editortest::EditorTest
    {
    protected:
        VornScreenTest()
        {
            // The screen member already exists when this runs, but it has not painted, so the
            // first paint sees these accents.
            zav::accentColours() = { productAccent0, productAccent1 };
            screen.setSize (screenWidth, screenHeight);
        }

        /** Writes a parameter's raw value past its range, as a faulty snapshot would read it. */
        void setRaw (const char* id, float value)
        {
            // Storing straight into the atomic skips the limiting and snapping to steps that a
            // value set through the parameter goes through.
            processor.apvts.getRawParameterValue (id)->store (value);
        }

        // The processor belongs to the base class, so it is built before the screen and destroyed
        // after it.
        VornScreen screen { processor };
    };

    bool isFinite (const Rect& r)
    {
        return std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth()) && std::isfinite (r.getHeight());
    }

    // Takes the nearest segment, not the nearest point, so places between two points count as on
    // the line. With fewer than two points there is no segment and the result is the largest
    // float.
    float distanceToPolyline (Point p, const std::vector<Point>& line)
    {
        float best = std::numeric_limits<float>::max();

        for (size_t i = 1; i < line.size(); ++i)
        {
            const juce::Line<float> segment (line[i - 1], line[i]);
            Point nearest;
            best = std::min (best, segment.getDistanceFromPoint (p, nearest));
        }

        return best;
    }

    /** Checks that a stroke of `thickness` follows exactly the polyline through `points`: every
        point lies inside it and no part of its outline is further than half the thickness from
        the line. */
    void expectStrokeAlong (const DrawOp& stroke, const std::vector<Point>& points, float thickness)
    {
        // Catches a stroke that leaves out part of the curve; the distance check below catches one
        // that strays from it or has the wrong thickness.
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_TRUE (stroke.path.contains (points[i])) << "point " << i << " " << points[i].toString();

        float furthest = 0.0f;
        // The flattening iterator turns the outline's curves into short straight pieces, whose end
        // points are then measured.
        for (juce::PathFlatteningIterator it (stroke.path); it.next();)
            furthest = std::max (furthest, distanceToPolyline ({ it.x2, it.y2 }, points));

        EXPECT_NEAR (furthest, thickness * 0.5f, thickness * 0.04f); // JUCE's round caps bulge by about 3 %
    }

    /** The 81 points of a curve v(x) in the screen's plot, computed here from the shape alone. */
    template <typename Curve>
    std::vector<Point> plotPoints (Curve&& v)
    {
        std::vector<Point> points;

        for (int i = 0; i <= 80; ++i)
        {
            // 81 points in steps of 0.025 run from -1 to +1, both ends included.
            const double x = -1.0 + i * 0.025;
            // The limit of 1.05 keeps steep shapes inside the plot: a value of 1 lies 37.6 above
            // the centre at y 31.4, and 1.05 at about y 29.5, below the plot's top at 22.
            const double y = std::clamp (v (x), -1.05, 1.05);
            points.push_back ({ (float) (curvePlot.getCentreX() + curvePlot.getWidth() * 0.5 * x),
                                (float) (curvePlot.getCentreY() - curvePlot.getHeight() * 0.4 * y) });
        }

        return points;
    }
} // namespace

//==============================================================================
TEST_F (VornScreenTest, NewScreenDrawsItsFrameGridPanelAndTextsButNoBars)
{
    struct Theme
    {
        bool light;
        juce::uint32 background, outline, grid, panel;
    };

    const Theme themes[] {
        { false, 0xff05080d, 0xff1c2432, 0x0effffff, 0xd9070a12 },
        { true, 0xfff3f5fa, 0xffd6dce8, 0x13141e46, 0xd9ffffff },
    };

    // Both start as true, so false afterwards can come only from the screen, which lets clicks
    // through to what lies behind it.
    bool clicksOnScreen = true, clicksOnChildren = true;
    screen.getInterceptsMouseClicks (clicksOnScreen, clicksOnChildren);
    EXPECT_FALSE (clicksOnScreen);
    EXPECT_FALSE (clicksOnChildren);

    for (const auto& theme : themes)
    {
        SCOPED_TRACE (theme.light ? "light" : "dark");
        zav::lightTheme = theme.light;
        const auto& palette = zav::currentPalette();
        const auto painted = paintScreen (screen);
        const auto& fills = painted.fills;
        // Walks through the fills one by one, so the checks below fix the drawing order as well as
        // the shapes: what comes later covers what came before.
        size_t next = 0;

        // The light theme needs 20: background, frame, 11 grid lines, centre line, panel with
        // outline, two axes and the two strokes of stage A. The dark theme adds the vignette.
        // Asserting it first keeps the indexing below within range.
        ASSERT_GE (fills.size(), 20u);
        EXPECT_EQ (fills[next].colour().getARGB(), theme.background);
        expectNear (fills[next++].bounds, { 0, 0, 1036, 138 }, "background");

        if (! theme.light)
        {
            // The vignette: clear at the centre, black at 0x8c in the corner.
            const auto& vignette = fills[next++];
            ASSERT_TRUE (vignette.fill.isGradient());
            const auto& gradient = *vignette.fill.gradient;
            EXPECT_TRUE (gradient.isRadial);
            EXPECT_EQ (gradient.point1, Point (518, 69));
            EXPECT_EQ (gradient.point2, Point (0, 0));
            EXPECT_EQ (gradient.getColour (0).getARGB(), 0x00000000u);
            EXPECT_EQ (gradient.getColour (gradient.getNumColours() - 1).getARGB(), 0x8c000000u);
            expectNear (vignette.bounds, { 0, 0, 1036, 138 }, "vignette");
        }

        EXPECT_EQ (fills[next].colour().getARGB(), theme.outline);
        expectNear (fills[next++].bounds, { 0, 0, 1036, 138 }, "frame", 0.01f); // 1-unit stroke from 0.5

        for (int i = 1; i <= 11; ++i)
        {
            EXPECT_EQ (fills[next].colour().getARGB(), theme.grid);
            expectNear (fills[next++].bounds, { 70.0f * (float) i, 0, 1, 138 }, "grid " + juce::String (i));
        }

        EXPECT_EQ (fills[next].colour(), palette[zav::mainText].withAlpha ((juce::uint8) 0x26));
        expectNear (fills[next++].bounds, { 0, midY, plotW, 1 }, "centre line");

        // No level has been pushed, and an empty history must draw nothing, not a row of flat
        // bars.
        EXPECT_TRUE (painted.inputBars.empty());
        EXPECT_TRUE (painted.outputBars.empty());

        // No bars, so the curve panel comes next.
        EXPECT_EQ (fills[next].colour().getARGB(), theme.panel);
        expectNear (fills[next++].bounds, { 854, 10, 170, 118 }, "curve panel");
        EXPECT_EQ (fills[next].colour().getARGB(), theme.outline);
        // A 1-unit stroke centred on the panel's edge reaches half a unit outwards, so 854 becomes
        // 853.5 and the width grows from 170 to 171.
        expectNear (fills[next++].bounds, { 853.5f, 9.5f, 171, 119 }, "panel outline", 0.01f);

        // The two axes cross at the centre of the plot, (939, 69).
        for (const auto& axis : { Rect (868, 69, 142, 1), Rect (939, 22, 1, 94) })
        {
            EXPECT_EQ (fills[next].colour(), palette[zav::mainText].withAlpha ((juce::uint8) 0x2e));
            expectNear (fills[next++].bounds, axis, "axis");
        }

        // The default state: stage A on, B off; every text in place.
        EXPECT_EQ (painted.strokesA.size(), 2u);
        EXPECT_TRUE (painted.strokesB.empty());
        EXPECT_EQ (editortest::glyphText (painted.title), "TUBE");
        EXPECT_EQ (editortest::glyphText (painted.captionIn), "IN");
        EXPECT_EQ (editortest::glyphText (painted.captionDriven), "DRIVEN");
        EXPECT_EQ (editortest::glyphText (painted.captionA), "A");
        EXPECT_EQ (editortest::glyphText (painted.captionB), "B");
        EXPECT_EQ (editortest::glyphText (painted.captionCurve), "CURVE");
    }
}

TEST_F (VornScreenTest, VignetteDarkensTowardsTheCorners)
{
    // Clear at the centre, black at alpha 0x8c at the corner (0, 0), radial in between: at a
    // point at fraction t of the way out the background is darkened by t x 0x8c / 255.
    const juce::Colour background (0xff05080d);
    const Point centre (518.0f, 69.0f);

    for (const float scale : { 1.0f, 1.6f })
    {
        SCOPED_TRACE (scale);
        // Set again for each scale, because the end of the loop body leaves the light theme on.
        zav::lightTheme = false;
        const auto image = screen.createComponentSnapshot (screen.getLocalBounds(), true, scale);

        // The points keep clear of the grid lines at multiples of 70, of the centre line at y 85
        // and of the panel, whose outline ends at y 128.5, so the pixels show the background and
        // the vignette alone.
        for (const auto at : { Point (518.0f, 69.0f), Point (300.0f, 60.0f), Point (40.0f, 100.0f), Point (1010.0f, 130.0f) })
        {
            // The corner is the origin, so the full radius is the centre's distance from it, about
            // 522.6. At (40, 100) the distance is 479, t is 0.92 and the background is darkened by
            // about half.
            const auto t = juce::jmin (1.0f, at.getDistanceFrom (centre) / centre.getDistanceFromOrigin());
            const auto expected = background.interpolatedWith (juce::Colours::black, t * (float) 0x8c / 255.0f);
            const auto pixel = image.getPixelAt (juce::roundToInt (at.x * scale), juce::roundToInt (at.y * scale));

            // Two levels of tolerance leave room for the rounding of the gradient and of the
            // blending.
            EXPECT_NEAR (pixel.getRed(), expected.getRed(), 2) << at.toString();
            EXPECT_NEAR (pixel.getGreen(), expected.getGreen(), 2) << at.toString();
            EXPECT_NEAR (pixel.getBlue(), expected.getBlue(), 2) << at.toString();
        }

        zav::lightTheme = true;
        const auto light = screen.createComponentSnapshot (screen.getLocalBounds(), true, scale);
        EXPECT_EQ (light.getPixelAt (juce::roundToInt (40.0f * scale), juce::roundToInt (100.0f * scale)), juce::Colour (0xfff3f5fa))
            << "no vignette in the light theme";
    }
}

TEST_F (VornScreenTest, TextsAndBarsTakeTheThemesColours)
{
    struct Case
    {
        bool light, aOn, bOn;
        juce::Colour input, status, driven, captionA, captionB;
    };

    const auto darkSecondary = juce::Colour (0xff7c879a);
    const auto lightSecondary = juce::Colour (0xff667085);
    // On the light background the accents are darkened for text, the first by 42 % and the second
    // by 30 % towards black.
    const auto lightAccent0 = productAccent0.interpolatedWith (juce::Colours::black, 0.42f);
    const auto lightAccent1 = productAccent1.interpolatedWith (juce::Colours::black, 0.3f);

    // The status line and the DRIVEN caption keep their accent whatever the stages do, while the
    // captions A and B fall back to the secondary colour when their stage is off.
    const Case cases[] {
        { false, true, true, juce::Colour (0xff2a3241), productAccent0, productAccent1, productAccent0, productAccent1 },
        { false, false, false, juce::Colour (0xff2a3241), productAccent0, productAccent1, darkSecondary, darkSecondary },
        { true, true, true, juce::Colour (0xffc3cad6), lightAccent0, lightAccent1, lightAccent0, lightAccent1 },
        { true, true, false, juce::Colour (0xffc3cad6), lightAccent0, lightAccent1, lightAccent0, lightSecondary },
        { true, false, true, juce::Colour (0xffc3cad6), lightAccent0, lightAccent1, lightSecondary, lightAccent1 },
    };

    // A single push at 0 dB gives one full bar of each kind. The screen is kept for all cases, so
    // there stays exactly one to find.
    screen.pushLevels (0.0f, 0.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.light ? "light" : "dark") + (c.aOn ? " A on" : " A off") + (c.bOn ? " B on" : " B off"));
        zav::lightTheme = c.light;
        setPlain ("a_on", c.aOn ? 1.0f : 0.0f);
        setPlain ("b_on", c.bOn ? 1.0f : 0.0f);
        const auto& palette = zav::currentPalette();
        const auto painted = paintScreen (screen);

        ASSERT_EQ (painted.inputBars.size(), 1u); // found by the theme's input colour
        EXPECT_EQ (glyphColour (painted.title), palette[zav::mainText]);
        EXPECT_EQ (glyphColour (painted.status), c.status);
        EXPECT_EQ (glyphColour (painted.captionIn), palette[zav::secondaryText]);
        EXPECT_EQ (glyphColour (painted.captionDriven), c.driven);
        EXPECT_EQ (glyphColour (painted.captionA), c.captionA);
        EXPECT_EQ (glyphColour (painted.captionB), c.captionB);
        EXPECT_EQ (glyphColour (painted.captionCurve), palette[zav::secondaryText]);
        // A stage that is on draws two strokes, the glow and the line; one that is off draws
        // neither.
        EXPECT_EQ (painted.strokesA.size(), c.aOn ? 2u : 0u);
        EXPECT_EQ (painted.strokesB.size(), c.bOn ? 2u : 0u);
    }
}

//==============================================================================
TEST_F (VornScreenTest, HistoryFillsFromTheRightAndDropsTheOldest)
{
    // Entry k: input -46 + (k mod 46) dB, output -(k mod 40) dB; every bar is tall enough to draw.
    const auto inputDb = [] (int k) { return -46.0f + (float) (k % 46); };
    const auto outputDb = [] (int k) { return -(float) (k % 40); };
    // Maps -48 dB to 0 and 0 dB to the full 29; the lowest input used here, -46 dB, gives 1.2. The
    // periods 46 and 40 repeat together after 920 entries, more than are pushed, so a pair of
    // levels identifies one entry.
    const auto heightOf = [] (float db) { return (db + 48.0f) / 48.0f * halfH; };

    // 299, 300 and 301 test the step at which the history becomes full, and 650 goes round it more
    // than twice.
    for (const int pushes : { 1, 10, 299, 300, 301, 650 })
    {
        SCOPED_TRACE (juce::String (pushes) + " pushes");
        // Each count starts from an empty history; the fixture's screen would keep the entries of
        // the case before.
        VornScreen fresh (processor);
        fresh.setSize (screenWidth, screenHeight);

        for (int k = 0; k < pushes; ++k)
            fresh.pushLevels (inputDb (k), outputDb (k));

        const auto painted = paintScreen (fresh);
        const int count = std::min (pushes, 300);
        ASSERT_EQ ((int) painted.inputBars.size(), count);
        ASSERT_EQ ((int) painted.outputBars.size(), count);

        // Oldest first; bar j shows entry pushes - count + j and the newest ends at plotW.
        for (int j = 0; j < count; ++j)
        {
            // After 301 pushes count is 300, so bar 0 shows entry 1 and entry 0 has been dropped.
            const int k = pushes - count + j;
            // The newest bar starts at 840 - 2.8 = 837.2. Bar 0 reaches x 0 only with a full
            // history; after 10 pushes it starts at 812.
            const float x = plotW - (float) (count - j) * barW;
            const float a = heightOf (inputDb (k));
            const float b = heightOf (outputDb (k));
            const auto label = "bar " + juce::String (j);

            // An input bar is 0.6 wider than its step, so neighbours overlap and leave no gap. The
            // output bar in front of it is 1.54 wide and has 0.85 of the height its level would
            // give an input bar.
            expectNear (painted.inputBars[(size_t) j], { x, midY - a, barW + 0.6f, 2.0f * a }, label + " in", 2.0e-3f);
            expectNear (painted.outputBars[(size_t) j], { x, midY - 0.85f * b, barW * 0.55f, 1.7f * b }, label + " out", 2.0e-3f);
        }

        EXPECT_NEAR (painted.inputBars.back().getX() + barW, plotW, 1.0e-3f);

        // The output colour runs from accent0 at the left of the history to accent1 at its right.
        for (const int j : { 0, count - 1 })
        {
            const float x = plotW - (float) (count - j) * barW;
            // The blend follows the position in the plot, not the index in the history: after 10
            // pushes the oldest bar, at x 812, is already about 97 % accent1.
            EXPECT_EQ (painted.outputColours[(size_t) j], productAccent0.interpolatedWith (productAccent1, x / plotW).withAlpha ((juce::uint8) 0xd9));
        }
    }
}

TEST_F (VornScreenTest, BarHeightsFollowTheLevelBetweenMinus48And0Db)
{
    // Marks a level that draws no bar; a real half height is never negative.
    constexpr float none = -1.0f;
    const float inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        float db, halfHeight;
    };

    // Below 0 dB the half height is (db + 48) / 48 x 29, so -47.1 gives 0.5437 and is drawn, while
    // -47.2 gives 0.483 and is not. At -47.1 the output bar is expected too, although its own half
    // height is just 0.46: the limit applies before the factor 0.85. Levels above 0 dB, infinity
    // included, stop at 29, and not-a-number draws nothing.
    const Case cases[] {
        { -100.0f, none },
        { -60.0f, none },
        { -48.0f, none },
        { -47.2f, none }, // half height 0.48: too small
        { -47.1f, 0.5437f },
        { -24.0f, 14.5f },
        { -12.0f, 21.75f },
        { 0.0f, 29.0f },
        { 6.0f, 29.0f },
        { std::nanf (""), none },
        { inf, 29.0f },
        { -inf, none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.db);
        VornScreen fresh (processor);
        fresh.setSize (screenWidth, screenHeight);
        fresh.pushLevels (c.db, c.db);

        const auto painted = paintScreen (fresh);

        // A bar whose x is not a number would fail the comparison with plotW and be missing from
        // both lists, which would look like no bar at all. Checking all fills finds it.
        for (const auto& op : painted.fills)
            EXPECT_TRUE (isFinite (op.bounds)) << op.bounds.toString();

        if (c.halfHeight == none)
        {
            EXPECT_TRUE (painted.inputBars.empty());
            EXPECT_TRUE (painted.outputBars.empty());
            continue;
        }

        ASSERT_EQ (painted.inputBars.size(), 1u);
        ASSERT_EQ (painted.outputBars.size(), 1u);
        const auto a = c.halfHeight;
        expectNear (painted.inputBars[0], { plotW - barW, midY - a, barW + 0.6f, 2.0f * a }, "input", 2.0e-3f);
        expectNear (painted.outputBars[0], { plotW - barW, midY - 0.85f * a, barW * 0.55f, 1.7f * a }, "output", 2.0e-3f);
    }
}

//==============================================================================
TEST_F (VornScreenTest, ChainTitleAndStatusLineFollowTheSettings)
{
    struct Case
    {
        const char* what;
        bool aOn, bOn;
        float aType, bType; // written raw, so values outside the table reach the snapshot
        bool parallel;
        float dynamicPercent;
        bool autoGain, vocalSafe;
        juce::String title, status;
    };

    const auto sep = "  " + dot + "  ";
    // Types 9 and -2 are limited to the ends of the table, RADIO and TUBE. With one stage on, the
    // title is that stage's name, but the status line still tells the routing. The dynamic part
    // depends on its setting: at 0.4 % it is left out although the engine reports +1.5 dB.
    const Case cases[] {
        { "both serial", true, true, 0, 1, false, 30, true, true, "TUBE  " + arrow + "  TAPE",
          "SERIAL" + sep + "DYNAMIC +1.5 dB" + sep + "AUTO GAIN " + minus + "2.0 dB" + sep + "VOCAL SAFE" },
        { "both parallel", true, true, 2, 7, true, 30, true, true, "TRANSISTOR  +  RADIO",
          "PARALLEL" + sep + "DYNAMIC +1.5 dB" + sep + "AUTO GAIN " + minus + "2.0 dB" + sep + "VOCAL SAFE" },
        { "only A", true, false, 5, 1, false, 30, true, true, "FOLD",
          "SERIAL" + sep + "DYNAMIC +1.5 dB" + sep + "AUTO GAIN " + minus + "2.0 dB" + sep + "VOCAL SAFE" },
        { "only B, parallel", false, true, 5, 6, true, 30, true, true, "CRUSH",
          "PARALLEL" + sep + "DYNAMIC +1.5 dB" + sep + "AUTO GAIN " + minus + "2.0 dB" + sep + "VOCAL SAFE" },
        { "none", false, false, 0, 1, false, 30, true, true, "BYPASS",
          "SERIAL" + sep + "DYNAMIC +1.5 dB" + sep + "AUTO GAIN " + minus + "2.0 dB" + sep + "VOCAL SAFE" },
        { "types outside the table", true, true, 9, -2, false, 30, true, true, "RADIO  " + arrow + "  TUBE",
          "SERIAL" + sep + "DYNAMIC +1.5 dB" + sep + "AUTO GAIN " + minus + "2.0 dB" + sep + "VOCAL SAFE" },
        { "dynamic 0.4 %", true, false, 3, 1, false, 0.4f, true, true, "FUZZ",
          "SERIAL" + sep + "AUTO GAIN " + minus + "2.0 dB" + sep + "VOCAL SAFE" },
        { "dynamic 1 %", true, false, 3, 1, false, 1, false, false, "FUZZ", "SERIAL" + sep + "DYNAMIC +1.5 dB" },
        { "auto gain off", true, false, 4, 1, true, 0, false, true, "RECTIFY", "PARALLEL" + sep + "VOCAL SAFE" },
        { "nothing but the routing", true, false, 4, 1, false, 0, false, false, "RECTIFY", "SERIAL" },
    };

    // No audio is processed here, so the gains the engine would measure are stored by hand.
    processor.engine.dynamicGainDb = 1.5f;
    processor.engine.autoGainDb = -2.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setPlain ("a_on", c.aOn ? 1.0f : 0.0f);
        setPlain ("b_on", c.bOn ? 1.0f : 0.0f);
        // The types go in raw, after which no parameter change may be made to them, or the value
        // would be limited to the table again.
        setRaw ("a_type", c.aType);
        setRaw ("b_type", c.bType);
        setPlain ("routing", c.parallel ? 1.0f : 0.0f);
        setPlain ("dynamic", c.dynamicPercent);
        setPlain ("autogain", c.autoGain ? 1.0f : 0.0f);
        setPlain ("vocalsafe", c.vocalSafe ? 1.0f : 0.0f);

        const auto painted = paintScreen (screen);
        // Spaces leave no glyphs and the arrow is a path, so both are taken out of the expected
        // title before comparing.
        EXPECT_EQ (editortest::glyphText (painted.title), editortest::withoutSpaces (c.title).removeCharacters (arrow));

        // The font has no arrow: it is stroked in the main text colour between the two names.
        std::vector<Rect> arrows;
        // The centre line and the axes use the same colour with a lower alpha, so comparing the
        // full colour finds the arrow alone.
        for (const auto& op : painted.fills)
            if (op.colour() == zav::currentPalette()[zav::mainText])
                arrows.push_back (op.bounds);

        ASSERT_EQ (arrows.size(), c.title.contains (arrow) ? 1u : 0u);
        if (! arrows.empty())
        {
            const auto firstName = c.title.upToFirstOccurrenceOf (" ", false, false);
            // Glyphs are counted without spaces, so the first name's length splits the list: in
            // TUBE and TAPE, glyph 3 is the last E and glyph 4 the second T.
            const auto& before = painted.title[(size_t) firstName.length() - 1];
            const auto& after = painted.title[(size_t) firstName.length()];
            const auto baseline = before.position.y;
            // A glyph's position is its left end, so the distance of 12 has to cover the letter
            // itself as well as the gap after it.
            EXPECT_GT (arrows[0].getX(), before.position.x + 12.0f) << arrows[0].toString();
            EXPECT_LT (arrows[0].getRight(), after.position.x - 2.0f) << arrows[0].toString();
            EXPECT_GT (arrows[0].getWidth(), 7.0f);
            EXPECT_NEAR (arrows[0].getCentreY(), baseline - 5.0f, 1.0f);
        }
        EXPECT_EQ (editortest::glyphText (painted.status), editortest::withoutSpaces (c.status));

        // Both start at x 16: the title is drawn plain, the status line tracked by 2.2.
        ASSERT_FALSE (painted.title.empty());
        ASSERT_FALSE (painted.status.empty());
        EXPECT_NEAR (painted.title.front().position.x, 16.0f, 0.5f);
        // Draws the expected text by itself with the tracking and box the screen should use.
        // Errors in spacing add up along the line, so comparing the last glyph's position covers
        // the letters before it.
        const auto reference = zavtest::record ([&] (juce::Graphics& g) {
            zav::drawTrackedText (g, c.status, { 16, 38, 810, 12 }, zav::makeFont (9.0f, 2), 2.2f, 33);
        });
        const auto expected = reference.glyphs();
        ASSERT_EQ (painted.status.size(), expected.size());
        EXPECT_EQ (painted.status.back().position, expected.back().position);
    }
}

TEST_F (VornScreenTest, DynamicShowsFromOnePercentEvenAtZeroDb)
{
    // Switches the other optional parts off, so the dynamic part is the one thing that can follow
    // the routing.
    setPlain ("autogain", 0.0f);
    setPlain ("vocalsafe", 0.0f);
    // 0.02 dB is shown as 0.0 without a sign. The part must appear all the same, because the
    // setting decides about it and not the measured gain.
    processor.engine.dynamicGainDb = 0.02f;
    setPlain ("dynamic", 1.0f);
    EXPECT_EQ (editortest::glyphText (paintScreen (screen).status), editortest::withoutSpaces ("SERIAL  " + dot + "  DYNAMIC 0.0 dB"));

    setPlain ("dynamic", 0.4f);
    EXPECT_EQ (editortest::glyphText (paintScreen (screen).status), "SERIAL");
}

//==============================================================================
TEST_F (VornScreenTest, CurvesFollowTheStaticShaperOfEachStage)
{
    struct Case
    {
        const char* what;
        float type, drivePercent, shapePercent, mixPercent; // type written raw
        std::function<double (double)> curve;
    };

    // At x = 0.1 the gain of 4 gives 0.4, times 4 is 1.6, rounded 2, so the step is at 0.5.
    const auto crushStairs = [] (double x) { return std::round (4.0 * std::clamp (4.0 * x, -1.0, 1.0)) / 4.0; };
    // 36 dB is a gain of about 63, so the curve is almost a step: -0.65 on the left and 1.35 on
    // the right, which the plot cuts to 1.05. The squared term makes the two sides differ.
    const auto tubeFull = [] (double x) {
        const double t = std::tanh (std::pow (10.0, 36.0 / 20.0) * x);
        return 0.35 * t * t + t; // beyond +1.05 near +1: clipped
    };
    // A drive of 30 % is 10.8 dB, a gain of about 3.47, which the factor 1.5 raises to 5.2.
    const auto radio = [] (double x) { return std::tanh (1.5 * std::pow (10.0, 0.3 * 36.0 / 20.0) * x); };
    // At mix 0 the output is the input, whatever the type and the drive are.
    const auto diagonal = [] (double x) { return x; };

    // For the half-mixed FUZZ, x = 1 gives v = 1.85, shaped to 1.26 and limited to 0.75; less 0.2
    // that is 0.55, and half of it plus half of x makes 0.775.
    const Case cases[] {
        { "CRUSH at drive 1: steps of 0.25, +-1 from x = +-0.25", 6, 100, 30, 100, crushStairs },
        { "TUBE at full drive and shape, clipped at 1.05", 0, 100, 100, 100, tubeFull },
        { "RADIO", 7, 30, 50, 100, radio },
        { "type above the table: RADIO", 11, 30, 50, 100, radio },
        { "type below the table: TUBE", -3, 100, 100, 100, tubeFull },
        { "FOLD at mix 0: the diagonal", 5, 80, 60, 0, diagonal },
        { "CRUSH at mix 0: the diagonal", 6, 100, 30, 0, diagonal },
        { "FUZZ half mixed", 3, 0, 0, 50,
          [] (double x) { const double v = x * 1.6 + 0.25; return 0.5 * (std::clamp (v / (std::abs (v) * 0.25 + 1.0), -0.95, 0.75) - 0.2) + 0.5 * x; } },
    };

    setPlain ("b_on", 0.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setRaw ("a_type", c.type);
        setPlain ("a_drive", c.drivePercent);
        setPlain ("a_shape", c.shapePercent);
        setPlain ("a_mix", c.mixPercent);

        const auto painted = paintScreen (screen);
        ASSERT_EQ (painted.strokesA.size(), 2u);
        EXPECT_EQ (painted.strokesA[0].colour(), productAccent0.withAlpha ((juce::uint8) 0x40)); // the glow first
        EXPECT_EQ (painted.strokesA[1].colour(), productAccent0);

        // Computed from the formulas above without calling the screen's own shaper, so an error
        // there cannot cancel itself out.
        const auto points = plotPoints (c.curve);
        // Glow and line must follow the same points and differ in thickness alone.
        expectStrokeAlong (painted.strokesA[0], points, 5.0f);
        expectStrokeAlong (painted.strokesA[1], points, 2.0f);
    }
}

TEST_F (VornScreenTest, StageBIsDrawnUnderStageAAndAStageThatIsOffHasNoCurve)
{
    struct Case
    {
        bool aOn, bOn;
        // In drawing order, so the colours listed last lie on top.
        std::vector<juce::Colour> strokes;
    };

    const auto glow0 = productAccent0.withAlpha ((juce::uint8) 0x40);
    const auto glow1 = productAccent1.withAlpha ((juce::uint8) 0x40);
    const Case cases[] {
        { true, true, { glow1, productAccent1, glow0, productAccent0 } },
        { true, false, { glow0, productAccent0 } },
        { false, true, { glow1, productAccent1 } },
        { false, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.aOn ? "A on" : "A off") + (c.bOn ? ", B on" : ", B off"));
        setPlain ("a_on", c.aOn ? 1.0f : 0.0f);
        setPlain ("b_on", c.bOn ? 1.0f : 0.0f);

        std::vector<juce::Colour> strokes;
        const auto isCurveColour = [&] (juce::Colour colour) {
            return colour == glow0 || colour == glow1 || colour == productAccent0 || colour == productAccent1;
        };
        // Reads fills because the lists per stage lose the order between A and B. The area is
        // widened by 3 since the 5-unit glow reaches 2.5 past the curve; the bars lie outside it.
        for (const auto& op : paintScreen (screen).fills)
            if (curvePlot.expanded (3.0f).contains (op.bounds) && isCurveColour (op.colour()))
                strokes.push_back (op.colour());

        EXPECT_EQ (strokes, c.strokes);
    }
}

TEST_F (VornScreenTest, SettingsThatAreNotNumbersDrawFiniteCurves)
{
    // Limiting alone does not stop these values: comparisons with not-a-number are false, so
    // std::clamp would pass it on.
    for (const auto* id : { "a_drive", "a_shape", "a_mix", "b_drive", "b_shape", "b_mix" })
        setRaw (id, std::nanf (""));
    setPlain ("b_on", 1.0f);

    const auto painted = paintScreen (screen);
    // A stage with unusable settings still draws its glow and line; leaving the curve out would
    // not pass.
    ASSERT_EQ (painted.strokesA.size(), 2u);
    ASSERT_EQ (painted.strokesB.size(), 2u);

    for (const auto& op : painted.fills)
        EXPECT_TRUE (isFinite (op.bounds)) << op.bounds.toString();

    // Finite is not enough, as a finite point could still be far off; the strokes must stay in the
    // plot, with room for the glow.
    for (const auto* strokes : { &painted.strokesA, &painted.strokesB })
        for (const auto& op : *strokes)
            EXPECT_TRUE (curvePlot.expanded (3.0f).contains (op.bounds)) << op.bounds.toString();
}

//==============================================================================
TEST_F (VornScreenTest, Pictures)
{
    // For a person to look at: a screen with ten seconds of a phrase, both stages on, each theme
    // at 1x and 1.6x, on the editor's screen card.
    setPlain ("b_on", 1.0f);
    setPlain ("a_type", 0.0f);
    setPlain ("b_type", 6.0f);
    setPlain ("a_drive", 60.0f);
    setPlain ("b_drive", 70.0f);
    processor.engine.dynamicGainDb = 2.3f;
    processor.engine.autoGainDb = -4.1f;

    // 340 pushes are more than the history's 300, so the whole width is filled.
    for (int k = 0; k < 340; ++k)
    {
        const auto phrase = std::sin ((float) k * 0.05f) * std::sin ((float) k * 0.013f);
        // The input swings between -30 and -4 dB and the output lies 3 dB above, so both stay
        // within the range the bars can show.
        const auto input = -30.0f + 26.0f * std::abs (phrase);
        screen.pushLevels (input, input + 3.0f);
    }

    for (const bool light : { false, true })
    {
        zav::lightTheme = light;

        for (const float scale : { 1.0f, 1.6f })
        {
            Backdrop backdrop;
            backdrop.setSize (screenWidth + 20, screenHeight + 20);
            backdrop.addAndMakeVisible (screen);
            screen.setTopLeftPosition (10, 10);

            const auto image = paintComponent (backdrop, scale);
            // The screen belongs to the fixture and is used again in the next round, while this
            // backdrop ends here.
            backdrop.removeChildComponent (&screen);
            EXPECT_EQ (image.getHeight(), juce::roundToInt ((float) (screenHeight + 20) * scale));
            // Names such as screen-dark-1.6x keep the four pictures apart.
            zavtest::writePng (image, juce::String ("screen-") + (light ? "light" : "dark") + "-" + juce::String (scale, 1) + "x");
        }
    }
}

//==============================================================================
TEST_F (VornScreenTest, EachTickShowsWhatPaintingEverythingDirectlyGives)
{
    // The screen as a window shows it, repainting only what each tick asks for, against the
    // same state painted in one go with no cache. A bar left behind or a stale text differs by
    // far more than the 2 levels that JUCE's renderer may give a path's pixels along a clip's
    // right edge (where a partial repaint ends inside a filled shape).
    using windowtest::largestDifference;
    using windowtest::paintDirectly;
    // The tallest bars cover y 56 to 114, and the newest one reaches 0.6 past the plot's edge. A
    // smaller area would cut bars off when repainting.
    const Rect history { 0.0f, 56.0f, plotW + 0.6f, 58.0f };

    for (const bool light : { false, true })
        for (const float scale : { 1.0f, 1.6f, 2.0f })
        {
            SCOPED_TRACE (juce::String (light ? "light " : "dark ") + juce::String (scale));
            zav::lightTheme = light;
            setPlain ("b_on", 1.0f);
            setPlain ("a_drive", 40.0f);
            processor.engine.dynamicGainDb = 1.5f;

            // On the editor's background, as in a window: where a repaint clears it, the
            // background is painted again under the screen.
            VornScreen tested (processor);
            tested.setSize (screenWidth, screenHeight);
            Backdrop backdrop;
            backdrop.setSize (screenWidth, screenHeight);
            backdrop.addAndMakeVisible (tested);
            // Held by pointer because the window is replaced further down, while the tested screen
            // and its caches live on.
            auto window = std::make_unique<windowtest::Window> (backdrop, scale);
            int ticks = 0;

            // One frame in the order it has to happen: new levels, then the screen's request for
            // what changed, then painting just that. The result tells whether anything was
            // painted. The window is captured by reference, so this also works with the windows
            // created later.
            const auto tick = [&] (float level) {
                tested.pushLevels (level, level + 4.0f);
                tested.repaintChanges();
                return window->paintChanges();
            };
            // Each call moves the phase on, so the level changes from tick to tick, between -30
            // and -4 dB.
            const auto playing = [&] { return -30.0f + 26.0f * std::abs (std::sin ((float) ++ticks * 0.05f)); };
            const auto expectDirect = [&] (const char* what) {
                // The reference is painted anew from the current state, so the window's pixels,
                // built up over many partial repaints, have nothing old to agree with.
                EXPECT_LE (largestDifference (window->pixels(), paintDirectly (backdrop, scale)), 2) << what;
            };

            expectDirect ("opened");

            for (int i = 0; i < 40; ++i)
            {
                // The steps of tick are written out here because the requested area must be read
                // after the request and before painting clears it.
                tested.pushLevels (playing(), -20.0f);
                tested.repaintChanges();
                EXPECT_TRUE (history.getSmallestIntegerContainer().contains (window->pendingBounds()))
                    << "a tick with new levels repaints the history alone: " << window->pendingBounds().toString();
                window->paintChanges();
            }
            expectDirect ("after ticks with new levels");

            // The drive changes the curve, which lies outside the history's area, so the tick has
            // to ask for the panel as well.
            setPlain ("a_drive", 80.0f);
            EXPECT_TRUE (tick (playing()));
            expectDirect ("after a settings change");

            for (const auto db : { 12.5f, 3.7f }) // a longer text, then a shorter one
            {
                // The gain is a plain engine value that announces no change; the screen must
                // notice by itself that its text differs.
                processor.engine.dynamicGainDb = db;
                EXPECT_TRUE (tick (playing()));
                expectDirect ("after the status line changed");
            }

            for (const auto autoGain : { 0.0f, 1.0f }) // a part of it going and coming back
            {
                setPlain ("autogain", autoGain);
                EXPECT_TRUE (tick (playing()));
                expectDirect ("after the status line lost or gained a part");
            }

            // The pushed levels, -100 and -96 dB, are below -48 and draw no bar, so after a full
            // history of them the last visible bar has moved out.
            for (int i = 0; i < VornScreen::historySize; ++i)
                tick (-100.0f);
            expectDirect ("after the history emptied");

            // -60 and -56 dB draw nothing either: the history moves on, but the picture stays the
            // same and no repaint may be asked for.
            for (int i = 0; i < 3; ++i)
                EXPECT_FALSE (tick (-60.0f)) << "silence paints nothing";
            expectDirect ("after ticks without new levels");

            // Just the flag is changed and no one calls repaint, so the tick itself has to find
            // out that the theme is another one.
            zav::lightTheme = ! light;
            EXPECT_TRUE (tick (playing()));
            expectDirect ("after a theme switch");
            // Back to the theme of this round, with a tick to bring the window's picture up to
            // date before the next steps.
            zav::lightTheme = light;
            tick (playing());

            // A larger window and then a resized screen: the caches follow the device's scale
            // and the size.
            window.reset();
            window = std::make_unique<windowtest::Window> (backdrop, scale * 1.25f);
            tick (playing());
            // Compared by hand because expectDirect paints its reference at the original scale.
            EXPECT_LE (largestDifference (window->pixels(), paintDirectly (backdrop, scale * 1.25f)), 2) << "after a rescale";
            window.reset();

            // Resized while no window is open, so the new size first shows when the next window
            // paints.
            tested.setSize (900, 120);
            backdrop.setSize (900, 120);
            window = std::make_unique<windowtest::Window> (backdrop, scale);
            for (int i = 0; i < 5; ++i)
                tick (playing());
            expectDirect ("after a resize");
            window.reset();
        }
}
