/*
 * Checks the kit's look-and-feel and its knob painting by recording drawing operations and
 * comparing their colours, bounds, gradients and paths with expected values. Helpers run a draw
 * call through zavtest::record; paintKnob then splits the flat list of fills into named parts, so
 * the knob tests depend on the painting order it assumes. Theme and accents are global state, so a
 * test sets lightTheme before it paints and calls applyColours where stored colour ids must
 * follow. A change to the order or number of knob fills has to be matched in paintKnob first.
 */
#include "UiKitFixture.h"

#include "ui-kit/LookAndFeel.h"
#include "ui-kit/Palette.h"
#include "ui-kit/SharedGfx.h"

#include <cmath>

namespace
{
    using zavtest::DrawOp;
    using zavtest::UiKitTest;

    // Minus three quarters of pi: the knob's sweep begins 135 degrees anticlockwise from straight
    // up and ends 135 degrees clockwise from it, leaving a quarter turn free at the bottom.
    constexpr float sweepStart = -2.3561945f;

    // Angles count clockwise from straight up and y grows downwards, hence sine for x and minus
    // cosine for y. Around (50, 50) with radius 10, angle 0 gives (50, 40) and half pi gives (60,
    // 50).
    juce::Point<float> onCircle (juce::Point<float> centre, float angle, float radius)
    {
        return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
    }

    // Reads the first stop of the gradient. The fill has to be a gradient, since the pointer is
    // null for a plain colour.
    juce::uint8 gradientAlpha (const DrawOp& op)
    {
        return op.fill.gradient->getColour (0).getAlpha();
    }

    /** The operations of one drawKnob call, split by the painting steps. */
    struct KnobOps
    {
        std::vector<bool> lit;       // per tick
        // Not indexed by tick number: where a tick starts depends on how many lit ones come before
        // it. With every tick lit, tick n starts at 2n.
        std::vector<DrawOp> tickOps; // glow and tick for lit ticks, one op for unlit ones
        DrawOp track;
        std::vector<DrawOp> valueArc; // glow and arc, or nothing
        DrawOp shadow, body, rim, cap, capEdge, capHighlight, pointer, dotGlow, dot, dotRing;
    };

    KnobOps paintKnob (juce::Rectangle<float> bounds, float p, bool bipolar, bool hovered = false, bool enabled = true)
    {
        const auto fills = zavtest::record ([&] (juce::Graphics& g) { zav::drawKnob (g, bounds, p, bipolar, hovered, enabled); })
                               .fills();
        // The list can't be split without knowing the tick count, so the size rule is repeated
        // here: more than 150 units on the smaller side gives 41 ticks, otherwise 27.
        const auto s = juce::jmin (bounds.getWidth(), bounds.getHeight());
        const auto ticks = s > 150.0f ? 41 : 27;
        // Unlit ticks are recognised by their exact colour, so the disabled alpha must be applied
        // here too. Otherwise a disabled knob's unlit ticks would pass for lit ones and the split
        // would slip.
        const auto unlitColour = zav::currentPalette()[zav::knobTick].withAlpha (enabled ? 1.0f : 0.45f);

        KnobOps k;
        size_t i = 0;

        for (int tick = 0; tick < ticks && i < fills.size(); ++tick)
        {
            // A lit tick starts with its glow, so its first colour already differs from the unlit
            // one, and the fill after it belongs to the same tick.
            const auto lit = fills[i].colour() != unlitColour;
            k.lit.push_back (lit);
            k.tickOps.push_back (fills[i++]);

            if (lit && i < fills.size())
                k.tickOps.push_back (fills[i++]);
        }

        // The remainder tells whether a value arc was drawn: the track and the ten parts listed
        // below make 11, and a glow and an arc in between make 13.
        const auto rest = fills.size() - i;
        // EXPECT is used because gtest's fatal assertions need a function that returns void. After
        // a mismatch the early return leaves the remaining parts default-constructed.
        EXPECT_TRUE (rest == 11 || rest == 13) << rest << " operations after the ticks";

        if (rest != 11 && rest != 13)
            return k;

        k.track = fills[i++];

        if (rest == 13)
        {
            k.valueArc.push_back (fills[i++]);
            k.valueArc.push_back (fills[i++]);
        }

        // Takes one fill per pointer in painting order, so reordering this list would put
        // operations into the wrong parts without any error here.
        for (auto* op : { &k.shadow, &k.body, &k.rim, &k.cap, &k.capEdge, &k.capHighlight, &k.pointer, &k.dotGlow, &k.dot, &k.dotRing })
            *op = fills[i++];

        return k;
    }

    std::vector<int> litIndexes (const KnobOps& k)
    {
        std::vector<int> result;

        for (size_t i = 0; i < k.lit.size(); ++i)
            if (k.lit[i])
                result.push_back ((int) i);

        return result;
    }

    // Both ends are included: range (7, 13) gives seven numbers. A last below first gives an empty
    // vector.
    std::vector<int> range (int first, int last)
    {
        std::vector<int> result;

        for (int i = first; i <= last; ++i)
            result.push_back (i);

        return result;
    }

    /** A text button of the given size and properties, painted with the kit look-and-feel. */
    struct ButtonPaint
    {
        std::vector<DrawOp> background, text;
    };

    // Background and text are recorded separately, so both vectors start at index 0. The red
    // background colour is a marker: the tests below expect palette or accent colours in its
    // place.
    ButtonPaint paintButton (zav::LookAndFeel& lf, juce::TextButton& button, bool highlighted, bool down)
    {
        ButtonPaint result;
        result.background = zavtest::record ([&] (juce::Graphics& g) { lf.drawButtonBackground (g, button, juce::Colours::red, highlighted, down); })
                                .fills();
        result.text = zavtest::record ([&] (juce::Graphics& g) { lf.drawButtonText (g, button, highlighted, down); }).glyphs();
        return result;
    }

    /** Path bounds carry float noise from the ellipse and stroke arithmetic. */
    ::testing::AssertionResult nearlyEqual (juce::Rectangle<float> actual, juce::Rectangle<float> expected)
    {
        const auto close = [] (float a, float b) { return std::abs (a - b) < 1.0e-4f; };

        if (close (actual.getX(), expected.getX()) && close (actual.getY(), expected.getY())
            && close (actual.getWidth(), expected.getWidth()) && close (actual.getHeight(), expected.getHeight()))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << actual.toString() << " is not " << expected.toString();
    }

    // Compares count, order, bounds and fill exactly. Paths are left out, so two shapes with the
    // same bounds and fill count as equal.
    bool sameFills (const std::vector<DrawOp>& a, const std::vector<DrawOp>& b)
    {
        if (a.size() != b.size())
            return false;

        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].bounds != b[i].bounds || a[i].fill != b[i].fill)
                return false;

        return true;
    }
} // namespace

// Colour ids hold stored values, so a new theme or accent shows up in findColour once applyColours
// has copied it there.
TEST_F (UiKitTest, ColourIdsFollowThemeAndAccents)
{
    struct Row
    {
        int id;
        juce::uint32 light, dark;
    };

    // With the default accents 0xff24c9ff / 0xffb46bff.
    const Row rows[] = {
        { juce::PopupMenu::backgroundColourId, 0xffffffff, 0xff0b1018 },
        { juce::PopupMenu::textColourId, 0xff121826, 0xffe9eef8 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x2e24c9ff, 0x3824c9ff },
        { juce::PopupMenu::highlightedTextColourId, 0xff121826, 0xffe9eef8 },
        { juce::PopupMenu::headerTextColourId, 0xff667085, 0xff7c879a },
        { juce::Label::textColourId, 0xff121826, 0xffe9eef8 },
        { juce::TextEditor::textColourId, 0xff121826, 0xffe9eef8 },
        { juce::TextEditor::backgroundColourId, 0xffeef1f7, 0xff0b1018 },
        { juce::TextEditor::outlineColourId, 0xffd6dce8, 0xff1c2432 },
        { juce::TextEditor::focusedOutlineColourId, 0xff24c9ff, 0xff24c9ff },
        { juce::TextEditor::highlightColourId, 0x5924c9ff, 0x5924c9ff },
        { juce::CaretComponent::caretColourId, 0xff24c9ff, 0xff24c9ff },
        { juce::TextButton::textColourOffId, 0xff121826, 0xffe9eef8 },
        { juce::TextButton::textColourOnId, 0xffffffff, 0xffffffff },
        { juce::Slider::textBoxOutlineColourId, 0x00000000, 0x00000000 },
        { juce::AlertWindow::backgroundColourId, 0xffffffff, 0xff0b1018 },
        { juce::AlertWindow::textColourId, 0xff121826, 0xffe9eef8 },
        { juce::AlertWindow::outlineColourId, 0xff24c9ff, 0xff24c9ff },
    };

    zav::LookAndFeel lf; // constructed in the dark theme

    // The second dark pass shows that switching back overwrites the values left by the light one.
    for (const auto light : { false, true, false })
    {
        zav::lightTheme = light;
        lf.applyColours();

        for (const auto& row : rows)
            EXPECT_EQ (lf.findColour (row.id).getARGB(), light ? row.light : row.dark)
                << std::hex << "id 0x" << row.id << (light ? " light" : " dark");
    }

    // A later accent change reaches the ids on the next applyColours.
    zav::accentColours().accent0 = juce::Colour (0xffff3d2e);
    // The last pass left the dark theme on, so the popup highlight keeps the dark alpha 0x38,
    // where light would give 0x2e. The text highlight has 0x59 in both themes.
    lf.applyColours();
    EXPECT_EQ (lf.findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0x38ff3d2eu);
    EXPECT_EQ (lf.findColour (juce::TextEditor::highlightColourId).getARGB(), 0x59ff3d2eu);
    EXPECT_EQ (lf.findColour (juce::AlertWindow::outlineColourId).getARGB(), 0xffff3d2eu);
}

// The theme is set before construction and applyColours is not called here, so the constructor
// itself has to apply it.
TEST_F (UiKitTest, ConstructionAppliesTheCurrentTheme)
{
    zav::lightTheme = true;
    const zav::LookAndFeel lf;

    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xffffffffu);
    EXPECT_EQ (lf.findColour (juce::Label::textColourId).getARGB(), 0xff121826u);
}

TEST_F (UiKitTest, FontHooksUsePoppins)
{
    zav::LookAndFeel lf;
    auto* gfx = zav::SharedGfx::getInstance();

    // The font is 0.32 times the button height, held between 10 and 13: 20 gives 6.4 and is raised
    // to 10, 35 gives 11.2, and 60 gives 19.2 and is cut to 13.
    const std::pair<int, float> buttonHeights[] = { { 20, 10.0f }, { 35, 11.2f }, { 60, 13.0f } };

    for (const auto& [height, fontHeight] : buttonHeights)
    {
        juce::TextButton button;
        const auto font = lf.getTextButtonFont (button, height);
        EXPECT_FLOAT_EQ (font.getHeight(), fontHeight) << "button " << height;
        EXPECT_EQ (font.getTypefacePtr(), gfx->bold);
    }

    // At the ratio of the middle row, 12 to 20, a height of 30 would give 18 and a height of 10
    // would give 6. The expected 14 and 10 are the limits.
    const std::pair<int, float> labelHeights[] = { { 30, 14.0f }, { 20, 12.0f }, { 10, 10.0f } };

    for (const auto& [height, fontHeight] : labelHeights)
    {
        juce::Label label;
        label.setSize (100, height);
        const auto font = lf.getLabelFont (label);
        EXPECT_FLOAT_EQ (font.getHeight(), fontHeight) << "label " << height;
        EXPECT_EQ (font.getTypefacePtr(), gfx->medium);
    }

    EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getHeight(), 14.0f);
    EXPECT_EQ (lf.getPopupMenuFont().getTypefacePtr(), gfx->regular);

    // The family name is ignored; only boldness picks the face.
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font ("Some Other Family", 12.0f, juce::Font::bold)), gfx->bold);
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font ("Some Other Family", 12.0f, juce::Font::italic)), gfx->regular);
    EXPECT_EQ (lf.getTypefaceForFont (juce::Font (12.0f)), gfx->regular);
}

TEST_F (UiKitTest, PopupMenuBackgroundFollowsTheThemeWithAnAccentOutline)
{
    zav::LookAndFeel lf;

    for (const bool light : { true, false })
    {
        zav::lightTheme = light;
        lf.applyColours();

        const auto fills = zavtest::record ([&] (juce::Graphics& g) { lf.drawPopupMenuBackground (g, 200, 120); }).fills();

        ASSERT_EQ (fills.size(), 2u);
        EXPECT_EQ (fills[0].colour().getARGB(), light ? 0xffffffffu : 0xff0b1018u);
        EXPECT_EQ (fills[1].colour().getARGB(), 0x8024c9ffu);
        EXPECT_EQ (fills[1].bounds, juce::Rectangle<float> (0.0f, 0.0f, 200.0f, 120.0f));
        // The recorded path is the shape of the outline itself, not the rectangle it runs along,
        // so a point further inside the menu must fall outside it.
        EXPECT_TRUE (fills[1].path.contains (0.5f, 60.0f));
        EXPECT_FALSE (fills[1].path.contains (1.5f, 60.0f)) << "the outline is one unit thick";
    }
}

// A button is primary when its property is true or when it is toggled on, so a property of false
// does not cancel the toggle.
TEST_F (UiKitTest, PrimaryButtonsGlowAndFillWithTheAccentGradient)
{
    zav::LookAndFeel lf;
    const auto& accents = zav::accentColours();

    struct Case
    {
        const char* name;
        juce::var primaryProperty; // void: not set
        bool toggled;
        bool primary;
    };

    const Case cases[] = {
        { "property true", true, false, true },
        { "toggled on without the property", {}, true, true },
        { "property false, toggled on", false, true, true },
        { "property false, not toggled", false, false, false },
        { "neither", {}, false, false },
    };

    for (const auto& c : cases)
    {
        juce::TextButton button ("GO");
        button.setSize (120, 40);
        button.setToggleState (c.toggled, juce::dontSendNotification);

        if (! c.primaryProperty.isVoid())
            button.getProperties().set ("primary", c.primaryProperty);

        const auto idle = paintButton (lf, button, false, false);

        if (! c.primary)
        {
            EXPECT_FALSE (idle.background[0].fill.isGradient()) << c.name;
            continue;
        }

        ASSERT_EQ (idle.background.size(), 2u) << c.name;
        EXPECT_EQ (idle.background[0].colour().getARGB(), 0x4c24c9ffu) << c.name;
        // The glow reaches three units beyond the body on each side: the body starts at 1 and is
        // 118 wide, so the glow starts at -2 and is 118 + 6 = 124 wide.
        EXPECT_EQ (idle.background[0].bounds, juce::Rectangle<float> (-2.0f, -2.0f, 124.0f, 44.0f));

        ASSERT_TRUE (idle.background[1].fill.isGradient());
        const auto& body = *idle.background[1].fill.gradient;
        EXPECT_EQ (body.getColour (0), accents.accent0);
        EXPECT_EQ (body.getColour (1), accents.accent1);
        EXPECT_EQ (body.point1, juce::Point<float> (1.0f, 1.0f));
        EXPECT_EQ (body.point2, juce::Point<float> (119.0f, 39.0f));
        EXPECT_EQ (idle.background[1].bounds, juce::Rectangle<float> (1.0f, 1.0f, 118.0f, 38.0f));

        const auto hovered = paintButton (lf, button, true, false);
        EXPECT_EQ (hovered.background[0].colour().getARGB(), 0x7324c9ffu);

        const auto down = paintButton (lf, button, false, true);
        EXPECT_EQ (down.background[1].fill.gradient->getColour (0), accents.accent0.darker (0.2f));
        EXPECT_EQ (down.background[1].fill.gradient->getColour (1), accents.accent1.darker (0.2f));

        ASSERT_EQ (idle.text.size(), 2u);
        EXPECT_EQ (idle.text[0].fill.colour.getARGB(), 0xffffffffu) << c.name;
    }
}

// Theme changes are not followed by applyColours here, so the expected colours require a button to
// read the current palette while it paints.
TEST_F (UiKitTest, PlainAndDarkButtons)
{
    zav::LookAndFeel lf;
    const auto a0 = zav::accentColours().accent0;

    for (const bool light : { false, true })
    {
        zav::lightTheme = light;
        const auto& p = zav::currentPalette();

        for (const bool dark : { false, true })
        {
            juce::TextButton button ("CANCEL");
            button.setSize (100, 30);

            // Unlike the primary property, where the stored value decides.
            if (dark)
                button.getProperties().set ("dark", false); // presence counts, not the value

            const auto fill = dark ? juce::Colour (0xff0b1018) : p[zav::controlFill];
            const auto outline = dark ? juce::Colour (0xff2c3444) : p[zav::outline];

            const auto idle = paintButton (lf, button, false, false);
            ASSERT_EQ (idle.background.size(), 2u);
            EXPECT_EQ (idle.background[0].colour(), fill);
            EXPECT_EQ (idle.background[0].bounds, juce::Rectangle<float> (1.0f, 1.0f, 98.0f, 28.0f));
            EXPECT_EQ (idle.background[1].colour(), outline);

            const auto hovered = paintButton (lf, button, true, false);
            // Hovering moves the body 8 percent of the way to the first accent and swaps the
            // outline for that accent at alpha 0x99, which is 0.6.
            EXPECT_EQ (hovered.background[0].colour(), fill.interpolatedWith (a0, 0.08f));
            EXPECT_EQ (hovered.background[1].colour().getARGB(), (a0.getARGB() & 0x00ffffff) | 0x99000000);

            // Pressing without hovering looks the same as idle, unlike a primary button, which
            // darkens.
            const auto pressed = paintButton (lf, button, false, true);
            EXPECT_TRUE (sameFills (pressed.background, idle.background));

            ASSERT_FALSE (idle.text.empty());
            EXPECT_EQ (idle.text[0].fill.colour, dark ? juce::Colour (0xffffffff) : p[zav::mainText]);
            EXPECT_FLOAT_EQ (idle.text[0].font.getHeight(), 10.0f); // 30 x 0.32 = 9.6, at least 10
            EXPECT_TRUE (idle.text[0].font.isBold());
        }
    }
}

// The expected positions come from drawTrackedText itself, given the button's font and full area.
// This fixes the tracking at 2.2 and the placement without writing glyph positions into the test.
TEST_F (UiKitTest, ButtonTextIsTrackedAndCentred)
{
    zav::LookAndFeel lf;
    juce::TextButton button ("SAVE");
    button.setSize (140, 35);

    const auto font = lf.getTextButtonFont (button, 35);
    const auto glyphs = zavtest::record ([&] (juce::Graphics& g) { lf.drawButtonText (g, button, false, false); }).glyphs();
    const auto plain = zavtest::record ([&] (juce::Graphics& g) { zav::drawTrackedText (g, "SAVE", { 0.0f, 0.0f, 140.0f, 35.0f }, font, 2.2f, 36); })
                           .glyphs();

    ASSERT_EQ (glyphs.size(), 4u);
    ASSERT_EQ (plain.size(), 4u);

    for (size_t i = 0; i < glyphs.size(); ++i)
        EXPECT_EQ (glyphs[i].position, plain[i].position);
}

// The smaller side decides, so one rectangle is too narrow and the other too low. The check uses
// ops and not fills, so operations of another kind would be noticed too.
TEST_F (UiKitTest, KnobBelowTenUnitsDrawsNothing)
{
    for (const auto bounds : { juce::Rectangle<float> (0.0f, 0.0f, 9.9f, 100.0f), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 9.0f) })
    {
        const auto recording = zavtest::record ([&] (juce::Graphics& g) { zav::drawKnob (g, bounds, 0.5f, false, false, true); });
        EXPECT_TRUE (recording.ops.empty());
    }
}

TEST_F (UiKitTest, KnobTickCountAndThicknessFollowTheSize)
{
    struct Case
    {
        float size;
        int ticks;
        float thickness;
    };

    // 150 still belongs to the small knob and 151 to the large one; 54 shows that the small values
    // hold well below the limit.
    for (const auto& c : { Case { 150.0f, 27, 1.8f }, Case { 151.0f, 41, 2.6f }, Case { 54.0f, 27, 1.8f } })
    {
        // Wider than high: the smaller side decides.
        const auto k = paintKnob ({ 5.0f, 5.0f, c.size + 40.0f, c.size }, 1.0f, false);

        ASSERT_EQ ((int) k.lit.size(), c.ticks) << c.size;
        ASSERT_EQ ((int) k.tickOps.size(), 2 * c.ticks) << "all lit at p = 1";

        // The middle tick points straight up, so its width is the line thickness; its glow is three times that.
        const auto middle = (size_t) (c.ticks - 1); // glow of tick (ticks - 1) / 2
        // With two operations per lit tick, tick 13 of 27 starts at operation 26, which equals
        // ticks - 1. Its glow is there and the tick itself is one later.
        EXPECT_NEAR (k.tickOps[middle].bounds.getWidth(), 3.0f * c.thickness, 1.0e-3f) << c.size;
        EXPECT_NEAR (k.tickOps[middle + 1].bounds.getWidth(), c.thickness, 1.0e-3f) << c.size;

        // Every fifth tick is longer: from 0.86 R instead of 0.9 R, up to 0.98 R.
        const auto r = c.size * 0.5f - 3.0f;
        // Counted from 0, the middle tick is 13 for the small knob, no multiple of five and so
        // short, and 20 for the large one, so long. At 150 units r is 72 and the length 0.08 x 72
        // = 5.76; at 151 units r is 72.5 and the length 8.7.
        const auto isLong = ((c.ticks - 1) / 2) % 5 == 0;
        EXPECT_NEAR (k.tickOps[middle + 1].bounds.getHeight(), (isLong ? 0.12f : 0.08f) * r, 1.0e-3f) << c.size;
        EXPECT_NEAR (k.tickOps[middle + 1].bounds.getY(), 5.0f + c.size * 0.5f - 0.98f * r, 1.0e-3f);
    }
}

TEST_F (UiKitTest, KnobLightsTicksFromStartOrCentre)
{
    struct Case
    {
        bool bipolar;
        float p;
        std::vector<int> lit; // of 27 ticks, t = i / 26
    };

    // Unipolar ticks light from 0 up to p, bipolar ones between the centre and p on either side.
    // The starting tick is lit even when p sits on it, so unipolar 0 and bipolar 0.5 still light
    // one. For bipolar 0.75, tick 19 at 0.731 is lit and tick 20 at 0.769 is not.
    const Case cases[] = {
        { false, 0.0f, { 0 } },
        { false, 1.0f, range (0, 26) },
        { false, 0.5f, range (0, 13) },
        { false, 3.0f / 26.0f, range (0, 3) }, // t = p is lit within the tolerance
        { true, 0.5f, { 13 } },
        { true, 0.25f, range (7, 13) }, // t from 0.2499 to 0.5
        { true, 1.0f, range (13, 26) },
        { true, 0.0f, range (0, 13) },
        { true, 0.75f, range (13, 19) },
    };

    for (const auto& c : cases)
    {
        const auto k = paintKnob ({ 0.0f, 0.0f, 100.0f, 100.0f }, c.p, c.bipolar);
        EXPECT_EQ (litIndexes (k), c.lit) << (c.bipolar ? "bipolar " : "unipolar ") << c.p;
    }
}

TEST_F (UiKitTest, KnobTickColoursRunAlongTheAccentGradient)
{
    const auto& accents = zav::accentColours();
    const auto k = paintKnob ({ 0.0f, 0.0f, 100.0f, 100.0f }, 1.0f, false);

    // Tick n of 27 takes the colour at n / 26, so tick 13 is exactly halfway. p = 1 lights them
    // all, which makes 2 * tick a valid index below.
    const std::pair<size_t, float> ticks[] = { { 0, 0.0f }, { 13, 0.5f }, { 26, 1.0f } };

    for (const auto& [tick, t] : ticks)
    {
        const auto c = accents.accent0.interpolatedWith (accents.accent1, t);
        EXPECT_EQ (k.tickOps[2 * tick].colour(), c.withAlpha (0.28f)) << "glow of tick " << tick;
        EXPECT_EQ (k.tickOps[2 * tick + 1].colour(), c) << "tick " << tick;
    }

    EXPECT_EQ (k.tickOps[0].colour().getAlpha(), 71);
}

TEST_F (UiKitTest, KnobValueArcRunsFromItsStartToTheValue)
{
    const juce::Rectangle<float> bounds { 0.0f, 0.0f, 100.0f, 100.0f };
    const auto centre = bounds.getCentre();
    const auto ra = 0.78f * (50.0f - 3.0f);

    struct Case
    {
        bool bipolar;
        float p;
        bool arc;
        float from, to; // angles the arc covers (radians)
    };

    // The angles lie just inside the true ends, so rounding and stroke edges don't matter. Bipolar
    // 0.25 really starts at -2.356 + 0.25 x 4.712 = -1.178 and is tested at -1.15; it ends at the
    // centre, 0, and is tested at -0.05. Points 0.3 further out must miss the arc.
    const Case cases[] = {
        { false, 0.0f, false, 0, 0 },
        { false, 1.0f, true, -2.3f, 2.3f },
        { false, 0.5f, true, -2.3f, -0.05f },
        { true, 0.5f, false, 0, 0 },
        { true, 0.25f, true, -1.15f, -0.05f },
        { true, 0.75f, true, 0.05f, 1.15f },
    };

    for (const auto& c : cases)
    {
        const auto k = paintKnob (bounds, c.p, c.bipolar);
        const auto label = juce::String (c.bipolar ? "bipolar " : "unipolar ") + juce::String (c.p);

        // The track always covers the whole sweep and leaves the gap at the bottom.
        EXPECT_EQ (k.track.colour(), zav::currentPalette()[zav::knobTrack]);
        EXPECT_TRUE (k.track.path.contains (onCircle (centre, -2.3f, ra)));
        EXPECT_TRUE (k.track.path.contains (onCircle (centre, 2.3f, ra)));
        EXPECT_FALSE (k.track.path.contains (onCircle (centre, juce::MathConstants<float>::pi, ra)));

        // With p on its starting point the arc has no length, and both the glow and the arc are
        // left out instead of being drawn empty.
        ASSERT_EQ (k.valueArc.empty(), ! c.arc) << label;

        if (! c.arc)
            continue;

        const auto& arc = k.valueArc[1];
        EXPECT_TRUE (arc.path.contains (onCircle (centre, c.from, ra))) << label;
        EXPECT_TRUE (arc.path.contains (onCircle (centre, c.to, ra))) << label;
        EXPECT_FALSE (arc.path.contains (onCircle (centre, c.from - 0.3f, ra))) << label;
        EXPECT_FALSE (arc.path.contains (onCircle (centre, c.to + 0.3f, ra))) << label;

        // Left-to-right accent gradient; glow at 0.3, then the arc at what 0.3 x 3.3333333 leaves.
        for (const auto& op : k.valueArc)
        {
            ASSERT_TRUE (op.fill.isGradient());
            // The gradient is tied to the ends of the whole sweep, not of the drawn arc, so a
            // place on the ring keeps its colour as the value changes. With this size it runs from
            // x = 24.08 to 75.92 in each case.
            EXPECT_FLOAT_EQ (op.fill.gradient->point1.x, centre.x + ra * std::sin (sweepStart));
            EXPECT_FLOAT_EQ (op.fill.gradient->point2.x, centre.x - ra * std::sin (sweepStart));
        }

        EXPECT_EQ (gradientAlpha (k.valueArc[0]), 76);
        // The alpha 0.3 is first stored as 76 of 255, and 76 x 3.3333333 = 253.3 becomes 253, so
        // the arc stays two steps short of opaque.
        EXPECT_EQ (gradientAlpha (k.valueArc[1]), 253);
        EXPECT_GT (k.valueArc[0].bounds.getWidth(), k.valueArc[1].bounds.getWidth()) << "the glow is the wider stroke";
    }
}

TEST_F (UiKitTest, KnobPointerAndDotSitOnTheValueAngle)
{
    // Neither square nor at the origin, so a knob sized by the longer side or placed around a
    // wrong centre would fail.
    const juce::Rectangle<float> bounds { 10.0f, 20.0f, 100.0f, 120.0f };
    const auto centre = bounds.getCentre();
    const auto s = 100.0f;
    const auto r = s * 0.5f - 3.0f;

    for (const auto p : { 0.0f, 0.3f, 1.0f })
    {
        const auto k = paintKnob (bounds, p, false);
        // The sweep is 4.712 radians, or 270 degrees, so p = 0.3 gives 1.414 - 2.356 = -0.942, to
        // the left of the top.
        const auto v = p * 4.712389f + sweepStart;
        const auto d = juce::jmax (0.026f * s, 2.5f);

        const auto dot = onCircle (centre, v, 0.78f * r);
        EXPECT_NEAR (k.dot.bounds.getCentreX(), dot.x, 1.0e-3f) << p;
        EXPECT_NEAR (k.dot.bounds.getCentreY(), dot.y, 1.0e-3f) << p;
        EXPECT_NEAR (k.dot.bounds.getWidth(), 2.0f * d, 1.0e-3f);
        EXPECT_NEAR (k.dotGlow.bounds.getWidth(), 4.2f * d, 1.0e-3f);
        // Fits a stroke of 1.5 centred on the dot's edge, which adds 0.75 on each side. Here d is
        // 2.6, so the ring is 5.2 + 1.5 = 6.7 wide.
        EXPECT_NEAR (k.dotRing.bounds.getWidth(), 2.0f * d + 1.5f, 1.0e-3f);

        // Turning the pointer around the knob's centre keeps the middle of its bounds on the value
        // angle. The points at 0.21 and 0.49 r test its two ends from inside, and the one at 0.55
        // r shows that it stops short of the dot.
        const auto pointerMiddle = onCircle (centre, v, 0.35f * r);
        EXPECT_NEAR (k.pointer.bounds.getCentreX(), pointerMiddle.x, 1.0e-3f) << p;
        EXPECT_NEAR (k.pointer.bounds.getCentreY(), pointerMiddle.y, 1.0e-3f) << p;
        EXPECT_TRUE (k.pointer.path.contains (onCircle (centre, v, 0.21f * r)));
        EXPECT_TRUE (k.pointer.path.contains (onCircle (centre, v, 0.49f * r)));
        EXPECT_FALSE (k.pointer.path.contains (onCircle (centre, v, 0.55f * r)));
    }
}

TEST_F (UiKitTest, KnobBodyCapAndShadowGeometry)
{
    const juce::Rectangle<float> bounds { 0.0f, 0.0f, 100.0f, 100.0f };
    const auto k = paintKnob (bounds, 0.5f, false);
    const auto r = 47.0f;
    const auto rb = 0.64f * r;
    const auto rc = 0.52f * r;
    const auto body = juce::Rectangle<float> (50.0f - rb, 50.0f - rb, 2.0f * rb, 2.0f * rb);

    EXPECT_TRUE (nearlyEqual (k.body.bounds, body));
    // Moved down by 3 and grown by a quarter of the body's radius, the shadow has a radius of 1.25
    // x 30.08 = 37.6. Its gradient below ends at the same distance, so it fades out right at the
    // edge of the shape.
    EXPECT_TRUE (nearlyEqual (k.shadow.bounds, body.translated (0.0f, 3.0f).expanded (0.25f * rb)));
    // A stroke reaches half its thickness beyond its path, so 0.75 fits a rim of 1.5, and the 0.5
    // of the cap edge fits a line of 1.
    EXPECT_TRUE (nearlyEqual (k.rim.bounds, body.expanded (0.75f)));
    EXPECT_TRUE (nearlyEqual (k.cap.bounds, juce::Rectangle<float> (50.0f - rc, 50.0f - rc, 2.0f * rc, 2.0f * rc)));
    EXPECT_TRUE (nearlyEqual (k.capEdge.bounds, k.cap.bounds.expanded (0.5f)));
    EXPECT_TRUE (nearlyEqual (k.capHighlight.bounds, juce::Rectangle<float> (0.6f * r, 0.16f * r).withCentre ({ 50.0f, 50.0f - 0.33f * r })));

    ASSERT_TRUE (k.shadow.fill.isGradient() && k.shadow.fill.gradient->isRadial);
    EXPECT_EQ (k.shadow.fill.gradient->point1, juce::Point<float> (50.0f, 53.0f));
    EXPECT_EQ (k.shadow.fill.gradient->point2, juce::Point<float> (50.0f, 53.0f + 1.25f * rb));

    ASSERT_TRUE (k.body.fill.isGradient() && k.body.fill.gradient->isRadial);
    const auto& bodyGradient = *k.body.fill.gradient;
    EXPECT_EQ (bodyGradient.getNumColours(), 3);
    // The body's middle would be at 1.0 rb from either edge; 0.76 and 0.6 put the bright spot
    // above and to the left of it.
    EXPECT_EQ (bodyGradient.point1, juce::Point<float> (body.getX() + 0.76f * rb, body.getY() + 0.6f * rb));
    // In a radial JUCE gradient the distance between the two points is the radius, here 1.8 rb
    // times the root of two, or 2.55 rb. The far edge of the body is about 1.47 rb from the bright
    // spot, so it reaches position 0.58 and not the last colour.
    EXPECT_EQ (bodyGradient.point2, bodyGradient.point1 + juce::Point<float> (1.8f * rb, 1.8f * rb));
    EXPECT_DOUBLE_EQ (bodyGradient.getColourPosition (1), 0.5);

    ASSERT_TRUE (k.cap.fill.isGradient() && ! k.cap.fill.gradient->isRadial);
    EXPECT_EQ (k.cap.fill.gradient->point1, juce::Point<float> (50.0f, 50.0f - rc));
    EXPECT_EQ (k.cap.fill.gradient->point2, juce::Point<float> (50.0f, 50.0f + rc));
}

TEST_F (UiKitTest, KnobThemeColoursAndRimAlpha)
{
    struct Case
    {
        bool light, hovered;
        juce::uint8 rim;
        juce::uint32 shadow, bodyCentre, bodyMiddle, bodyEdge, capTop, capBottom, capEdge, highlight, pointer;
    };

    // Within a theme, hovering changes the rim alone. Its alpha grows by a factor of 1.6: from
    // 0.35 to 0.56 in light (0x59 to 0x8f) and from 0.45 to 0.72 in dark (0x73 to 0xb8).
    const Case cases[] = {
        { true, false, 0x59, 0x33000000, 0xffffffff, 0xfff1f3f8, 0xffcfd5e2, 0xffffffff, 0xffe6eaf2, 0xe6ffffff, 0xe6ffffff, 0xff1a2133 },
        { true, true, 0x8f, 0x33000000, 0xffffffff, 0xfff1f3f8, 0xffcfd5e2, 0xffffffff, 0xffe6eaf2, 0xe6ffffff, 0xe6ffffff, 0xff1a2133 },
        { false, false, 0x73, 0xb2000000, 0xff3a4558, 0xff1a2130, 0xff05070b, 0xff262f42, 0xff090c13, 0x12ffffff, 0x0fffffff, 0xffffffff },
        { false, true, 0xb8, 0xb2000000, 0xff3a4558, 0xff1a2130, 0xff05070b, 0xff262f42, 0xff090c13, 0x12ffffff, 0x0fffffff, 0xffffffff },
    };

    const auto a0 = zav::accentColours().accent0;

    for (const auto& c : cases)
    {
        zav::lightTheme = c.light;
        const auto k = paintKnob ({ 0.0f, 0.0f, 80.0f, 80.0f }, 0.6f, false, c.hovered);
        const auto label = juce::String (c.light ? "light" : "dark") + (c.hovered ? " hovered" : "");

        // The rim value is a juce::uint8, which picks the withAlpha overload for raw alphas; a
        // float would be taken as a fraction of one.
        EXPECT_EQ (k.rim.colour(), a0.withAlpha (c.rim)) << label;
        EXPECT_EQ (k.shadow.fill.gradient->getColour (0).getARGB(), c.shadow) << label;
        EXPECT_EQ (k.shadow.fill.gradient->getColour (1).getARGB(), 0u) << label;
        EXPECT_EQ (k.body.fill.gradient->getColour (0).getARGB(), c.bodyCentre) << label;
        EXPECT_EQ (k.body.fill.gradient->getColour (1).getARGB(), c.bodyMiddle) << label;
        EXPECT_EQ (k.body.fill.gradient->getColour (2).getARGB(), c.bodyEdge) << label;
        EXPECT_EQ (k.cap.fill.gradient->getColour (0).getARGB(), c.capTop) << label;
        EXPECT_EQ (k.cap.fill.gradient->getColour (1).getARGB(), c.capBottom) << label;
        EXPECT_EQ (k.capEdge.colour().getARGB(), c.capEdge) << label;
        EXPECT_EQ (k.capHighlight.colour().getARGB(), c.highlight) << label;
        EXPECT_EQ (k.pointer.colour().getARGB(), c.pointer) << label;
    }
}

TEST_F (UiKitTest, DisabledKnobFadesAllButShadowCapEdgeAndHighlight)
{
    for (const bool light : { false, true })
    {
        zav::lightTheme = light;
        const auto on = paintKnob ({ 0.0f, 0.0f, 100.0f, 100.0f }, 0.7f, false, false, true);
        const auto off = paintKnob ({ 0.0f, 0.0f, 100.0f, 100.0f }, 0.7f, false, false, false);
        const auto& accents = zav::accentColours();

        ASSERT_EQ (off.lit, on.lit);
        ASSERT_EQ (off.valueArc.size(), 2u);

        EXPECT_EQ (off.tickOps[0].colour().getAlpha(), 32);  // glow 0.28 x 0.45
        EXPECT_EQ (off.tickOps[1].colour().getAlpha(), 115); // lit tick
        // At p = 0.7 the last tick is unlit, so the last operation is that tick without a glow.
        // The cast is needed because a plain int would be ambiguous between the raw and the
        // fractional overload of withAlpha.
        EXPECT_EQ (off.tickOps.back().colour(), zav::currentPalette()[zav::knobTick].withAlpha ((juce::uint8) 115));
        EXPECT_EQ (off.track.colour().getAlpha(), 115);
        EXPECT_EQ (gradientAlpha (off.valueArc[0]), 34);
        // The glow's 0.3 x 0.45 is stored as 34, and the arc takes 34 x 3.3333333 = 113.3, so it
        // ends at 113 and not at the 115 of the other faded parts.
        EXPECT_EQ (gradientAlpha (off.valueArc[1]), 113);
        EXPECT_EQ (off.body.fill.gradient->getColour (0).getAlpha(), 115);
        EXPECT_EQ (off.body.fill.gradient->getColour (2).getAlpha(), 115);
        EXPECT_EQ (off.cap.fill.gradient->getColour (1).getAlpha(), 115);
        EXPECT_EQ (off.rim.colour().getAlpha(), light ? 40 : 52); // 0.35 x 0.45, 0.45 x 0.45
        EXPECT_EQ (off.pointer.colour().getAlpha(), 115);
        EXPECT_EQ (off.dotGlow.colour(), accents.accent1.withAlpha (0.45f * 0.45f));
        EXPECT_EQ (off.dot.colour().getARGB(), 0x73ffffffu);
        EXPECT_EQ (off.dotRing.colour(), accents.accent1.withAlpha ((juce::uint8) 115));

        EXPECT_EQ (on.dotGlow.colour().getAlpha(), 115);
        EXPECT_EQ (on.dot.colour().getARGB(), 0xffffffffu);

        for (const auto member : { &KnobOps::shadow, &KnobOps::capEdge, &KnobOps::capHighlight })
            EXPECT_EQ ((off.*member).fill, (on.*member).fill);
    }
}

TEST_F (UiKitTest, RotarySliderPaintsTheKnobIgnoringItsAngles)
{
    zav::LookAndFeel lf;

    for (const bool bipolar : { false, true })
    {
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        // Larger than the 54 unit area passed to the draw call, so a match with the direct knob
        // shows that the passed area counts, not the component's own size.
        slider.setSize (60, 60);

        if (bipolar)
            slider.getProperties().set ("bipolar", false); // presence counts

        const auto viaSlider = [&] (float start, float end) {
            return zavtest::record ([&] (juce::Graphics& g) { lf.drawRotarySlider (g, 2, 3, 54, 54, 0.3f, start, end, slider); }).fills();
        };
        const auto direct = zavtest::record ([&] (juce::Graphics& g) { zav::drawKnob (g, { 2.0f, 3.0f, 54.0f, 54.0f }, 0.3f, bipolar, false, true); })
                                .fills();

        // Two quite different angle ranges must give the same fills, because the knob keeps its
        // own fixed sweep.
        EXPECT_TRUE (sameFills (viaSlider (0.0f, 6.0f), direct)) << bipolar;
        EXPECT_TRUE (sameFills (viaSlider (-1.0f, 1.0f), direct)) << bipolar;

        slider.setEnabled (false);
        const auto disabled = zavtest::record ([&] (juce::Graphics& g) { zav::drawKnob (g, { 2.0f, 3.0f, 54.0f, 54.0f }, 0.3f, bipolar, false, false); })
                                  .fills();
        EXPECT_TRUE (sameFills (viaSlider (0.0f, 1.0f), disabled)) << bipolar;
    }
}
