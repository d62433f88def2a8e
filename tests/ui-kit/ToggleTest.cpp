/*
 * Checks how a toggle switch paints its track, thumb and label, and how mouse releases flip the
 * parameter behind it. Each paint goes into a recording that paintToggle splits into filled shapes
 * and glyphs; whether the toggle looks on is read from the first shape, the track. Clicks are sent
 * straight to mouseUp, and tests then look at the parameter, the recorded gesture events and a
 * fresh paint. The toggle has to follow its parameter whoever changes it, so tests also set the
 * value through the processor.
 */
#include "WidgetFixture.h"

#include "ui-kit/Palette.h"
#include "ui-kit/SharedGfx.h"
#include "ui-kit/Toggle.h"

using namespace widgettest;

namespace
{
    using Rect = juce::Rectangle<float>;

    /** The fills a toggle paints, split into switch and label. */
    struct TogglePaint
    {
        // In painting order, so the track is first and the thumb last whether or not an outline
        // lies between them.
        std::vector<DrawOp> shapes;
        std::vector<DrawOp> glyphs;
    };

    TogglePaint paintToggle (zav::Toggle& toggle)
    {
        const auto recording = recordPaint (toggle);
        return { recording.fills(), recording.glyphs() };
    }

    // The track has a gradient when on and a plain colour when off, so the kind of fill is enough
    // to tell the state.
    bool isOnTrack (const DrawOp& op)
    {
        return op.fill.isGradient();
    }
} // namespace

//==============================================================================
TEST_F (WidgetTest, ToggleDrawsTrackThumbAndLabelWhereTheStageSwitchesNeedThem)
{
    struct Case
    {
        int width, height;
        bool on;
        Rect track, thumb;
    };

    // The track is 18 high and centred: (22 - 18) / 2 = 2, and for a height of 19 it is 0.5. The
    // thumb keeps 3 from the track's edges, so it sits at x 3 when off and at 34 - 3 - 12 = 19
    // when on. The width changes neither.
    const Case cases[] {
        { 120, 22, false, { 0, 2, 34, 18 }, { 3, 5, 12, 12 } },
        { 120, 22, true, { 0, 2, 34, 18 }, { 19, 5, 12, 12 } },
        { 150, 22, true, { 0, 2, 34, 18 }, { 19, 5, 12, 12 } },
        { 30, 22, false, { 0, 2, 34, 18 }, { 3, 5, 12, 12 } }, // narrower than the label's start
        { 60, 19, false, { 0, 0.5f, 34, 18 }, { 3, 3.5f, 12, 12 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + (c.on ? " on" : " off"));
        // Set before the toggle is made, so this also covers picking up the value at construction.
        processor.set ("on", c.on ? 1.0f : 0.0f);
        zav::Toggle toggle (processor.state, "on", "STAGE A");
        toggle.setSize (c.width, c.height);

        const auto& p = zav::currentPalette();
        const auto painted = paintToggle (toggle);
        // The count has to hold before shapes[1] is read below; the outline exists only in the off
        // state.
        ASSERT_EQ (painted.shapes.size(), c.on ? 2u : 3u);

        // On: accent gradient track and a white thumb. Off: track, outline and a grey thumb.
        expectNear (painted.shapes.front().bounds, c.track, "track");
        EXPECT_EQ (isOnTrack (painted.shapes.front()), c.on);
        if (! c.on)
        {
            EXPECT_EQ (painted.shapes[0].colour(), p[zav::switchTrackOff]);
            EXPECT_EQ (painted.shapes[1].colour(), p[zav::outline]);
            expectNear (painted.shapes[1].bounds, c.track, "outline", 0.01f); // 1-unit stroke on the track reduced by 0.5
        }
        expectNear (painted.shapes.back().bounds, c.thumb, "thumb");
        EXPECT_EQ (painted.shapes.back().colour(), c.on ? juce::Colours::white : p[zav::dimDetail]);

        // The label starts at x 43 and is centred vertically, in the main text colour.
        const auto font = zav::makeFont (10.5f, 2);
        ASSERT_EQ (painted.glyphs.size(), 6u); // "STAGE A": the space draws nothing
        // 9 to the right of the 34-wide track, at each width tried.
        EXPECT_FLOAT_EQ (painted.glyphs.front().position.x, 43.0f);
        // The baseline that puts the middle between ascent and descent at half the height, for
        // example 11 when the toggle is 22 high.
        EXPECT_NEAR (painted.glyphs.front().position.y, (float) c.height * 0.5f + (font.getAscent() - font.getDescent()) * 0.5f, 1.0e-3f);
        EXPECT_FLOAT_EQ (painted.glyphs.front().font.getHeight(), 10.5f);
        EXPECT_EQ (glyphColour (painted.glyphs), p[zav::mainText]);
    }
}

TEST_F (WidgetTest, ToggleClickIsOneGestureAndTheDisplayFollowsTheParameter)
{
    zav::Toggle toggle (processor.state, "on", "STAGE A");
    toggle.setSize (120, 22);
    GestureRecorder recorder (*processor.state.getParameter ("on"));

    EXPECT_FALSE (isOnTrack (paintToggle (toggle).shapes.front()));

    // x 60 is past the track, over the label, so the label takes clicks as well.
    toggle.mouseUp (mouseAt (toggle, 60, 11));
    EXPECT_EQ (processor.get ("on"), 1.0f);
    EXPECT_EQ (recorder.events, oneGesture);
    EXPECT_TRUE (isOnTrack (paintToggle (toggle).shapes.front()));

    // Cleared so that the second click is compared with exactly one gesture of its own.
    recorder.events.clear();
    toggle.mouseUp (mouseAt (toggle, 60, 11));
    EXPECT_EQ (processor.get ("on"), 0.0f);
    EXPECT_EQ (recorder.events, oneGesture);
    EXPECT_FALSE (isOnTrack (paintToggle (toggle).shapes.front()));
}

TEST_F (WidgetTest, ToggleCountsOnlyReleasesInsideWhicheverButton)
{
    zav::Toggle toggle (processor.state, "on", "STAGE A");
    toggle.setSize (120, 22);

    // The cases are built from the toggle's actual size, so setSize has to come first.
    expectOnlyReleasesInsideSetTheParameter (toggle, processor, "on", releaseCases (toggle.getWidth(), toggle.getHeight()));
}

TEST_F (WidgetTest, ToggleShowsTheParameterWhateverChangedIt)
{
    processor.set ("on", 1.0f);
    zav::Toggle toggle (processor.state, "on", "VOCAL SAFE");
    toggle.setSize (150, 22);
    EXPECT_TRUE (isOnTrack (paintToggle (toggle).shapes.front())); // the state at construction

    // A component that is not visible drops its repaint calls, and the count below would stay 0.
    toggle.setVisible (true);
    auto& repaints = RepaintCounter::installOn (toggle);
    processor.set ("on", 0.0f); // host automation, a preset, a state load
    EXPECT_EQ (repaints.wholeRepaints, 1);
    EXPECT_FALSE (isOnTrack (paintToggle (toggle).shapes.front()));
}

TEST_F (WidgetTest, ToggleWithoutAParameterIgnoresClicks)
{
    zavtest::FailedAssertions assertions; // an ID that names no parameter is a caller's error
    zav::Toggle toggle (processor.state, "no such parameter", "STAGE A");
    EXPECT_EQ (assertions.count(), zavtest::FailedAssertions::expected (1));
    toggle.setSize (120, 22);

    toggle.mouseUp (mouseAt (toggle, 10, 10));

    // Without a parameter the toggle paints as off, and the click leaves it so.
    EXPECT_FALSE (isOnTrack (paintToggle (toggle).shapes.front()));
}
