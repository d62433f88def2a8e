/*
 * Lays out and paints the header bar. resized() places the children by their distance from the
 * right edge, while paint() builds the picture from back to front: background, bottom line, tab,
 * glow line, logo, title and subtitle. Both versions of the logo live in SharedGfx, so paint()
 * must call loadLogos() before it draws one. Colours are looked up at each paint, so a theme
 * change needs just a repaint here.
 */
#include "Header.h"

#include "Palette.h"
#include "SharedGfx.h"

#include <BinaryData.h>

namespace zav
{
    namespace
    {
        struct ChildPlace
        {
            // fromRight runs from the header's right edge to the child's left edge, so it includes
            // the child's own width. After the menu's, each entry is the one before it plus 8 plus
            // its own width: 56 + 8 + 62 = 126 for the theme toggle, 126 + 8 + 34 = 168 for next.
            // Widening one child means moving those to its left.
            int fromRight, width;
        };

        // Children against the right edge, 8 units apart; all at y 28, 34 high.
        constexpr int childY = 28;
        constexpr int childHeight = 34;
        constexpr ChildPlace menuPlace { 56, 34 };
        constexpr ChildPlace themePlace { 126, 62 };
        constexpr ChildPlace nextPlace { 168, 34 };
        constexpr ChildPlace previousPlace { 210, 34 };
        constexpr ChildPlace presetPlace { 368, 150 };

        const juce::Colour lightBackgroundTop { 0xd9ffffff }, lightBackgroundBottom { 0x59ffffff };
        const juce::Colour darkBackgroundTop { 0x59000000 }, darkBackgroundBottom { 0x00000000 };
        const juce::Colour lightTabTop { 0x0a141e46 }, darkTabTop { 0x09ffffff };
        constexpr float tabHalfTop = 220.0f, tabHalfBottom = 189.0f;
        constexpr float glowHalfWidth = 190.0f, glowHeight = 2.0f;

        const juce::Rectangle<float> logoTarget { 26.0f, 27.0f, 0.0f, 36.0f }; // width follows the image
        constexpr float logoSaturationScale = 1.4f;
        constexpr float logoBrightnessScale = 0.55f;

        constexpr float titleHeight = 46.0f;
        constexpr float titleCentreY = 34.0f;
        const juce::Colour darkTitleColour { 0xffe6e9f0 };
        const juce::Colour titleShadowColour { 0x99000000 };
        constexpr float titleShadowOffset = 2.0f;
        constexpr juce::uint8 letterGlowAlpha = 0x8c;
        constexpr int letterGlowRadius = 14;

        // The box starts 217 units left of the middle and is 440 wide, so its centre lies 3 units
        // right of the header's, which is half the tracking.
        constexpr float subtitleOffsetX = -217.0f, subtitleY = 62.0f, subtitleWidth = 440.0f, subtitleHeight = 16.0f;
        constexpr float subtitleTracking = 6.0f;
        constexpr float lightSubtitleDarkening = 0.35f;

        // The title's first two letters and its highlighted third letter are fixed texts of the
        // header; only the part after the caller's hyphen comes from the title text.
        juce::String titleLead()
        {
            return juce::String (JucePlugin_Name).substring (0, 2);
        }

        juce::String titleLetter()
        {
            return juce::String (JucePlugin_Name).substring (2, 3);
        }

        float measureTextWidth (const juce::Font& font, const juce::String& text)
        {
            if (text.isEmpty())
                return 0.0f;

            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, text, 0.0f, 0.0f);
            return glyphs.getBoundingBox (0, -1, true).getWidth();
        }

        // Text becomes an outline so that one shape can serve the shadow, the glow and the
        // gradient fill. Empty text gives an empty path, which paints nothing.
        juce::Path makeTextPath (const juce::Font& font, const juce::String& text, float x, float baseline)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, text, x, baseline);
            juce::Path path;
            glyphs.createPath (path);
            return path;
        }
    } // namespace

    juce::Image makeLightLogo (const juce::Image& logo)
    {
        // An Image is a handle to shared pixels, so copying just the handle would let the loop
        // below recolour the dark theme's logo as well.
        auto copy = logo.createCopy();

        if (! copy.isValid())
            return copy;

        juce::Image::BitmapData pixels (copy, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < copy.getHeight(); ++y)
        {
            for (int x = 0; x < copy.getWidth(); ++x)
            {
                const auto c = pixels.getPixelColour (x, y);
                float hue, saturation, brightness;
                c.getHSB (hue, saturation, brightness);
                // A pixel with saturation 0.8 and brightness 0.8 ends up with 1.0 (1.12 before the
                // cap) and 0.44.
                const auto tinted = juce::Colour (hue, juce::jmin (saturation * logoSaturationScale, 1.0f), brightness * logoBrightnessScale, c.getFloatAlpha());
                pixels.setPixelColour (x, y, tinted);
            }
        }

        return copy;
    }

    Header::Header (juce::String titleText, juce::String subtitleText)
        : title (std::move (titleText))
        , subtitle (std::move (subtitleText))
    {
        // The menu button goes last so that it is topmost.
        for (auto* child : std::initializer_list<juce::Component*> { &presetBox, &previousButton, &nextButton, &themeToggle, &menuButton })
            addAndMakeVisible (child);
    }

    Header::~Header() = default;

    void Header::resized()
    {
        const auto w = getWidth();
        const auto place = [w] (juce::Component& child, ChildPlace p) { child.setBounds (w - p.fromRight, childY, p.width, childHeight); };

        place (menuButton, menuPlace);
        place (themeToggle, themePlace);
        place (nextButton, nextPlace);
        place (previousButton, previousPlace);
        place (presetBox, presetPlace);
    }

    void Header::loadLogos()
    {
        auto* gfx = SharedGfx::getInstance();

        // The logo alone tells whether both images are there, so the two must be set together.
        // Without a SharedGfx instance nothing is loaded and paint() leaves the logo out.
        if (gfx == nullptr || gfx->logo.isValid())
            return;

        // Once per process; a logo that does not decode stays null and is tried again next paint.
        gfx->logo = juce::ImageCache::getFromMemory (BinaryData::nimbara_logo_png, BinaryData::nimbara_logo_pngSize);
        gfx->lightLogo = makeLightLogo (gfx->logo);
    }

    void Header::paint (juce::Graphics& g)
    {
        const auto& palette = currentPalette();
        const auto& accents = accentColours();
        const bool light = lightTheme.load();
        const auto w = (float) getWidth();
        const auto h = (float) getHeight();
        const auto cx = w / 2.0f;

        g.setGradientFill ({ light ? lightBackgroundTop : darkBackgroundTop, 0.0f, 0.0f,
                             light ? lightBackgroundBottom : darkBackgroundBottom, 0.0f, h, false });
        g.fillRect (0.0f, 0.0f, w, h);

        g.setColour (palette[outline]);
        g.fillRect (0.0f, h - 1.0f, w, 1.0f);

        juce::Path tab;
        tab.startNewSubPath (cx - tabHalfTop, 0.0f);
        tab.lineTo (cx + tabHalfTop, 0.0f);
        tab.lineTo (cx + tabHalfBottom, h);
        tab.lineTo (cx - tabHalfBottom, h);
        tab.closeSubPath();
        g.setGradientFill ({ light ? lightTabTop : darkTabTop, 0.0f, 0.0f, juce::Colours::transparentBlack, 0.0f, h, false });
        g.fillPath (tab);

        juce::ColourGradient glow (accents.accent0.withAlpha ((juce::uint8) 0), cx - glowHalfWidth, 0.0f,
                                   accents.accent1.withAlpha ((juce::uint8) 0), cx + glowHalfWidth, 0.0f, false);
        // Full colour spans 30 % to 70 % of the line, the middle 152 of its 380 units, and fades
        // out towards both ends. The glow comes after the outline because it lies over part of it.
        glow.addColour (0.3, accents.accent0);
        glow.addColour (0.7, accents.accent1);
        g.setGradientFill (glow);
        g.fillRect (cx - glowHalfWidth, h - glowHeight, 2.0f * glowHalfWidth, glowHeight);

        loadLogos();

        if (auto* gfx = SharedGfx::getInstance())
        {
            const auto& logo = light ? gfx->lightLogo : gfx->logo;

            // The width follows the image's proportions: 200 by 50 pixels gives 36 * 200 / 50 =
            // 144 units. The validity test also keeps that division from having a zero height.
            if (logo.isValid())
                g.drawImage (logo, logoTarget.withWidth (logoTarget.getHeight() * (float) logo.getWidth() / (float) logo.getHeight()),
                             juce::RectanglePlacement::centred, false);
        }

        paintTitle (g, cx);

        g.setColour (light ? accents.accent0.interpolatedWith (juce::Colours::black, lightSubtitleDarkening) : accents.accent0);
        drawTrackedText (g, subtitle, { cx + subtitleOffsetX, subtitleY, subtitleWidth, subtitleHeight },
                         makeFont (11.5f, 1), subtitleTracking, juce::Justification::centred);
    }

    // Measures the pieces first, since the centred start x0 depends on their total width, then
    // paints lead, letter and rest. That order matters: the letter's glow falls on the end of the
    // lead, while the rest is painted over it.
    void Header::paintTitle (juce::Graphics& g, float cx)
    {
        const auto& accents = accentColours();
        const bool light = lightTheme.load();
        const auto font = makeFont (titleHeight, 2);

        const auto lead = titleLead();
        const auto letter = titleLetter() + "-";
        // Without a hyphen in the title this is empty, and just the fixed letters and their hyphen
        // are shown.
        const auto rest = title.fromFirstOccurrenceOf ("-", false, false);

        const auto wA = measureTextWidth (font, lead);
        const auto wB = measureTextWidth (font, titleLetter()) + measureTextWidth (font, "-");
        const auto wC = measureTextWidth (font, rest);

        // The pieces overlap by half a unit each so that they read as one word.
        const auto x0 = cx - (wA + wB + wC - 1.0f) / 2.0f;
        // Centres ascent plus descent on titleCentreY: an ascent of 36 and a descent of 10 put the
        // baseline at 34 + 13 = 47, and the text spans 11 to 57.
        const auto baseline = titleCentreY + (font.getAscent() - font.getDescent()) / 2.0f;
        // With widths 60, 40 and 101, x0 is cx - 100, the letter starts at cx - 40.5, the rest at
        // cx - 1, and the word ends at cx + 100.
        const auto leadPath = makeTextPath (font, lead, x0, baseline);
        const auto letterPath = makeTextPath (font, letter, x0 + wA - 0.5f, baseline);
        const auto restPath = makeTextPath (font, rest, x0 + wA + wB - 1.0f, baseline);

        // The dark theme's shadow leaves out the letter, which has its glow. It must come before
        // the fills, or it would cover them.
        if (! light)
        {
            const auto down = juce::AffineTransform::translation (0.0f, titleShadowOffset);
            g.setColour (titleShadowColour);
            g.fillPath (leadPath, down);
            g.fillPath (restPath, down);
        }

        const auto textColour = light ? currentPalette()[mainText] : darkTitleColour;
        g.setColour (textColour);
        g.fillPath (leadPath);

        juce::DropShadow (accents.accent0.withAlpha (letterGlowAlpha), letterGlowRadius, {}).drawForPath (g, letterPath);
        const auto letterBounds = letterPath.getBounds();
        g.setGradientFill ({ accents.accent0, 0.0f, letterBounds.getY(), accents.accent1, 0.0f, letterBounds.getBottom(), false });
        g.fillPath (letterPath);

        g.setColour (textColour);
        g.fillPath (restPath);
    }
} // namespace zav
