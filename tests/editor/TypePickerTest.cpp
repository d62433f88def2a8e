/*
 * Drives a type picker bound to one plugin parameter through mouse releases, menu results and host
 * changes, then checks the parameter value, the gestures recorded and what gets painted. Most
 * tests set a starting value, attach a recorder, act once and compare, so setup changes stay out
 * of the recorded events. Menu results arrive asynchronously, which is why pending messages are
 * dispatched before checking what a menu did or whether its window is gone. Painting is checked
 * through recorded fills and glyphs, with theme and accent colours set in shared globals
 * beforehand.
 */
#include "EditorFixture.h"

#include "editor/TypePicker.h"
#include "processor/ParameterLayout.h"
#include "ui-kit/Palette.h"
#include "ui-kit/SharedGfx.h"

#include <memory>
#include <thread>

using namespace widgettest;

namespace
{
    using Rect = juce::Rectangle<float>;
    using Point = juce::Point<float>;

    // Cannot clash with a real expectation, since types run from 0 to 7.
    constexpr int menuOpens = -1; // expected type of a click that opens the menu instead

    const juce::Colour productAccent0 { 0xffff3d2e };
    const juce::Colour productAccent1 { 0xffffc23a };

    class TypePickerTest : public editortest::EditorTest
    {
    protected:
        /** A picker as the content makes it: 262 x 36 on stage A's type. */
        std::unique_ptr<TypePicker> makePicker (const juce::String& id = "a_type", int width = 262, int height = 36)
        {
            // The picker is bound to the fixture's processor, so it has to be destroyed before the
            // fixture is; the tests hold it in a local for that reason.
            auto picker = std::make_unique<TypePicker> (processor.apvts, id);
            picker->setSize (width, height);
            return picker;
        }

        /** The name the picker paints, read back from its glyphs. */
        static juce::String paintedName (TypePicker& picker)
        {
            // Paints afresh on each call, so it shows the picker's state right now without waiting
            // for a scheduled repaint.
            return editortest::glyphText (recordPaint (picker).glyphs());
        }

        /** Opens the picker's menu with a click in its middle and returns the menu window. */
        static juce::Component* openMenu (TypePicker& picker)
        {
            // At the default width the middle is x 131, inside the 34..228 zone that opens the
            // menu. A very narrow picker could have an arrow zone there instead.
            picker.mouseUp (mouseAt (picker, picker.getWidth() / 2, picker.getHeight() / 2));
            return juce::Component::getCurrentlyModalComponent();
        }

        /** Chooses item `itemIndex` (0-based) of an open menu with the keyboard, as a user can. */
        static void chooseWithKeys (juce::Component& menuWindow, int itemIndex)
        {
            // A fresh menu has nothing highlighted, so the first press lands on item 0. Index 5
            // therefore takes six presses, hence <= rather than <.
            for (int i = 0; i <= itemIndex; ++i)
                menuWindow.keyPressed (juce::KeyPress (juce::KeyPress::downKey));

            // Return only queues the result; the dispatch that follows delivers it, so callers can
            // check the parameter straight away.
            menuWindow.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            editortest::dispatchPendingMessages();
        }

        // Runs before the base fixture is torn down, so a menu that a failed assertion left open
        // is closed, and its result delivered, while the processor still exists.
        ~TypePickerTest() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            editortest::dispatchPendingMessages();
        }
    };

    // Collects the corner points of a straight-edged path in drawing order. Closing a sub-path
    // adds no point, so a closed triangle gives exactly three; curve segments are skipped.
    std::vector<Point> vertices (const juce::Path& path)
    {
        std::vector<Point> points;

        for (juce::Path::Iterator it (path); it.next();)
            if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
                points.push_back ({ it.x1, it.y1 });

        return points;
    }
} // namespace

//==============================================================================
TEST_F (TypePickerTest, ArrowZonesStepAndWrapAndTheMiddleOpensTheMenu)
{
    struct Case
    {
        // x is in the picker's own coordinates; expected is the type after the click, or
        // menuOpens.
        int type, x, expected;
    };

    // 262 wide: 0..33 steps back, 34..228 opens the menu, 229..261 steps forward.
    const Case cases[] {
        { 0, 10, 7 },
        { 7, 252, 0 },
        { 3, 0, 2 },
        { 3, 33, 2 },
        { 3, 229, 4 },
        { 3, 261, 4 },
        { 0, 33, 7 },
        { 7, 229, 0 },
        { 5, 34, menuOpens },
        { 5, 228, menuOpens },
        { 5, 131, menuOpens },
    };

    auto picker = makePicker();

    // The zones must behave the same whichever mouse button is released, so the whole table runs
    // once per button.
    for (const auto& buttons : allButtons)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE ("type " + juce::String (c.type) + " at x " + juce::String (c.x) + " buttons " + juce::String (buttons.getRawFlags()));
            setPlain ("a_type", (float) c.type);
            // Attached after the starting value is set, so that it records only what the click
            // does.
            GestureRecorder recorder (parameter ("a_type"));

            picker->mouseUp (mouseAt (*picker, c.x, 18, buttons));

            if (c.expected == menuOpens)
            {
                // Returns true only if a menu was open, so this both proves the click opened one
                // and clears it away for the next case.
                EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
                editortest::dispatchPendingMessages(); // the dismissed menu's result, 0
                EXPECT_EQ (plain ("a_type"), (float) c.type);
                EXPECT_EQ (recorder.events, noEvents);
                continue;
            }

            // An arrow click must step without opening a menu as well.
            EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
            EXPECT_EQ (plain ("a_type"), (float) c.expected);
            EXPECT_EQ (recorder.events, oneGesture);
            EXPECT_EQ (paintedName (*picker), typeNames[(size_t) c.expected]); // shown at once
        }
    }
}

TEST_F (TypePickerTest, ReleasesOutsideDoNothing)
{
    auto picker = makePicker();
    setPlain ("a_type", 3.0f);

    for (const auto& c : releaseCases (picker->getWidth(), picker->getHeight()))
    {
        // Releases inside are covered by the zone test; here only the points beyond the picker's
        // edges matter.
        if (c.inside)
            continue;

        SCOPED_TRACE (describe (c, juce::ModifierKeys::leftButtonModifier));
        GestureRecorder recorder (parameter ("a_type"));
        picker->mouseUp (mouseAt (*picker, c.x, c.y));

        EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
        EXPECT_EQ (plain ("a_type"), 3.0f);
        EXPECT_EQ (recorder.events, noEvents);
    }
}

TEST_F (TypePickerTest, MenuListsTheEightTypesWithOnlyTheShownOneTicked)
{
    auto picker = makePicker ("b_type");

    // The first type, one in between and the last, so a tick that is off by one shows at either
    // end.
    for (const int type : { 0, 5, 7 })
    {
        SCOPED_TRACE (type);
        setPlain ("b_type", (float) type);
        const auto menu = picker->createMenu();

        int i = 0;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++i)
        {
            // Stops before typeNames is indexed past its end if the menu has too many items.
            ASSERT_LT (i, numDistortionTypes);
            const auto& item = it.getItem();
            // IDs start at 1 because JUCE reports 0 for a menu dismissed without a choice. Type 5
            // is thus item 6.
            EXPECT_EQ (item.itemID, i + 1);
            EXPECT_EQ (item.text, typeNames[(size_t) i]);
            EXPECT_TRUE (item.isEnabled);
            EXPECT_EQ (item.isTicked, i == type) << item.text;
            EXPECT_EQ (item.subMenu, nullptr);
        }
        // The loop alone would accept a menu that ends early; this catches missing items.
        EXPECT_EQ (i, numDistortionTypes);
    }
}

TEST_F (TypePickerTest, MenuResultSetsTheTypeAsOneCompleteGesture)
{
    struct Case
    {
        // result is a menu item ID, one more than the type it selects: 6 gives type 5. IDs outside
        // 1..8 must leave the type alone.
        int type, result;
        float expected;
        std::vector<std::string> events;
    };

    const Case cases[] {
        { 0, 6, 5.0f, oneGesture }, // FOLD
        { 2, 8, 7.0f, oneGesture }, // RADIO
        { 7, 1, 0.0f, oneGesture }, // TUBE
        { 5, 6, 5.0f, noEvents },   // the current type: nothing to set
        { 2, 0, 2.0f, noEvents },   // dismissed
        { 2, 9, 2.0f, noEvents },   // no such item
        { 2, -1, 2.0f, noEvents },
    };

    auto picker = makePicker();

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("type " + juce::String (c.type) + " result " + juce::String (c.result));
        setPlain ("a_type", (float) c.type);
        GestureRecorder recorder (parameter ("a_type"));

        // Calls the result handler directly, so results that no menu item could produce can be
        // tested too.
        TypePicker::menuItemChosen (picker.get(), c.result);

        EXPECT_EQ (plain ("a_type"), c.expected);
        EXPECT_EQ (recorder.events, c.events);
    }
}

TEST_F (TypePickerTest, ChoosingFromTheOpenMenuSetsTheType)
{
    auto picker = makePicker();
    GestureRecorder recorder (parameter ("a_type"));

    auto* menu = openMenu (*picker);
    ASSERT_NE (menu, nullptr);
    // Six presses of the down key reach index 5, whose item ID 6 comes back as type 5.
    chooseWithKeys (*menu, 5); // FOLD

    EXPECT_EQ (plain ("a_type"), 5.0f);
    EXPECT_EQ (recorder.events, oneGesture);
    EXPECT_EQ (paintedName (*picker), "FOLD");
}

TEST_F (TypePickerTest, DestroyingThePickerClosesItsMenuAndNothingCallsBack)
{
    setPlain ("a_type", 2.0f);
    GestureRecorder recorder (parameter ("a_type"));

    {
        auto picker = makePicker();
        // A SafePointer turns null when its component is deleted, so after the reset the handler
        // is given a null picker and must do nothing.
        juce::Component::SafePointer<TypePicker> gone (picker.get());
        picker.reset();
        TypePicker::menuItemChosen (gone, 6);
    }

    // Through a real menu, left open or with FOLD chosen and its result still on its way.
    for (const bool chosen : { false, true })
    {
        SCOPED_TRACE (chosen ? "chosen" : "open");
        auto picker = makePicker();
        juce::Component::SafePointer<juce::Component> menuWindow (openMenu (*picker));
        ASSERT_NE (menuWindow, nullptr);

        if (chosen)
        {
            // The same keys as chooseWithKeys sends, but without its dispatch: the result has to
            // be still queued when the picker is destroyed.
            for (int i = 0; i <= 5; ++i)
                menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

            menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); // delivered later
        }

        picker.reset();
        // Checked before any dispatch: destroying the picker must take the menu off screen and out
        // of the modal state at once, though the window object may live on until its result is
        // delivered.
        EXPECT_TRUE (menuWindow == nullptr || ! menuWindow->isVisible());
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

        editortest::dispatchPendingMessages();
        EXPECT_EQ (menuWindow, nullptr) << "JUCE deletes the window once it has delivered the result";
        // The late result, FOLD in the second round, must not reach the parameter after its picker
        // has gone.
        EXPECT_EQ (plain ("a_type"), 2.0f);
        EXPECT_EQ (recorder.events, noEvents);
    }
}

TEST_F (TypePickerTest, OpeningTheMenuAgainClosesTheOneOpenBefore)
{
    auto picker = makePicker();
    auto& desktop = juce::Desktop::getInstance();
    // Counted first because other windows may already be on the desktop; only the difference
    // matters.
    const auto windowsBefore = desktop.getNumComponents();

    juce::Component::SafePointer<juce::Component> first (openMenu (*picker));
    juce::Component::SafePointer<juce::Component> second (openMenu (*picker));
    ASSERT_NE (second, nullptr);
    EXPECT_NE (first, second);
    // The replaced menu's window is deleted only when messages run, so the counts below need this
    // first.
    editortest::dispatchPendingMessages();

    EXPECT_EQ (first, nullptr);
    EXPECT_EQ (desktop.getNumComponents(), windowsBefore + 1);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

    // The menu open now is the picker's: closing the picker closes it.
    picker.reset();
    editortest::dispatchPendingMessages();
    EXPECT_EQ (second, nullptr);
}

TEST_F (TypePickerTest, HostChangesReachThePickerAndRepaintIt)
{
    auto picker = makePicker ("b_type");
    // A new JUCE component starts invisible, and repaint() does nothing on an invisible one, so
    // without this the counter would stay at 0.
    picker->setVisible (true);
    auto& repaints = RepaintCounter::installOn (*picker);

    setPlain ("b_type", 3.0f); // automation on the message thread arrives at once
    EXPECT_EQ (repaints.wholeRepaints, 1);
    EXPECT_EQ (paintedName (*picker), "FUZZ");

    // From a host thread it arrives with the next message-thread callback.
    std::thread host ([this] { setPlain ("b_type", 6.0f); });
    // After the join the parameter already holds 6, yet the picker must still show the old name,
    // because no message has been dispatched to it.
    host.join();
    EXPECT_EQ (paintedName (*picker), "FUZZ");

    editortest::dispatchPendingMessages();
    // One more than before: each host change costs a single whole repaint.
    EXPECT_EQ (repaints.wholeRepaints, 2);
    EXPECT_EQ (paintedName (*picker), "CRUSH");

    // A click steps from the type the host set.
    picker->mouseUp (mouseAt (*picker, 250, 18));
    // x 250 lies in the forward zone, so 6 steps to 7.
    EXPECT_EQ (plain ("b_type"), 7.0f);
    EXPECT_EQ (paintedName (*picker), "RADIO");
}

TEST_F (TypePickerTest, ValuesOutsideTheTableShowAndStepFromTheNearestName)
{
    // Bound to wider parameters, the picker sees values a choice never has.
    struct Case
    {
        const char* id;
        float value;
        const char* shown;
        // The parameter's value after a click on the back or the forward arrow, each starting from
        // value.
        float afterPrevious, afterNext;
    };

    // The value is rounded and held to 0..7 before stepping. 35 counts as 7, so back gives 6 and
    // forward wraps to 0; -100 counts as 0, so back wraps to 7 and forward gives 1.
    const Case cases[] {
        { "a_drive", 35.0f, "RADIO", 6.0f, 0.0f },
        { "a_tone", -100.0f, "TUBE", 7.0f, 1.0f },
        { "a_tone", -0.6f, "TUBE", 7.0f, 1.0f }, // rounds to -1
        { "a_drive", 7.4f, "RADIO", 6.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        auto picker = makePicker (c.id);

        // Set after the picker exists, so the value reaches it as a change rather than at
        // construction.
        setPlain (c.id, c.value);
        EXPECT_EQ (paintedName (*picker), c.shown);

        const auto menu = picker->createMenu();
        juce::StringArray ticked;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().isTicked)
                ticked.add (it.getItem().text);
        // Comparing the whole list also proves that no second item is ticked.
        EXPECT_EQ (ticked, juce::StringArray (c.shown));

        picker->mouseUp (mouseAt (*picker, 5, 18));
        EXPECT_EQ (plain (c.id), c.afterPrevious);

        // The back click has moved the parameter, so the forward click needs the starting value
        // again.
        setPlain (c.id, c.value);
        picker->mouseUp (mouseAt (*picker, 257, 18));
        EXPECT_EQ (plain (c.id), c.afterNext);
    }
}

//==============================================================================
TEST_F (TypePickerTest, PaintsBodyPillNameAndArrowsInEachTheme)
{
    struct Theme
    {
        bool light;
        juce::uint32 body, outline, arrows;
    };

    const Theme themes[] {
        { true, 0xffeef1f7, 0xffd6dce8, 0xff667085 },
        { false, 0xff0b1018, 0xff1c2432, 0xff7c879a },
    };

    struct Size
    {
        int width, height;
        Rect body, pill;
        // left and right are the x centres of the arrows, 17.5 in from each side (262 - 17.5 =
        // 244.5); cy is half the height.
        float left, right, cy;
    };

    // The pill is 69 narrower and 9 lower than the picker: 262 x 36 gives 193 x 27. At 50 x 6 both
    // would be negative, so they stop at 0.
    const Size sizes[] {
        { 262, 36, { 0.5f, 0.5f, 261, 35 }, { 34.5f, 4.5f, 193, 27 }, 17.5f, 244.5f, 18.0f },
        { 300, 40, { 0.5f, 0.5f, 299, 39 }, { 34.5f, 4.5f, 231, 31 }, 17.5f, 282.5f, 20.0f },
        { 50, 6, { 0.5f, 0.5f, 49, 5 }, { 34.5f, 4.5f, 0, 0 }, 17.5f, 32.5f, 3.0f }, // the pill collapses
    };

    // Drawing reads the accents and the theme flag from shared globals, so they must be set before
    // the picker is painted.
    zav::accentColours() = { productAccent0, productAccent1 };
    setPlain ("a_type", 2.0f);

    for (const auto& theme : themes)
    {
        for (const auto& size : sizes)
        {
            SCOPED_TRACE (juce::String (theme.light ? "light " : "dark ") + juce::String (size.width) + " x " + juce::String (size.height));
            zav::lightTheme = theme.light;
            auto picker = makePicker ("a_type", size.width, size.height);

            const auto recording = recordPaint (*picker);
            const auto fills = recording.fills();
            // In paint order: body, outline, pill, left arrow, right arrow. The checks below index
            // into this list, so a different count ends the test here.
            ASSERT_EQ (fills.size(), 5u);

            EXPECT_EQ (fills[0].colour().getARGB(), theme.body);
            expectNear (fills[0].bounds, size.body, "body");
            EXPECT_EQ (fills[1].colour().getARGB(), theme.outline);
            // The stroke is centred on the body's edge and reaches half a unit beyond it, which
            // makes its bounds the picker's full area.
            expectNear (fills[1].bounds, size.body.expanded (0.5f), "outline", 0.1f); // 1-unit stroke; corners flattened

            // The pill runs from accent0 at its top left to accent1 at its bottom right.
            const auto& pill = fills[2];
            ASSERT_TRUE (pill.fill.isGradient());
            const auto& gradient = *pill.fill.gradient;
            EXPECT_FALSE (gradient.isRadial);
            EXPECT_EQ (gradient.getColour (0), productAccent0);
            EXPECT_EQ (gradient.getColour (gradient.getNumColours() - 1), productAccent1);
            EXPECT_EQ (gradient.point1, size.pill.getTopLeft());
            EXPECT_EQ (gradient.point2, size.pill.getBottomRight());
            // A collapsed pill has no area whose bounds could be compared; its gradient end points
            // are still checked above.
            if (! size.pill.isEmpty())
                expectNear (pill.bounds, size.pill, "pill");

            // Two closed triangles, 8 x 12, pointing outwards.
            for (const auto index : { 3, 4 })
                EXPECT_EQ (fills[(size_t) index].colour().getARGB(), theme.arrows);

            const auto cy = size.cy;
            // Compared in drawing order, not just as a set. At 262 x 36 the left arrow is (21.5,
            // 12), (21.5, 24), (13.5, 18).
            const std::vector<Point> leftArrow { { size.left + 4, cy - 6 }, { size.left + 4, cy + 6 }, { size.left - 4, cy } };
            const std::vector<Point> rightArrow { { size.right - 4, cy - 6 }, { size.right - 4, cy + 6 }, { size.right + 4, cy } };
            EXPECT_EQ (vertices (fills[3].path), leftArrow);
            EXPECT_EQ (vertices (fills[4].path), rightArrow);
            EXPECT_TRUE (fills[3].path.contains (size.left, cy));
            EXPECT_TRUE (fills[4].path.contains (size.right, cy));

            // The name in white, bold 12.5, tracked by 2.4 and centred in the pill.
            const auto glyphs = recording.glyphs();
            EXPECT_EQ (editortest::glyphText (glyphs), "TRANSISTOR");
            EXPECT_EQ (glyphColour (glyphs), juce::Colours::white);

            // Draws the name separately with the expected font, tracking and area, so glyph
            // positions are compared with a real layout instead of hard-coded numbers that depend
            // on the font.
            const auto reference = zavtest::record ([&] (juce::Graphics& g) {
                zav::drawTrackedText (g, "TRANSISTOR", size.pill, zav::makeFont (12.5f, 2), 2.4f, 36);
            });
            const auto expected = reference.glyphs();
            // Guards the loop, which uses one index for both lists.
            ASSERT_EQ (glyphs.size(), expected.size());
            for (size_t i = 0; i < glyphs.size(); ++i)
            {
                EXPECT_EQ (glyphs[i].position, expected[i].position) << i;
                EXPECT_EQ (glyphs[i].font, expected[i].font) << i;
            }
        }
    }
}

TEST_F (TypePickerTest, Pictures)
{
    // For a person to look at: both pickers on the window background, each theme, 1x and 1.6x.
    zav::accentColours() = { productAccent0, productAccent1 };
    setPlain ("a_type", 2.0f);
    setPlain ("b_type", 7.0f);

    for (const bool light : { false, true })
    {
        zav::lightTheme = light;

        for (const float scale : { 1.0f, 1.6f })
        {
            Backdrop backdrop;
            // Declared after the backdrop, so the pickers are destroyed first and leave their
            // parent while it still exists.
            TypePicker a (processor.apvts, "a_type");
            TypePicker b (processor.apvts, "b_type");
            // Two pickers of 262 with margins of 8 and a gap of 20 make 560; 36 plus 8 above and
            // below makes 52.
            backdrop.setSize (560, 52);
            backdrop.addAndMakeVisible (a);
            backdrop.addAndMakeVisible (b);
            a.setBounds (8, 8, 262, 36);
            b.setBounds (290, 8, 262, 36);

            const auto image = paintComponent (backdrop, scale);
            EXPECT_EQ (image.getWidth(), juce::roundToInt (560 * scale));
            // Backdrop point (60, 26) is (52, 18) inside the first picker: within the pill, at
            // half its height. At 1.6x it becomes pixel (96, 42).
            const auto pillCentre = image.getPixelAt (juce::roundToInt (60 * scale), juce::roundToInt (26 * scale));
            // Both accents have red at 0xff, so the gradient between them stays strongly red
            // wherever it is sampled.
            EXPECT_GT (pillCentre.getRed(), 0xc0) << "an accent-coloured pill";
            // The theme and scale go into the name, as in type-picker-light-1.6x, so the four
            // pictures do not overwrite each other.
            zavtest::writePng (image, juce::String ("type-picker-") + (light ? "light" : "dark") + "-" + juce::String (scale, 1) + "x");
        }
    }
}
