/*
 * Supplies colours, typefaces and drawing for JUCE's standard widgets and paints the rotary knobs.
 * Two ways of colouring meet here: applyColours() stores colours under JUCE's ids, where they stay
 * until it runs again, while the drawing methods mostly read palette, accents and theme at each
 * call. A slider reaches the screen through drawRotarySlider() and drawKnob(), which works out one
 * KnobGeometry and hands it to three helpers that paint rings, body and pointer over one another.
 * Most of their sizes are fractions of the tick ring's radius, so changing one fraction can make
 * parts collide.
 */
#include "LookAndFeel.h"

#include "Palette.h"
#include "SharedGfx.h"

namespace zav
{
    namespace
    {
        // The three constants belong together: the range is end minus start, 270 degrees, and the
        // sweep is symmetrical, so proportion 0.5 gives angle 0, twelve o'clock. Proportion 0.25
        // gives -67.5 degrees.
        constexpr float sweepStart = -2.3561945f; // 135 degrees left of twelve o'clock
        constexpr float sweepEnd = 2.3561945f;
        constexpr float sweepRange = 4.712389f;

        // Fixed colours of the look-and-feel (the themed ones come from the palette).
        const juce::Colour white { 0xffffffff };
        const juce::Colour darkControlFill { 0xff0b1018 };
        const juce::Colour darkButtonOutline { 0xff2c3444 };

        struct KnobShades
        {
            juce::Colour shadow;
            juce::Colour bodyCentre, bodyMiddle, bodyEdge;
            juce::Colour capTop, capBottom;
            juce::Colour capEdge;
            juce::Colour capHighlight;
            juce::Colour pointer;
            float rimAlpha;
        };

        const KnobShades& knobShades (bool light)
        {
            static const KnobShades lightShades { juce::Colour (0x33000000),
                                                  juce::Colour (0xffffffff), juce::Colour (0xfff1f3f8), juce::Colour (0xffcfd5e2),
                                                  juce::Colour (0xffffffff), juce::Colour (0xffe6eaf2),
                                                  juce::Colour (0xe6ffffff),
                                                  juce::Colour (0xe6ffffff),
                                                  juce::Colour (0xff1a2133),
                                                  0.35f };
            static const KnobShades darkShades { juce::Colour (0xb2000000),
                                                 juce::Colour (0xff3a4558), juce::Colour (0xff1a2130), juce::Colour (0xff05070b),
                                                 juce::Colour (0xff262f42), juce::Colour (0xff090c13),
                                                 juce::Colour (0x12ffffff),
                                                 juce::Colour (0x0fffffff),
                                                 juce::Colour (0xffffffff),
                                                 0.45f };
            return light ? lightShades : darkShades;
        }

        // A button counts as primary through its property or while it is toggled on. A missing
        // property reads as a void value, which converts to false.
        bool isPrimary (const juce::Button& button)
        {
            return (bool) button.getProperties()["primary"] || button.getToggleState();
        }

        bool isDark (const juce::Button& button)
        {
            // Unlike with "primary", mere presence counts: a "dark" property set to false still
            // makes the button dark.
            return button.getProperties().contains ("dark");
        }

        /** A point at angle (clockwise from twelve o'clock) and radius around centre. */
        juce::Point<float> onCircle (juce::Point<float> centre, float angle, float radius)
        {
            return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
        }

        juce::Path arc (juce::Point<float> centre, float radius, float from, float to)
        {
            juce::Path path;
            path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
            return path;
        }

        // t is the tick's place and p the value, both from 0 to 1. A plain knob lights from the
        // start up to the value; a bipolar one lights between the middle and the value, on
        // whichever side that is. With 41 ticks, p = 0.7 lights ticks 20 to 28 and p = 0.3 lights
        // 12 to 20.
        bool isTickLit (float t, float p, bool bipolar)
        {
            // Lets the tick that coincides with the value light up despite rounding. It is far
            // below the tick spacing, which is 0.025 at the closest.
            constexpr float e = 0.0001f;

            if (! bipolar)
                return t <= p + e;

            if (p >= 0.5f)
                return t >= 0.5f && t <= p + e;

            return t <= 0.5f && t >= p - e;
        }

        /** What the parts of one knob are drawn from; angles clockwise from twelve o'clock. */
        struct KnobGeometry
        {
            juce::Point<float> centre;
            float s;  // side of the square the knob fills
            float r;  // radius of the tick ring's outer end
            float ra; // radius of the track, the value arc and the value dot
            float v;  // the value's angle
            float a;  // alpha factor: 1 enabled, 0.45 disabled
            juce::Colour a0, a1;
        };

        /** The tick ring (every fifth tick longer), the track and the value arc with its glow. */
        void drawKnobRings (juce::Graphics& g, const KnobGeometry& k, const Palette& palette, float p, bool bipolar)
        {
            const auto large = k.s > 150.0f;
            // Both counts are odd, so one tick lies exactly at 0.5 and a centred bipolar knob
            // still shows a lit tick. A side of exactly 150 still gets 27.
            const auto tickCount = large ? 41 : 27;
            const auto intervals = (float) (tickCount - 1);
            const auto tickThickness = large ? 2.6f : 1.8f;

            for (int i = 0; i < tickCount; ++i)
            {
                const auto t = (float) i / intervals;
                const auto u = t * sweepRange + sweepStart;
                const juce::Line<float> tick (onCircle (k.centre, u, (i % 5 == 0 ? 0.86f : 0.9f) * k.r),
                                              onCircle (k.centre, u, 0.98f * k.r));

                if (isTickLit (t, p, bipolar))
                {
                    // The colour follows the tick's place, not the value, so turning the knob
                    // reveals a fixed blend from one accent to the other. The wide faint line goes
                    // under the sharp one as its glow.
                    const auto c = k.a0.interpolatedWith (k.a1, juce::jlimit (0.0f, 1.0f, t));
                    g.setColour (c.withAlpha (0.28f * k.a));
                    g.drawLine (tick, 3.0f * tickThickness);
                    g.setColour (c.withAlpha (k.a));
                    g.drawLine (tick, tickThickness);
                }
                else
                {
                    g.setColour (palette[knobTick].withAlpha (k.a));
                    g.drawLine (tick, tickThickness);
                }
            }

            const auto arcThickness = juce::jmax (0.04f * k.s, 3.0f);
            const auto stroke = [] (float thickness) {
                return juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
            };

            g.setColour (palette[knobTrack].withAlpha (k.a));
            g.strokePath (arc (k.centre, k.ra, sweepStart, sweepEnd), stroke (arcThickness));

            const auto w = bipolar ? 0.0f : sweepStart;

            // Within 0.005 radians of its origin, about 0.1 % of the sweep, the arc is left out;
            // its rounded ends would otherwise leave a blob there.
            if (std::abs (k.v - w) > 0.005f)
            {
                // The ends are sorted because a bipolar value left of the middle has a negative
                // angle: p = 0.25 gives an arc from -1.18 to 0.
                const auto valueArc = arc (k.centre, k.ra, juce::jmin (k.v, w), juce::jmax (k.v, w));
                juce::ColourGradient gradient (k.a0, k.centre.x + k.ra * std::sin (sweepStart), k.centre.y,
                                               k.a1, k.centre.x + k.ra * std::sin (sweepEnd), k.centre.y, false);

                gradient.multiplyOpacity (0.3f * k.a);
                g.setGradientFill (gradient);
                g.strokePath (valueArc, stroke (2.6f * arcThickness));

                // Undoes the halo's 0.3, since opacity factors accumulate in the gradient: 0.3 *
                // 3.3333333 is about 1, which leaves k.a. The two factors have to change together.
                gradient.multiplyOpacity (3.3333333f);
                g.setGradientFill (gradient);
                g.strokePath (valueArc, stroke (arcThickness));
            }
        }

        /** The shaded body with its shadow and rim, then the cap with its edge and highlight. */
        void drawKnobBody (juce::Graphics& g, const KnobGeometry& k, const KnobShades& shades, bool hovered)
        {
            const auto cx = k.centre.x;
            const auto cy = k.centre.y;
            const auto rb = 0.64f * k.r;
            const auto body = juce::Rectangle<float> (cx - rb, cy - rb, 2.0f * rb, 2.0f * rb);
            const auto shadowDrop = 0.03f * k.s;

            // The fade ends at 1.25 body radii and the ellipse below has just that radius, so the
            // shadow runs out to nothing at its edge. It reaches 0.8 r and so also falls on the
            // track at 0.78 r.
            g.setGradientFill (juce::ColourGradient (shades.shadow, cx, cy + shadowDrop,
                                                     juce::Colours::transparentBlack, cx, cy + shadowDrop + 1.25f * rb, true));
            g.fillEllipse (body.translated (0.0f, shadowDrop).expanded (0.25f * rb));

            // The light sits up and left of the centre, by 0.4 and 0.24 body radii. The gradient
            // ends about 2.55 body radii from it, while the farthest point of the body is about
            // 1.47 away, so the edge shade is approached at the lower right but not reached.
            const juce::Point<float> highlight { cx - rb + 0.76f * rb, cy - rb + 0.6f * rb };
            juce::ColourGradient bodyGradient (shades.bodyCentre, highlight,
                                               shades.bodyEdge, highlight + juce::Point<float> (1.8f * rb, 1.8f * rb), true);
            bodyGradient.addColour (0.5, shades.bodyMiddle);
            // Comes after addColour so that the middle stop is scaled too.
            bodyGradient.multiplyOpacity (k.a);
            g.setGradientFill (bodyGradient);
            g.fillEllipse (body);

            // Hovering raises the rim of an enabled knob from 0.45 to 0.72 in the dark theme and
            // from 0.35 to 0.56 in the light one. The limit below keeps the alpha within 0 to 1 if
            // those shades are raised.
            const auto rimAlpha = (hovered ? 1.6f : 1.0f) * shades.rimAlpha * k.a;
            g.setColour (k.a0.withAlpha (juce::jlimit (0.0f, 1.0f, rimAlpha)));
            g.drawEllipse (body, 1.5f);

            const auto rc = 0.52f * k.r;
            const auto cap = juce::Rectangle<float> (cx - rc, cy - rc, 2.0f * rc, 2.0f * rc);
            juce::ColourGradient capGradient (shades.capTop, cx, cy - rc, shades.capBottom, cx, cy + rc, false);
            capGradient.multiplyOpacity (k.a);
            g.setGradientFill (capGradient);
            g.fillEllipse (cap);

            g.setColour (shades.capEdge);
            g.drawEllipse (cap, 1.0f);

            g.setColour (shades.capHighlight);
            g.fillEllipse (juce::Rectangle<float> (0.6f * k.r, 0.16f * k.r).withCentre ({ cx, cy - 0.33f * k.r }));
        }

        /** The pointer along the value's angle and the value dot on the track. */
        void drawKnobPointer (juce::Graphics& g, const KnobGeometry& k, const KnobShades& shades)
        {
            g.setColour (shades.pointer.withAlpha (k.a));
            g.drawLine ({ onCircle (k.centre, k.v, 0.2f * k.r), onCircle (k.centre, k.v, 0.5f * k.r) }, juce::jmax (0.045f * k.s, 3.0f));

            const auto dot = onCircle (k.centre, k.v, k.ra);
            // Radius of the dot: 2.6 for a side of 100, and 2.5 for sides under about 96. Its halo
            // is 2.1 times as large and goes underneath.
            const auto d = juce::jmax (0.026f * k.s, 2.5f);
            const auto dotCircle = juce::Rectangle<float> (2.0f * d, 2.0f * d).withCentre (dot);

            g.setColour (k.a1.withAlpha (0.45f * k.a));
            g.fillEllipse (juce::Rectangle<float> (4.2f * d, 4.2f * d).withCentre (dot));
            g.setColour (white.withAlpha (k.a));
            g.fillEllipse (dotCircle);
            g.setColour (k.a1.withAlpha (k.a));
            g.drawEllipse (dotCircle, 1.5f);
        }
    } // namespace

    LookAndFeel::LookAndFeel()
    {
        applyColours();
    }

    LookAndFeel::~LookAndFeel() = default;

    // Has to run again after a theme or accent change, because setColour stores the values it is
    // given and they do not follow the palette.
    void LookAndFeel::applyColours()
    {
        const auto light = lightTheme.load();
        const auto& p = currentPalette();
        const auto a0 = accentColours().accent0;
        const auto fixedBackground = light ? white : darkControlFill;

        const std::pair<int, juce::Colour> colourIds[] = {
            { juce::PopupMenu::backgroundColourId, fixedBackground },
            { juce::PopupMenu::textColourId, p[mainText] },
            { juce::PopupMenu::highlightedBackgroundColourId, a0.withAlpha (light ? 0.18f : 0.22f) },
            { juce::PopupMenu::highlightedTextColourId, p[mainText] },
            { juce::PopupMenu::headerTextColourId, p[secondaryText] },
            { juce::Label::textColourId, p[mainText] },
            { juce::TextEditor::textColourId, p[mainText] },
            { juce::TextEditor::backgroundColourId, p[controlFill] },
            { juce::TextEditor::outlineColourId, p[outline] },
            { juce::TextEditor::focusedOutlineColourId, a0 },
            { juce::TextEditor::highlightColourId, a0.withAlpha ((juce::uint8) 0x59) },
            { juce::CaretComponent::caretColourId, a0 },
            { juce::TextButton::textColourOffId, p[mainText] },
            { juce::TextButton::textColourOnId, white },
            { juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000) },
            { juce::AlertWindow::backgroundColourId, fixedBackground },
            { juce::AlertWindow::textColourId, p[mainText] },
            { juce::AlertWindow::outlineColourId, a0 },
        };

        for (const auto& [id, colour] : colourIds)
            setColour (id, colour);
    }

    // Chooses by boldness alone, whatever typeface name the font carries. Without the shared
    // instance, or when the wanted face is null, JUCE's own choice applies.
    juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& font)
    {
        if (auto* gfx = SharedGfx::getInstance())
            if (auto face = font.isBold() ? gfx->bold : gfx->regular)
                return face;

        return juce::LookAndFeel_V4::getTypefaceForFont (font);
    }

    void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
    {
        const auto& p = currentPalette();
        const auto& accents = accentColours();
        const auto b = button.getLocalBounds().toFloat().reduced (1.0f);

        if (isPrimary (button))
        {
            g.setColour (accents.accent0.withAlpha (shouldDrawButtonAsHighlighted ? 0.45f : 0.3f));
            g.fillRoundedRectangle (b.expanded (3.0f), 12.0f);

            auto from = accents.accent0;
            auto to = accents.accent1;

            if (shouldDrawButtonAsDown)
            {
                from = from.darker (0.2f);
                to = to.darker (0.2f);
            }

            g.setGradientFill (juce::ColourGradient (from, b.getTopLeft(), to, b.getBottomRight(), false));
            g.fillRoundedRectangle (b, 10.0f);
            return;
        }

        const auto dark = isDark (button);
        auto fill = dark ? darkControlFill : p[controlFill];

        if (shouldDrawButtonAsHighlighted)
            fill = fill.interpolatedWith (accents.accent0, 0.08f);

        g.setColour (fill);
        g.fillRoundedRectangle (b, 10.0f);

        // The local name already hides the palette entry inside its own initialiser, hence the
        // qualified PaletteEntry::outline.
        const auto outline = shouldDrawButtonAsHighlighted ? accents.accent0.withAlpha (0.6f)
                                                           : (dark ? darkButtonOutline : p[PaletteEntry::outline]);
        g.setColour (outline);
        g.drawRoundedRectangle (b, 10.0f, 1.0f);
    }

    juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
    {
        return makeFont (juce::jlimit (10.0f, 13.0f, (float) buttonHeight * 0.32f), 2);
    }

    // Applies the same tests as drawButtonBackground, so white text goes with the accent gradient
    // and the fixed dark fill, and themed text with the themed fill.
    void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
    {
        g.setColour (isPrimary (button) || isDark (button) ? white : currentPalette()[mainText]);
        drawTrackedText (g, button.getButtonText(), button.getLocalBounds().toFloat(),
                         getTextButtonFont (button, button.getHeight()), 2.2f, juce::Justification::centred);
    }

    void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
    {
        g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
        g.setColour (accentColours().accent0.withAlpha (0.5f));
        g.drawRect (0, 0, width, height, 1);
    }

    juce::Font LookAndFeel::getPopupMenuFont()
    {
        return makeFont (14.0f, 0);
    }

    juce::Font LookAndFeel::getLabelFont (juce::Label& label)
    {
        return makeFont (juce::jlimit (10.0f, 14.0f, (float) label.getHeight() * 0.6f), 1);
    }

    // The two unnamed angles are ignored, as the sweep is fixed by the constants above. Dragging
    // counts as hovering, so the rim stays bright when the mouse leaves the knob during a drag.
    void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                                        float, float, juce::Slider& slider)
    {
        drawKnob (g, juce::Rectangle<int> (x, y, width, height).toFloat(), sliderPosProportional,
                  slider.getProperties().contains ("bipolar"), slider.isMouseOverOrDragging (true), slider.isEnabled());
    }

    // Expects p from 0 to 1. It is not clamped, so a value outside would turn the pointer beyond
    // the sweep.
    void drawKnob (juce::Graphics& g, juce::Rectangle<float> bounds, float p, bool bipolar, bool hovered, bool enabled)
    {
        const auto s = juce::jmin (bounds.getWidth(), bounds.getHeight());

        // The ring's radius is half the side less 3: at a side of 10 just 2 units are left, at 6
        // none.
        if (s < 10.0f)
            return;

        const auto& accents = accentColours();
        const auto r = s * 0.5f - 3.0f;

        // The values are positional and have to match the field order of KnobGeometry. Bounds of
        // 200 by 120 give s = 120, r = 57 and ra = 44.46 around the middle of the rectangle.
        const KnobGeometry knob { { bounds.getX() + bounds.getWidth() * 0.5f, bounds.getY() + bounds.getHeight() * 0.5f },
                                  s,
                                  r,
                                  0.78f * r,
                                  p * sweepRange + sweepStart,
                                  enabled ? 1.0f : 0.45f,
                                  accents.accent0,
                                  accents.accent1 };
        const auto& shades = knobShades (lightTheme.load());

        // Back to front: the body's shadow falls on the rings, and the value dot, painted last,
        // stays bright on the track.
        drawKnobRings (g, knob, currentPalette(), p, bipolar);
        drawKnobBody (g, knob, shades, hovered);
        drawKnobPointer (g, knob, shades);
    }
} // namespace zav
