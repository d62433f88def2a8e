/*
 * Keeps the embedded Poppins typefaces in one shared object and supplies text and panel drawing
 * for the painters. makeFont() fetches that object, picks a face by weight and sizes it;
 * drawTrackedText() takes a finished font and spaces the glyphs itself. drawPanel() works from the
 * current palette and needs no font.
 */
#include "SharedGfx.h"

#include "Palette.h"

#include <BinaryData.h>

namespace zav
{
    JUCE_IMPLEMENT_SINGLETON (SharedGfx)

    namespace
    {
        juce::Typeface::Ptr loadTypeface (const char* data, int size)
        {
            return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
        }

        // The two panel colours that depend on the theme but have no entry in the palette table.
        struct PanelStyle
        {
            juce::Colour shadow;
            juce::Colour highlight;
        };

        PanelStyle panelStyle (bool light)
        {
            if (light)
                return { juce::Colours::black.withAlpha (0.06f), juce::Colour (0xffffffff) };

            return { juce::Colours::black.withAlpha (0.28f), juce::Colour (0x0affffff) };
        }

        // Insetting a very small panel can turn its size negative: a width of 0.5 less 1.0 becomes
        // 0 here instead of -0.5.
        juce::Rectangle<float> withSizeAtLeastZero (float x, float y, float w, float h)
        {
            return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
        }
    } // namespace

    SharedGfx::SharedGfx()
        : regular (loadTypeface (BinaryData::PoppinsRegular_ttf, BinaryData::PoppinsRegular_ttfSize))
        , medium (loadTypeface (BinaryData::PoppinsMedium_ttf, BinaryData::PoppinsMedium_ttfSize))
        , bold (loadTypeface (BinaryData::PoppinsBold_ttf, BinaryData::PoppinsBold_ttfSize))
    {
    }

    SharedGfx::~SharedGfx()
    {
        // Clears the static instance pointer, so that it does not go on pointing at a destroyed
        // object.
        clearSingletonInstance();

        lightLogo = {};
        logo = {};
        bold = nullptr;
        medium = nullptr;
        regular = nullptr;
    }

    juce::Typeface::Ptr SharedGfx::getMediumTypeface() const
    {
        return medium;
    }

    juce::Font makeFont (float height, int weight)
    {
        auto* gfx = SharedGfx::getInstance();
        juce::Typeface::Ptr face;

        // 2 and above is bold, 1 is medium, and anything else, negative values included, is
        // regular.
        if (gfx != nullptr)
            face = weight >= 2 ? gfx->bold : (weight == 1 ? gfx->medium : gfx->regular);

        // Without a loaded face the text still appears, in JUCE's default font at the same height.
        if (face == nullptr)
            return juce::Font().withHeight (height);

        return juce::Font (face).withHeight (height);
    }

    float drawTrackedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                           const juce::Font& font, float tracking, int justificationFlags)
    {
        juce::GlyphArrangement plain;
        plain.addLineOfText (font, text, 0.0f, 0.0f);

        // This first layout only measures; -1 takes in all glyphs and true counts white space.
        const auto naturalWidth = plain.getBoundingBox (0, -1, true).getWidth();
        // Tracking goes between characters, not after the last: 6 characters at 2.0 add 10, so a
        // natural width of 40 becomes 50.
        const auto width = naturalWidth + tracking * (float) juce::jmax (0, text.length() - 1);

        auto x = area.getX();

        if ((justificationFlags & juce::Justification::horizontallyCentred) != 0)
            x = area.getX() + area.getWidth() * 0.5f - width * 0.5f;
        else if ((justificationFlags & juce::Justification::right) != 0)
            x = area.getRight() - width;

        // Centres the span from ascent to descent: in an area from 0 to 20, an ascent of 12 and a
        // descent of 4 put the baseline at 14, and the text fills 2 to 18.
        const auto baseline = area.getY() + area.getHeight() * 0.5f + (font.getAscent() - font.getDescent()) * 0.5f;

        juce::GlyphArrangement tracked;
        tracked.addLineOfText (font, text, x, baseline);

        // Each glyph moves alone from its laid-out place, by 0, 2, 4 and so on at a tracking of 2,
        // which widens every gap equally.
        for (int j = 0; j < tracked.getNumGlyphs(); ++j)
            tracked.moveRangeOfGlyphs (j, 1, (float) j * tracking, 0.0f);

        tracked.draw (g);
        return width;
    }

    void drawPanel (juce::Graphics& g, juce::Rectangle<float> bounds, float radius)
    {
        const auto& p = currentPalette();
        const auto style = panelStyle (lightTheme.load());

        // Painted first so the panel covers most of it: for a panel from y = 0 to 100 the shadow
        // runs from 4 to 108 and shows 2 units at each side.
        g.setColour (style.shadow);
        g.fillRoundedRectangle (withSizeAtLeastZero (bounds.getX() - 2.0f, bounds.getY() + 4.0f,
                                                     bounds.getWidth() + 4.0f, bounds.getHeight() + 4.0f),
                                radius + 2.0f);

        g.setGradientFill (juce::ColourGradient (p[panelTop], 0.0f, bounds.getY(), p[panelBottom], 0.0f, bounds.getBottom(), false));
        g.fillRoundedRectangle (bounds, radius);

        // The stroke is centred on its path, so the half-unit inset keeps its full width of 1
        // inside the bounds.
        g.setColour (p[outline]);
        g.drawRoundedRectangle (withSizeAtLeastZero (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                                     bounds.getWidth() - 1.0f, bounds.getHeight() - 1.0f),
                                radius, 1.0f);

        // The line stops short of both ends by the radius, which keeps it off the rounded corners.
        g.setColour (style.highlight);
        g.drawLine (bounds.getX() + radius, bounds.getY() + 1.0f, bounds.getRight() - radius, bounds.getY() + 1.0f, 1.0f);
    }
} // namespace zav
