/*
 * Drives a segmented selector through simulated mouse releases and parameter changes, then checks
 * the parameter value, the recorded gesture or the shapes it paints. The tests that look at
 * highlights go through paintSelector, which sorts recorded drawing operations by their fill and
 * returns the segment rectangles. The selector reads and writes a parameter in processor.state, so
 * a test can set the value from outside and repaint to see the result. Sizes must be set before
 * clicking or painting, because segment positions derive from the component's width and height.
 */
#include "WidgetFixture.h"

#include "ui-kit/ControlBody.h"
#include "ui-kit/Palette.h"
#include "ui-kit/Segmented.h"

#include <functional>

using namespace widgettest;

namespace
{
    using Rect = juce::Rectangle<float>;

    /** The segments a selector paints, as the rectangles of its glows and accent fills and the
        colour of each choice's text. */
    struct SegmentedPaint
    {
        // Both lists stay in paint order and hold one entry for each highlighted segment, so an
        // empty list means that nothing is selected.
        std::vector<Rect> glows, highlights;
        std::vector<juce::Colour> textColours;
        std::vector<std::vector<DrawOp>> texts;
    };

    // Sorts the fills by kind: a gradient is a highlight, a flat accent0 with alpha 0x4c is a
    // glow, and the rest, such as the background and outline, is dropped. The choices must be the
    // same texts, in the same order, as those given to the selector, because the glyphs are shared
    // out by text length.
    SegmentedPaint paintSelector (zav::Segmented& selector, const juce::StringArray& choices)
    {
        const auto recording = recordPaint (selector);
        const auto glyphs = recording.glyphs();
        const auto accent0 = zav::accentColours().accent0;
        SegmentedPaint result;

        for (const auto& op : recording.fills())
        {
            if (op.fill.isGradient())
                result.highlights.push_back (op.bounds);
            else if (op.colour() == accent0.withAlpha ((juce::uint8) 0x4c))
                result.glows.push_back (op.bounds);
        }

        // Glyphs arrive as one flat list, so next marks where each text begins. With SERIAL and
        // PARALLEL the slices are 0 to 5 and 6 to 13. This needs one drawn glyph for each
        // character, so a choice containing a space, which draws no glyph, would shift the later
        // slices.
        size_t next = 0;
        for (const auto& choice : choices)
        {
            std::vector<DrawOp> text (glyphs.begin() + (long) next, glyphs.begin() + (long) (next + (size_t) choice.length()));
            next += (size_t) choice.length();
            result.textColours.push_back (glyphColour (text));
            result.texts.push_back (std::move (text));
        }

        return result;
    }
} // namespace

//==============================================================================
TEST_F (WidgetTest, SegmentedWithoutAParameterIgnoresClicks)
{
    zavtest::FailedAssertions assertions; // an ID that names no parameter is a caller's error
    zav::Segmented selector (processor.state, "no such parameter", { "SERIAL", "PARALLEL" });
    EXPECT_EQ (assertions.count(), zavtest::FailedAssertions::expected (1));
    selector.setSize (158, 34);

    // At x = 120 the release lies over the second segment, so a selector with a working parameter
    // would move to index 1.
    selector.mouseUp (mouseAt (selector, 120, 10));

    EXPECT_EQ (paintSelector (selector, { "SERIAL", "PARALLEL" }).highlights.size(), 1u); // index 0
}

TEST_F (WidgetTest, RoutingSelectorGeometry)
{
    const juce::StringArray choices { "SERIAL", "PARALLEL" };
    zav::Segmented selector (processor.state, "routing", choices);
    selector.setSize (158, 34);
    const auto& p = zav::currentPalette();

    const auto fills = recordPaint (selector).fills();
    // The fills are indexed directly below, so the test has to stop here if fewer than two were
    // recorded.
    ASSERT_GE (fills.size(), 2u);
    expectNear (fills[0].bounds, { 0.5f, 0.5f, 157, 33 }, "background");
    EXPECT_EQ (fills[0].colour(), p[zav::controlFill]);
    expectNear (fills[1].bounds, { 0, 0, 158, 34 }, "outline", 0.01f); // 1-unit stroke around the background
    EXPECT_EQ (fills[1].colour(), p[zav::outline]);

    for (const auto index : { 0, 1 })
    {
        SCOPED_TRACE (index);
        processor.set ("routing", (float) index);
        // The body is 157 x 33 and has a margin of 3 on each side, which leaves 151 x 27. Taking
        // off one gap of 3 and halving gives 74, and the second segment starts at 3.5 + 74 + 3 =
        // 80.5.
        const Rect segments[] { { 3.5f, 3.5f, 74, 27 }, { 80.5f, 3.5f, 74, 27 } };
        const auto painted = paintSelector (selector, choices);

        ASSERT_EQ (painted.highlights.size(), 1u);
        ASSERT_EQ (painted.glows.size(), 1u);
        expectNear (painted.highlights[0], segments[index], "segment");
        // The glow reaches 2 units past its segment on each side, so for index 0 it is (1.5, 1.5,
        // 78, 31).
        expectNear (painted.glows[0], segments[index].expanded (2.0f), "glow");
        EXPECT_EQ (painted.textColours[(size_t) index], juce::Colours::white);
        // With two choices, 1 - index is the one not selected: 1 for index 0, and 0 for index 1.
        EXPECT_EQ (painted.textColours[(size_t) (1 - index)], p[zav::secondaryText]);

        // Each text is centred in its own segment.
        for (size_t i = 0; i < 2; ++i)
        {
            EXPECT_GT (painted.texts[i].front().position.x, segments[i].getX());
            EXPECT_LT (painted.texts[i].back().position.x, segments[i].getRight());
        }
    }
}

// The selector shares the header controls' body painter but keeps its own, rounder corners;
// the fill and the outline are compared as paths, which the bounds alone cannot tell apart.
TEST_F (WidgetTest, SelectorBodyIsRoundedByTenAndTheHeaderBodiesByNine)
{
    zav::Segmented selector (processor.state, "routing", { "SERIAL", "PARALLEL" });
    juce::Component plain;

    // The component is held by reference and the paint function captures by reference, so the
    // selector and the plain component must outlive the table.
    struct Case
    {
        const char* what;
        juce::Component& component;
        std::function<void (juce::Graphics&)> paint;
        float cornerSize;
    };

    const Case cases[] {
        { "selector", selector, [&] (juce::Graphics& g) { selector.paint (g); }, 10.0f },
        { "control body", plain, [&] (juce::Graphics& g) { zav::drawControlBody (g, plain, false); }, 9.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.component.setSize (158, 34);
        const Rect body { 0.5f, 0.5f, 157, 33 };

        // The expected outline is the fill path stroked at width 1. Path equality compares the
        // path elements, so a different corner size fails even though the bounds stay the same.
        juce::Path fill, outline;
        fill.addRoundedRectangle (body, c.cornerSize);
        juce::PathStrokeType (1.0f).createStrokedPath (outline, fill);

        const auto fills = zavtest::record (c.paint).fills();
        ASSERT_GE (fills.size(), 2u);
        EXPECT_TRUE (fills[0].path == fill);
        EXPECT_TRUE (fills[1].path == outline);
    }
}

TEST_F (WidgetTest, SegmentsShareTheInnerWidthLessTheGaps)
{
    const juce::StringArray choices { "ONE", "TWO", "THREE" };
    zav::Segmented selector (processor.state, "mode", choices);
    selector.setSize (100, 30);

    // W = 99, inner width 93, three segments of (93 - 2 x 3) / 3 = 29.
    for (const auto index : { 0, 1, 2 })
    {
        processor.set ("mode", (float) index);
        const auto painted = paintSelector (selector, choices);
        ASSERT_EQ (painted.highlights.size(), 1u);
        expectNear (painted.highlights[0], { 3.5f + 32.0f * (float) index, 3.5f, 29, 23 }, "segment");
    }
}

TEST_F (WidgetTest, SegmentIndexComesFromTheWholeWidth)
{
    // The expected index is x * numChoices / width, truncated. For x = 78 of 158 with two choices
    // that is 156 / 158, so 0; x = 79 gives exactly 1.
    struct Case
    {
        const char* id;
        int numChoices, width, x, index;
    };

    const Case cases[] {
        { "routing", 2, 158, 0, 0 },
        { "routing", 2, 158, 2, 0 }, // in the margin left of the first segment
        { "routing", 2, 158, 78, 0 },
        { "routing", 2, 158, 79, 1 }, // the gap between them splits at the half
        { "routing", 2, 158, 157, 1 },
        { "mode", 3, 90, 29, 0 },
        { "mode", 3, 90, 30, 1 },
        { "mode", 3, 90, 59, 1 },
        { "mode", 3, 90, 60, 2 },
        { "mode", 3, 90, 89, 2 },
        { "mode", 3, 100, 33, 0 },
        { "mode", 3, 100, 34, 1 }, // 33 x 3 / 100 = 0.99, truncated
        { "mode", 3, 100, 66, 1 },
        { "mode", 3, 100, 67, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " x " + juce::String (c.x));
        juce::StringArray texts;
        for (int i = 0; i < c.numChoices; ++i)
            texts.add (juce::String (i));

        zav::Segmented selector (processor.state, c.id, texts);
        selector.setSize (c.width, 34);

        // Start from another index so that every case is a change.
        processor.set (c.id, c.index == 0 ? 1.0f : 0.0f);
        // The recorder is attached after the starting value is set, so that change is not among
        // the events and only the click's gesture is compared.
        GestureRecorder recorder (*processor.state.getParameter (c.id));

        selector.mouseUp (mouseAt (selector, c.x, 17));

        EXPECT_EQ (processor.get (c.id), (float) c.index);
        EXPECT_EQ (recorder.events, oneGesture);
    }
}

TEST_F (WidgetTest, ClickOnTheSelectedSegmentSendsNoGesture)
{
    zav::Segmented selector (processor.state, "routing", { "SERIAL", "PARALLEL" });
    selector.setSize (158, 34);
    GestureRecorder recorder (*processor.state.getParameter ("routing"));

    // x = 20 gives 20 x 2 / 158 = 0.25, so index 0, which the parameter already holds. An
    // unchanged choice must not reach the host as an edit.
    selector.mouseUp (mouseAt (selector, 20, 17));

    EXPECT_EQ (processor.get ("routing"), 0.0f);
    EXPECT_EQ (recorder.events, noEvents);
}

TEST_F (WidgetTest, SegmentedCountsOnlyReleasesInsideWhicheverButton)
{
    zav::Segmented selector (processor.state, "routing", { "SERIAL", "PARALLEL" });
    selector.setSize (158, 34);

    // Every release here lies over or straight beside the second segment.
    const std::vector<ReleaseCase> releases {
        { 120, 17, true },
        { 157, 33, true },
        { 158, 17, false },
        { 120, 34, false },
        { 120, -1, false },
        { 400, 17, false },
    };
    // For a 158 x 34 component the last inside coordinates are x = 157 and y = 33. The cases at
    // 158, 34 and -1 are therefore the first ones outside on their edges.
    expectOnlyReleasesInsideSetTheParameter (selector, processor, "routing", releases);
}

TEST_F (WidgetTest, HighlightFollowsHostAutomation)
{
    const juce::StringArray choices { "SERIAL", "PARALLEL" };
    zav::Segmented selector (processor.state, "routing", choices);
    selector.setSize (158, 34);
    // JUCE ignores repaint requests on an invisible component, so without this the counter would
    // stay at zero.
    selector.setVisible (true);
    auto& repaints = RepaintCounter::installOn (selector);

    processor.set ("routing", 1.0f);

    EXPECT_EQ (repaints.wholeRepaints, 1);
    // The component owns its cached image and deletes it here, so repaints must not be used after
    // this line. The count is read first for that reason.
    selector.setCachedComponentImage (nullptr);
    const auto painted = paintSelector (selector, choices);
    ASSERT_EQ (painted.highlights.size(), 1u);
    EXPECT_EQ (painted.highlights[0].getX(), 80.5f);
}

TEST_F (WidgetTest, AnIndexWithoutATextHighlightsNothing)
{
    const juce::StringArray choices { "ONE", "TWO" };
    zav::Segmented selector (processor.state, "mode", choices);
    selector.setSize (158, 34);
    // Index 2 is a valid value of the parameter but lies past the two texts. The selector has to
    // paint no selection rather than fall back to a segment or read beyond the list.
    processor.set ("mode", 2.0f);

    const auto painted = paintSelector (selector, choices);
    EXPECT_TRUE (painted.highlights.empty());
    EXPECT_TRUE (painted.glows.empty());
}

TEST_F (WidgetTest, SwitchModeFlipsAndHighlightsEverySegment)
{
    const juce::StringArray choices { "ONE", "TWO", "THREE" };
    zav::Segmented selector (processor.state, "mode", choices);
    selector.switchMode = true;
    selector.setSize (158, 34);
    GestureRecorder recorder (*processor.state.getParameter ("mode"));

    // In the normal mode x = 150 would give 150 x 3 / 158 = 2.8, so index 2. The value 1 below
    // shows that the click toggled instead of choosing by position.
    selector.mouseUp (mouseAt (selector, 150, 17)); // the position does not matter
    EXPECT_EQ (processor.get ("mode"), 1.0f);
    EXPECT_EQ (recorder.events, oneGesture);
    EXPECT_EQ (paintSelector (selector, choices).highlights.size(), 3u);

    processor.set ("mode", 2.0f); // any value above 0 counts as on; a click turns it off
    selector.mouseUp (mouseAt (selector, 8, 17));
    EXPECT_EQ (processor.get ("mode"), 0.0f);
    EXPECT_TRUE (paintSelector (selector, choices).highlights.empty());
}
