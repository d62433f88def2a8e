#include "WidgetFixture.h"

#include "ui-kit/IconButton.h"
#include "ui-kit/Palette.h"
#include "ui-kit/PresetBox.h"
#include "ui-kit/ThemeToggle.h"

using namespace widgettest;

namespace
{
    class WidgetTest : public ::testing::Test
    {
    protected:
        ~WidgetTest() override { zav::lightTheme = false; }

        juce::ScopedJuceInitialiser_GUI gui;
    };

    juce::String releaseName (const ReleaseCase& c, juce::ModifierKeys buttons)
    {
        return juce::String (c.x) + ", " + juce::String (c.y) + " buttons " + juce::String (buttons.getRawFlags());
    }

    bool differs (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) > 60 || std::abs (a.getGreen() - b.getGreen()) > 60
               || std::abs (a.getBlue() - b.getBlue()) > 60;
    }

    // True when the pixel stands out from the body's fill: an icon or a text.
    bool isIcon (const juce::Image& image, int x, int y)
    {
        const auto pixel = image.getPixelAt (x, y);
        const auto fill = zav::currentPalette()[9];
        return std::abs (pixel.getPerceivedBrightness() - fill.getPerceivedBrightness()) > 0.3f;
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
        for (const auto& c : releaseCases (34, 34))
        {
            SCOPED_TRACE (releaseName (c, buttons));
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

    button.mouseUp (mouseAt (button, { 33.4f, 10.0f })); // rounds to the last column: inside
    button.mouseUp (mouseAt (button, { 33.6f, 10.0f })); // rounds to x = width: outside
    EXPECT_EQ (clicks, 1);
}

TEST_F (WidgetTest, WidgetsWithoutCallbacksIgnoreClicks)
{
    zav::IconButton button (zav::IconButton::previousKind);
    zav::PresetBox box;
    button.setSize (34, 34);
    box.setSize (150, 34);

    button.mouseUp (mouseAt (button, 10, 10));
    box.mouseUp (mouseAt (box, 10, 10));
}

TEST_F (WidgetTest, PresetBoxClicksOnEveryRelease)
{
    zav::PresetBox box;
    box.setSize (150, 34);
    int clicks = 0;
    box.onClick = [&clicks] { ++clicks; };

    int expected = 0;

    for (const auto& buttons : allButtons)
    {
        for (const auto& c : releaseCases (150, 34))
        {
            SCOPED_TRACE (releaseName (c, buttons));
            box.mouseUp (mouseAt (box, c.x, c.y, buttons));
            EXPECT_EQ (clicks, ++expected);
        }
    }
}

TEST_F (WidgetTest, PresetBoxNameRepaintsOnlyWhenItChanges)
{
    zav::PresetBox box;
    box.juce::Component::setName ("box");
    box.setSize (150, 34);
    box.setVisible (true);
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

TEST_F (WidgetTest, PresetNameEndsBeforeTheArrow)
{
    zav::PresetBox box;
    box.setName ("A preset name far too long for the box");
    box.setSize (150, 34);
    const auto image = paintComponent (box);

    const auto columnHasInk = [&image] (int x)
    {
        for (int y = 8; y < 26; ++y)
            if (isIcon (image, x, y))
                return true;
        return false;
    };

    // "PRESET" from 12.5, the name in (66.5, 55 wide), the arrow at the right end of 137.5.
    EXPECT_TRUE (columnHasInk (14));
    EXPECT_TRUE (columnHasInk (70));
    for (int x = 122; x < 130; ++x)
        EXPECT_FALSE (columnHasInk (x)) << x;
    EXPECT_TRUE (columnHasInk (133));
    EXPECT_FALSE (columnHasInk (138));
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

        EXPECT_EQ (repaints.wholeRepaints, widget == &toggle ? 0 : 2);
    }
}

TEST_F (WidgetTest, ChevronsAndGearDrawWhereTheyPoint)
{
    const auto paintIcon = [] (int kind)
    {
        zav::IconButton button (kind);
        button.setSize (34, 34);
        return paintComponent (button);
    };

    // Chevrons through (19.5, 12), (14.5, 17), (19.5, 22) and mirrored.
    const auto previous = paintIcon (zav::IconButton::previousKind);
    EXPECT_TRUE (isIcon (previous, 14, 16));
    EXPECT_TRUE (isIcon (previous, 18, 12));
    EXPECT_FALSE (isIcon (previous, 19, 16));

    const auto next = paintIcon (zav::IconButton::nextKind);
    EXPECT_TRUE (isIcon (next, 19, 16));
    EXPECT_TRUE (isIcon (next, 15, 12));
    EXPECT_FALSE (isIcon (next, 14, 16));

    // Gear: tooth tips out to radius 8, an open hole of diameter 5.6 in the middle.
    const auto gear = paintIcon (zav::IconButton::menuKind);
    EXPECT_FALSE (isIcon (gear, 16, 16));
    EXPECT_TRUE (isIcon (gear, 16, 10));
    EXPECT_TRUE (isIcon (gear, 23, 16));
    EXPECT_FALSE (isIcon (gear, 16, 7));

    // Any kind but 0 and 2 is the right-pointing chevron.
    const auto other = paintIcon (7);
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 34; ++x)
            ASSERT_EQ (other.getPixelAt (x, y), next.getPixelAt (x, y)) << x << ", " << y;
}

//==============================================================================
namespace
{
    class ThemeToggleTest : public WidgetTest
    {
    protected:
        juce::String themeFileText() const
        {
            return themeFile().loadFileAsString();
        }

        juce::File themeFile() const
        {
            return zav::getSettingsFolder().getChildFile ("theme.txt");
        }

        ScopedHome home;
        zav::ThemeToggle toggle;
    };
} // namespace

TEST_F (ThemeToggleTest, EveryReleaseFlipsTheThemeWritesTheFileAndCallsBack)
{
    toggle.setSize (62, 34);
    int changes = 0;
    bool lightDuringCallback = false;
    toggle.onChange = [&]
    {
        ++changes;
        lightDuringCallback = zav::lightTheme.load();
    };

    toggle.mouseUp (mouseAt (toggle, 200, -50)); // anywhere counts
    EXPECT_TRUE (zav::lightTheme.load());
    EXPECT_TRUE (lightDuringCallback);
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (themeFileText(), "light");
    EXPECT_EQ (themeFile().getSize(), 5);

    toggle.mouseUp (mouseAt (toggle, 10, 10, juce::ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (zav::lightTheme.load());
    EXPECT_FALSE (lightDuringCallback);
    EXPECT_EQ (changes, 2);
    EXPECT_EQ (themeFileText(), "dark");
    EXPECT_EQ (themeFile().getSize(), 4);
}

TEST_F (ThemeToggleTest, WithoutACallbackTheSwitchStillFlipsAndWrites)
{
    zav::lightTheme = true;
    toggle.mouseUp (mouseAt (toggle, 0, 0));

    EXPECT_FALSE (zav::lightTheme.load());
    EXPECT_EQ (themeFileText(), "dark");
}

TEST_F (ThemeToggleTest, AFailedWriteStillSwitches)
{
    // A folder with content where the file should be: the write fails, the switch does not.
    ASSERT_TRUE (themeFile().getChildFile ("keep").create());
    int changes = 0;
    toggle.onChange = [&changes] { ++changes; };

    toggle.mouseUp (mouseAt (toggle, 5, 5));

    EXPECT_TRUE (zav::lightTheme.load());
    EXPECT_EQ (changes, 1);
    EXPECT_TRUE (themeFile().isDirectory());
}

TEST_F (ThemeToggleTest, ThumbLiesUnderTheIconOfTheCurrentTheme)
{
    toggle.setSize (62, 34);

    // Probe the halves' lower corners, clear of both icons: left half (4.5, 3.5, 25.5, 27),
    // right half (32, 3.5, 25.5, 27).
    const auto thumbSides = [this]
    {
        const auto image = paintComponent (toggle);
        const auto fill = zav::currentPalette()[9];
        return std::make_pair (differs (image.getPixelAt (9, 28), fill), differs (image.getPixelAt (52, 28), fill));
    };

    EXPECT_EQ (thumbSides(), std::make_pair (true, false));
    zav::lightTheme = true;
    EXPECT_EQ (thumbSides(), std::make_pair (false, true));
}
