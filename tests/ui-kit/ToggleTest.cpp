#include "WidgetFixture.h"

#include "ui-kit/Palette.h"
#include "ui-kit/Segmented.h"
#include "ui-kit/Toggle.h"

using namespace widgettest;

namespace
{
    class ParameterWidgetTest : public ::testing::Test
    {
    protected:
        ~ParameterWidgetTest() override { zav::lightTheme = false; }

        juce::ScopedJuceInitialiser_GUI gui;
        TestProcessor processor;
    };

    bool isBright (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getPerceivedBrightness() > 0.4f;
    }

    void expectRect (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const char* what)
    {
        EXPECT_EQ (actual, expected) << what << ": " << actual.toString() << " expected " << expected.toString();
    }
} // namespace

//==============================================================================
TEST (ToggleGeometry, SwitchAndLabelSitWhereTheStageSwitchesNeedThem)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<float> track, thumbOff, thumbOn, label;
    };

    const Case cases[] {
        { 120, 22, { 0, 2, 34, 18 }, { 3, 5, 12, 12 }, { 19, 5, 12, 12 }, { 43, 0, 77, 22 } },
        { 150, 22, { 0, 2, 34, 18 }, { 3, 5, 12, 12 }, { 19, 5, 12, 12 }, { 43, 0, 107, 22 } },
        { 30, 22, { 0, 2, 34, 18 }, { 3, 5, 12, 12 }, { 19, 5, 12, 12 }, { 43, 0, 0, 22 } },  // label box clamps at 0
        { 60, 19, { 0, 0.5f, 34, 18 }, { 3, 3.5f, 12, 12 }, { 19, 3.5f, 12, 12 }, { 43, 0, 17, 19 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        expectRect (zav::Toggle::getTrackArea (c.height), c.track, "track");
        expectRect (zav::Toggle::getThumbArea (c.height, false), c.thumbOff, "thumb off");
        expectRect (zav::Toggle::getThumbArea (c.height, true), c.thumbOn, "thumb on");
        expectRect (zav::Toggle::getLabelArea (c.width, c.height), c.label, "label");
    }
}

TEST_F (ParameterWidgetTest, ToggleClickIsOneGestureAndTheDisplayFollowsTheParameter)
{
    zav::Toggle toggle (processor.state, "on", "STAGE A");
    toggle.setSize (120, 22);
    GestureRecorder recorder (*processor.state.getParameter ("on"));

    EXPECT_FALSE (isBright (paintComponent (toggle), 25, 11)); // thumb on the left, grey; track dark

    toggle.mouseUp (mouseAt (toggle, 60, 11));
    EXPECT_EQ (processor.get ("on"), 1.0f);
    EXPECT_EQ (recorder.events, oneGesture);
    EXPECT_TRUE (isBright (paintComponent (toggle), 25, 11)); // white thumb on the right

    recorder.events.clear();
    toggle.mouseUp (mouseAt (toggle, 60, 11));
    EXPECT_EQ (processor.get ("on"), 0.0f);
    EXPECT_EQ (recorder.events, oneGesture);
}

TEST_F (ParameterWidgetTest, ToggleCountsOnlyReleasesInsideWhicheverButton)
{
    zav::Toggle toggle (processor.state, "on", "STAGE A");
    toggle.setSize (120, 22);

    for (const auto& buttons : allButtons)
    {
        for (const auto& c : releaseCases (toggle.getWidth(), toggle.getHeight()))
        {
            SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y) + " buttons " + juce::String (buttons.getRawFlags()));
            processor.set ("on", 0.0f);
            GestureRecorder recorder (*processor.state.getParameter ("on"));

            toggle.mouseUp (mouseAt (toggle, c.x, c.y, buttons));

            EXPECT_EQ (processor.get ("on"), c.inside ? 1.0f : 0.0f);
            EXPECT_EQ (recorder.events, c.inside ? oneGesture : std::vector<std::string> {});
        }
    }
}

TEST_F (ParameterWidgetTest, ToggleShowsHostChangesWithoutAClick)
{
    zav::Toggle toggle (processor.state, "on", "VOCAL SAFE");
    toggle.setSize (150, 22);
    toggle.setVisible (true);
    auto& repaints = RepaintCounter::installOn (toggle);

    processor.set ("on", 1.0f);
    EXPECT_EQ (repaints.wholeRepaints, 1);

    toggle.setCachedComponentImage (nullptr);
    EXPECT_TRUE (isBright (paintComponent (toggle), 25, 11));
}

TEST_F (ParameterWidgetTest, ToggleStartsInTheParametersState)
{
    processor.set ("on", 1.0f);
    zav::Toggle toggle (processor.state, "on", "AUTO GAIN");
    toggle.setSize (150, 22);

    EXPECT_TRUE (isBright (paintComponent (toggle), 25, 11));
}

//==============================================================================
TEST (SegmentedGeometry, RoutingSelectorSegmentsAndGlow)
{
    expectRect (zav::Segmented::getSegmentArea (158, 34, 2, 0), { 3.5f, 3.5f, 74, 27 }, "first");
    expectRect (zav::Segmented::getSegmentArea (158, 34, 2, 1), { 80.5f, 3.5f, 74, 27 }, "second");
    expectRect (zav::Segmented::getGlowArea (zav::Segmented::getSegmentArea (158, 34, 2, 0)), { 1.5f, 1.5f, 78, 31 }, "glow");

    // Three segments share the inner width less two 3-unit gaps.
    expectRect (zav::Segmented::getSegmentArea (100, 30, 3, 2), { 3.5f + 2 * (29 + 3), 3.5f, 29, 23 }, "third of three");
}

TEST_F (ParameterWidgetTest, SegmentIndexComesFromTheWholeWidth)
{
    struct Case
    {
        const char* id;
        int numChoices, width, x, index;
    };

    const Case cases[] {
        { "routing", 2, 158, 0, 0 }, { "routing", 2, 158, 2, 0 },   // in the margin left of the first segment
        { "routing", 2, 158, 78, 0 }, { "routing", 2, 158, 79, 1 }, // the gap is split at the half
        { "routing", 2, 158, 157, 1 },
        { "mode", 3, 90, 29, 0 }, { "mode", 3, 90, 30, 1 }, { "mode", 3, 90, 59, 1 }, { "mode", 3, 90, 60, 2 },
        { "mode", 3, 90, 89, 2 },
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
        const auto start = (float) (c.index == 0 ? 1 : 0);
        processor.set (c.id, start);
        GestureRecorder recorder (*processor.state.getParameter (c.id));

        selector.mouseUp (mouseAt (selector, c.x, 17));

        EXPECT_EQ (processor.get (c.id), (float) c.index);
        EXPECT_EQ (recorder.events, oneGesture);
    }
}

TEST_F (ParameterWidgetTest, SegmentClickOnTheSelectedSegmentSendsNoGesture)
{
    zav::Segmented selector (processor.state, "routing", { "SERIAL", "PARALLEL" });
    selector.setSize (158, 34);
    GestureRecorder recorder (*processor.state.getParameter ("routing"));

    selector.mouseUp (mouseAt (selector, 20, 17));

    EXPECT_EQ (processor.get ("routing"), 0.0f);
    EXPECT_TRUE (recorder.events.empty());
}

TEST_F (ParameterWidgetTest, SegmentedCountsOnlyReleasesInsideWhicheverButton)
{
    zav::Segmented selector (processor.state, "routing", { "SERIAL", "PARALLEL" });
    selector.setSize (158, 34);

    for (const auto& buttons : allButtons)
    {
        // Releases on the right half, or straight right of the control, would select PARALLEL.
        for (const auto& c : std::vector<ReleaseCase> { { 120, 17, true }, { 157, 33, true }, { 158, 17, false },
                                                        { 120, 34, false }, { 120, -1, false }, { 400, 17, false } })
        {
            SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
            processor.set ("routing", 0.0f);
            GestureRecorder recorder (*processor.state.getParameter ("routing"));

            selector.mouseUp (mouseAt (selector, c.x, c.y, buttons));

            EXPECT_EQ (processor.get ("routing"), c.inside ? 1.0f : 0.0f);
            EXPECT_EQ (recorder.events.size(), c.inside ? 3u : 0u);
        }
    }
}

TEST_F (ParameterWidgetTest, HighlightFollowsHostAutomation)
{
    zav::Segmented selector (processor.state, "routing", { "SERIAL", "PARALLEL" });
    selector.setSize (158, 34);

    auto image = paintComponent (selector);
    EXPECT_TRUE (isBright (image, 8, 8));
    EXPECT_FALSE (isBright (image, 150, 8));

    processor.set ("routing", 1.0f);
    image = paintComponent (selector);
    EXPECT_FALSE (isBright (image, 8, 8));
    EXPECT_TRUE (isBright (image, 150, 8));
}

TEST_F (ParameterWidgetTest, AnIndexWithoutATextHighlightsNothing)
{
    zav::Segmented selector (processor.state, "mode", { "ONE", "TWO" });
    selector.setSize (158, 34);
    processor.set ("mode", 2.0f);

    const auto image = paintComponent (selector);
    EXPECT_FALSE (isBright (image, 8, 8));
    EXPECT_FALSE (isBright (image, 150, 8));
}

TEST_F (ParameterWidgetTest, SwitchModeFlipsAndHighlightsEverySegment)
{
    zav::Segmented selector (processor.state, "mode", { "ONE", "TWO", "THREE" });
    selector.switchMode = true;
    selector.setSize (158, 34);
    GestureRecorder recorder (*processor.state.getParameter ("mode"));

    selector.mouseUp (mouseAt (selector, 150, 17)); // the position does not matter
    EXPECT_EQ (processor.get ("mode"), 1.0f);
    EXPECT_EQ (recorder.events, oneGesture);

    auto image = paintComponent (selector);
    EXPECT_TRUE (isBright (image, 8, 8));
    EXPECT_TRUE (isBright (image, 150, 8));

    processor.set ("mode", 2.0f); // any value above 0 counts as on; a click turns it off
    selector.mouseUp (mouseAt (selector, 8, 17));
    EXPECT_EQ (processor.get ("mode"), 0.0f);

    image = paintComponent (selector);
    EXPECT_FALSE (isBright (image, 8, 8));
    EXPECT_FALSE (isBright (image, 150, 8));
}
