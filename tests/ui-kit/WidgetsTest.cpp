/*
 * Exercises the icon button, the preset box and the theme toggle by calling their mouse handlers
 * and paint methods directly. Clicks are checked by sending synthetic releases and counting
 * callbacks, repaints by a counter installed as the component's cached image. Painting is checked
 * from recorded operations, which the tests pick out by index: body first, outline second, then
 * the widget's own details, so a change in drawing order breaks them. The theme is process-wide
 * state that tests set directly and the fixture puts back to dark around each test. The toggle
 * tests also read the theme file in the test's own home folder.
 */
#include "WidgetFixture.h"

#include "ui-kit/IconButton.h"
#include "ui-kit/Palette.h"
#include "ui-kit/PresetBox.h"
#include "ui-kit/ThemeToggle.h"

#include <cmath>

using namespace widgettest;

namespace
{
    const juce::Colour darkIconColour { 0xffc9d1df };
    const juce::Colour lightIconColour { 0xff3b4458 };

    /** The icon's fill after the body and its outline. */
    DrawOp paintIcon (int kind)
    {
        zav::IconButton button (kind);
        button.setSize (34, 34);
        // A function that returns a value cannot use ASSERT_EQ, so a wrong count is reported and
        // execution goes on. Hence the check for an empty list before back().
        const auto fills = recordPaint (button).fills();
        EXPECT_EQ (fills.size(), 3u);
        return fills.empty() ? DrawOp {} : fills.back();
    }
} // namespace

//==============================================================================
TEST_F (WidgetTest, IconButtonClicksOnlyOnAReleaseOverIt)
{
    zav::IconButton button (zav::IconButton::nextKind);
    button.setSize (34, 34);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    for (const auto& buttons : allButtons)
    {
        // Three buttons at eight positions make 24 releases with no press before them, so the
        // release alone has to decide. The count restarts at 0 each time, which keeps a failure
        // within its own case.
        for (const auto& c : releaseCases (34, 34))
        {
            SCOPED_TRACE (describe (c, buttons));
            clicks = 0;
            button.mouseUp (mouseAt (button, c.x, c.y, buttons));
            EXPECT_EQ (clicks, c.inside ? 1 : 0);
        }
    }
}

TEST_F (WidgetTest, IconButtonUsesTheIntegerPositionOfTheRelease)
{
    zav::IconButton button (zav::IconButton::menuKind);
    button.setSize (34, 34);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    // JUCE rounds the event's x and y to integers: 33.4 becomes 33, 33.6 becomes 34. Comparing the
    // float position with the width would accept both, since 33.6 < 34.
    button.mouseUp (mouseAt (button, { 33.4f, 10.0f })); // the last column: inside
    button.mouseUp (mouseAt (button, { 33.6f, 10.0f })); // rounds to x = width: outside
    EXPECT_EQ (clicks, 1);
}

TEST_F (WidgetTest, WidgetsWithoutCallbacksIgnoreClicks)
{
    zav::IconButton button (zav::IconButton::previousKind);
    zav::PresetBox box;
    zav::ThemeToggle toggle;
    button.setSize (34, 34);
    box.setSize (150, 34);

    button.mouseUp (mouseAt (button, 10, 10));
    box.mouseUp (mouseAt (box, 10, 10));
    toggle.mouseUp (mouseAt (toggle, 10, 10));

    EXPECT_TRUE (zav::lightTheme.load()); // the switch still switches
}

TEST_F (WidgetTest, PresetBoxClicksOnEveryRelease)
{
    zav::PresetBox box;
    box.setSize (150, 34);
    int clicks = 0;
    box.onClick = [&clicks] { ++clicks; };

    // A running total that grows by one per release, inside or outside, up to 24. One lost click
    // makes every later comparison fail too.
    int expected = 0;

    for (const auto& buttons : allButtons)
    {
        for (const auto& c : releaseCases (150, 34))
        {
            SCOPED_TRACE (describe (c, buttons));
            box.mouseUp (mouseAt (box, c.x, c.y, buttons));
            EXPECT_EQ (clicks, ++expected);
        }
    }
}

TEST_F (WidgetTest, PresetBoxNameRepaintsOnlyWhenItChanges)
{
    zav::PresetBox box;
    // The qualified call bypasses PresetBox's own setName, which sets the displayed preset name,
    // and names the component itself. The last check relies on the two being separate.
    box.juce::Component::setName ("box");
    box.setSize (150, 34);
    box.setVisible (true);
    // Installed once the box is sized and visible: those steps are not counted, and JUCE passes on
    // repaints for visible components only. The counts below accumulate: 0, 1, 1, 2.
    auto& repaints = RepaintCounter::installOn (box);

    box.setName ("Default"); // already shown
    EXPECT_EQ (repaints.wholeRepaints, 0);

    box.setName ("Hot Tube");
    EXPECT_EQ (repaints.wholeRepaints, 1);

    box.setName ("Hot Tube");
    EXPECT_EQ (repaints.wholeRepaints, 1);

    box.setName ("hot tube"); // the comparison is case-sensitive
    EXPECT_EQ (repaints.wholeRepaints, 2);

    EXPECT_EQ (box.getName(), "box"); // the component's own name is left alone
}

TEST_F (WidgetTest, PresetBoxTexts)
{
    zav::PresetBox box;
    box.setSize (150, 34);
    const auto& p = zav::currentPalette();

    box.setName ("A preset name far too long for the box");
    const auto recording = recordPaint (box);
    const auto glyphs = recording.glyphs();

    // "PRESET" from 12.5 in the secondary colour, then the name from 66.5 in the main colour,
    // cut short with an ellipsis before 121.5.
    ASSERT_GT (glyphs.size(), 6u);
    // The letters of "PRESET" are glyphs 0 to 5, so the name starts at index 6; the assertion
    // above keeps that index valid.
    EXPECT_FLOAT_EQ (glyphs[0].position.x, 12.5f);
    EXPECT_EQ (glyphs[0].colour(), p[zav::secondaryText]);
    EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (glyphs[6].position.x, 66.5f);
    EXPECT_EQ (glyphs[6].colour(), p[zav::mainText]);
    EXPECT_LT (glyphs.back().position.x, 121.5f);

    // The arrow: a small triangle in the secondary colour against the text area's right end.
    const auto fills = recording.fills();
    // Body, outline and arrow. The arrow ends 13.5 short of the box's width of 150 and is centred
    // on half its height of 34.
    ASSERT_EQ (fills.size(), 3u);
    EXPECT_EQ (fills[2].colour(), p[zav::secondaryText]);
    EXPECT_NEAR (fills[2].bounds.getRight(), 136.5f, 0.01f);
    EXPECT_NEAR (fills[2].bounds.getCentreY(), 17.0f, 0.01f);
    EXPECT_LT (fills[2].bounds.getWidth(), 8.0f);
}

TEST_F (WidgetTest, ControlBodiesAndTheOutlineWithoutHover)
{
    zav::IconButton button (zav::IconButton::menuKind);
    zav::PresetBox box;
    zav::ThemeToggle toggle;
    button.setSize (34, 34);
    box.setSize (150, 34);
    toggle.setSize (62, 34);

    for (const bool light : { false, true })
    {
        // The palette is fetched again after each switch, because the expected colours depend on
        // the current theme.
        zav::lightTheme = light;
        const auto& p = zav::currentPalette();

        for (auto* widget : std::initializer_list<juce::Component*> { &button, &box, &toggle })
        {
            const auto fills = recordPaint (*widget).fills();
            // Only a minimum, as the widgets add different numbers of fills after the two they
            // share.
            ASSERT_GE (fills.size(), 2u);
            EXPECT_EQ (fills[0].colour(), p[zav::controlFill]);
            // The body is inset by half a pixel on each side: a 34 x 34 button gives 0.5, 0.5, 33
            // x 33, and the 150 wide box a width of 149.
            EXPECT_EQ (fills[0].bounds, juce::Rectangle<float> (0.5f, 0.5f, (float) widget->getWidth() - 1.0f, 33.0f));
            EXPECT_EQ (fills[1].colour(), p[zav::outline]);
        }
    }
}

TEST_F (WidgetTest, HoverRepaintsOnlyTheWidgetsThatShowIt)
{
    zav::IconButton button (zav::IconButton::menuKind);
    zav::PresetBox box;
    zav::ThemeToggle toggle;

    for (auto* widget : std::initializer_list<juce::Component*> { &button, &box, &toggle })
    {
        widget->setSize (60, 34);
        widget->setVisible (true);
        auto& repaints = RepaintCounter::installOn (*widget);

        widget->mouseEnter (mouseAt (*widget, 10, 10));
        widget->mouseExit (mouseAt (*widget, 100, 10));

        // One repaint for the enter and one for the exit; the toggle asks for none.
        EXPECT_EQ (repaints.wholeRepaints, widget == &toggle ? 0 : 2);
    }
}

TEST_F (WidgetTest, ChevronsPointTheirWay)
{
    // In a 34 x 34 button: previous through (19.5, 12), (14.5, 17), (19.5, 22); next mirrored.
    const auto previous = paintIcon (zav::IconButton::previousKind);
    const auto next = paintIcon (zav::IconButton::nextKind);

    EXPECT_EQ (previous.colour(), darkIconColour);
    // The first three points are the chevron's corners, the fourth the middle of its upper arm.
    // Mirroring uses 34 - x, so 19.5 becomes 14.5 for the next button.
    for (const auto& [x, y] : { std::pair { 19.5f, 12.0f }, { 14.5f, 17.0f }, { 19.5f, 22.0f }, { 17.0f, 14.5f } })
    {
        EXPECT_TRUE (previous.path.contains (x, y)) << x << ", " << y;
        EXPECT_TRUE (next.path.contains (34.0f - x, y)) << x << ", " << y;
    }
    // This point lies between the arms, about 3.5 from each and well beyond the stroke's half
    // width of 1, so the chevron must be open at the back.
    EXPECT_FALSE (previous.path.contains (19.5f, 17.0f));
    EXPECT_FALSE (next.path.contains (14.5f, 17.0f));

    // The stroke is 2 wide with round caps: the ends reach about 1 beyond the points.
    EXPECT_NEAR (previous.bounds.getY(), 11.0f, 0.15f);
    EXPECT_NEAR (previous.bounds.getBottom(), 23.0f, 0.15f);
    // The tip at 14.5 less half the stroke gives 13.5. A mitred corner would reach about 13.09 and
    // fall outside the tolerance.
    EXPECT_NEAR (previous.bounds.getX(), 13.5f, 0.3f);

    // Any kind but 0 and 2 is the right-pointing chevron.
    EXPECT_EQ (paintIcon (7).bounds, next.bounds);
    EXPECT_EQ (paintIcon (-1).bounds, next.bounds);

    zav::lightTheme = true;
    EXPECT_EQ (paintIcon (zav::IconButton::nextKind).colour(), lightIconColour);
}

TEST_F (WidgetTest, GearHasEightTeethAndAnOpenHole)
{
    const auto gear = paintIcon (zav::IconButton::menuKind);
    const juce::Point<float> centre (17.0f, 17.0f);

    // The hole has to be part of the path itself; a disc painted over a solid gear would leave the
    // centre contained.
    EXPECT_FALSE (gear.path.contains (centre));
    EXPECT_FALSE (gear.path.contains (centre.x + 2.6f, centre.y)); // inside the hole of radius 2.8
    EXPECT_TRUE (gear.path.contains (centre.x + 3.2f, centre.y));

    // Teeth out to radius 8 on every eighth of the turn, valleys at 6.2 between them.
    for (int i = 0; i < 8; ++i)
    {
        // Teeth sit 45 degrees apart, with each valley 22.5 degrees after its tooth. Angle 0
        // points up and angles grow clockwise, so tooth 0 is probed at (17, 9.3) and (17, 8.7),
        // 0.3 either side of the nominal radius.
        const auto tooth = (float) i * juce::MathConstants<float>::twoPi / 8.0f;
        const auto valley = tooth + juce::MathConstants<float>::twoPi / 16.0f;
        const auto at = [centre] (float angle, float radius) {
            return juce::Point<float> (centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle));
        };

        EXPECT_TRUE (gear.path.contains (at (tooth, 7.7f))) << i;
        EXPECT_FALSE (gear.path.contains (at (tooth, 8.3f))) << i;
        EXPECT_TRUE (gear.path.contains (at (valley, 5.9f))) << i;
        EXPECT_FALSE (gear.path.contains (at (valley, 6.5f))) << i;
    }
}

//==============================================================================
namespace
{
    // The home folder belongs to the base class, so it exists before the toggle is built and
    // outlives it.
    class ThemeToggleTest : public WidgetTest
    {
    protected:
        // Reads the file anew on each call; one that does not exist gives an empty string.
        juce::String themeFileText() const { return home.themeFile().loadFileAsString(); }

        zav::ThemeToggle toggle;
    };
} // namespace

TEST_F (ThemeToggleTest, EveryReleaseFlipsTheThemeWritesTheFileAndCallsBack)
{
    toggle.setSize (62, 34);
    int changes = 0;
    bool lightDuringCallback = false;
    juce::String fileDuringCallback;
    // Theme and file are captured inside the callback, since checks made after mouseUp could not
    // tell whether they changed before or after it.
    toggle.onChange = [&] {
        ++changes;
        lightDuringCallback = zav::lightTheme.load();
        fileDuringCallback = themeFileText();
    };

    toggle.mouseUp (mouseAt (toggle, 200, -50)); // anywhere counts
    EXPECT_TRUE (zav::lightTheme.load());
    EXPECT_TRUE (lightDuringCallback);
    EXPECT_EQ (fileDuringCallback, "light"); // written before the callback
    EXPECT_EQ (changes, 1);
    // The byte count also rules out a byte order mark, which loading as a string would drop.
    EXPECT_EQ (home.themeFile().getSize(), 5);

    toggle.mouseUp (mouseAt (toggle, 10, 10, juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (zav::lightTheme.load());
    EXPECT_FALSE (lightDuringCallback);
    EXPECT_EQ (changes, 2);
    EXPECT_EQ (themeFileText(), "dark");
    // "dark" is shorter than "light", so an overwrite without truncation would leave "darkt" at 5
    // bytes.
    EXPECT_EQ (home.themeFile().getSize(), 4);
}

TEST_F (ThemeToggleTest, TwoClicksRestoreTheThemeTheyStartedFrom)
{
    // Set after the toggle was constructed under the dark theme, so the first click has to flip
    // the shared flag rather than a value remembered from construction.
    zav::lightTheme = true;
    toggle.mouseUp (mouseAt (toggle, 0, 0));
    toggle.mouseUp (mouseAt (toggle, 0, 0));

    EXPECT_TRUE (zav::lightTheme.load());
    EXPECT_EQ (themeFileText(), "light");
}

// Creating a child file also creates its parent folders, which turns the theme file's own path
// into a folder. That it is still one at the end shows that the toggle did not clear it away to
// make room.
TEST_F (ThemeToggleTest, AFailedWriteStillSwitches)
{
    // A folder with content where the file should be: the write fails, the switch does not.
    ASSERT_TRUE (home.themeFile().getChildFile ("keep").create());
    int changes = 0;
    toggle.onChange = [&changes] { ++changes; };

    toggle.mouseUp (mouseAt (toggle, 5, 5));

    EXPECT_TRUE (zav::lightTheme.load());
    EXPECT_EQ (changes, 1);
    EXPECT_TRUE (home.themeFile().isDirectory());
}

TEST_F (ThemeToggleTest, ThumbLiesUnderTheIconOfTheCurrentTheme)
{
    toggle.setSize (62, 34);

    // The same toggle is painted in both themes with no click between, so the thumb's place must
    // follow the shared flag at paint time.
    for (const bool light : { false, true })
    {
        SCOPED_TRACE (light ? "light" : "dark");
        zav::lightTheme = light;
        const auto fills = recordPaint (toggle).fills();

        // Body, outline, thumb, moon, sun disc and 8 rays.
        ASSERT_EQ (fills.size(), 13u);

        const auto& thumb = fills[2];
        // The gradient pointer is null for any other kind of fill, so the test has to stop here
        // before it is dereferenced.
        ASSERT_TRUE (thumb.fill.isGradient());
        // The two places mirror each other in the 62 wide toggle, 4.5 from either end. Their
        // centres are 4.5 + 12.75 = 17.25 and 32 + 12.75 = 44.75, where the moon and the sun are
        // drawn.
        EXPECT_EQ (thumb.bounds, light ? juce::Rectangle<float> (32.0f, 3.5f, 25.5f, 27.0f)
                                       : juce::Rectangle<float> (4.5f, 3.5f, 25.5f, 27.0f));
        EXPECT_EQ (thumb.fill.gradient->point1, thumb.bounds.getTopLeft());
        EXPECT_EQ (thumb.fill.gradient->point2, thumb.bounds.getBottomRight());

        // The moon is the disc of diameter 12 around (17.25, 17) less a cut open to the upper right.
        const auto& moon = fills[3];
        // The icon under the thumb is white and the other one grey, so moon and sun swap roles
        // with the theme.
        EXPECT_EQ (moon.colour(), light ? juce::Colour (0xff8a93a6) : juce::Colours::white);
        EXPECT_TRUE (moon.path.contains (17.25f - 4.0f, 17.0f + 2.0f));
        // About 4.5 from the centre, within the disc's radius of 6, so only the cut can leave this
        // point out.
        EXPECT_FALSE (moon.path.contains (17.25f + 3.3f, 17.0f - 3.1f));

        const auto& sun = fills[4];
        EXPECT_EQ (sun.colour(), light ? juce::Colours::white : juce::Colour (0xff6b7487));
        EXPECT_NEAR (sun.bounds.getCentreX(), 44.75f, 1.0e-3f);
        EXPECT_NEAR (sun.bounds.getCentreY(), 17.0f, 1.0e-3f);
        EXPECT_NEAR (sun.bounds.getWidth(), 6.6f, 1.0e-3f);

        // Rays from radius 5.2 to 7.2: together they span 2 x 7.2 plus the line thickness at most.
        auto rays = fills[5].bounds;
        // Fills 5 to 12 are the eight rays. Their union is measured because a single ray says
        // nothing about the centre of the ring.
        for (size_t i = 6; i < fills.size(); ++i)
            rays = rays.getUnion (fills[i].bounds);
        EXPECT_NEAR (rays.getCentreX(), 44.75f, 0.01f);
        EXPECT_NEAR (rays.getHeight(), 14.4f, 0.8f);
    }
}
