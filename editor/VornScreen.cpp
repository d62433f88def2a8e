#include "VornScreen.h"

#include "KnobValueTexts.h"
#include "processor/ParameterLayout.h"
#include "processor/StageArithmetic.h"
#include "ui-kit/Palette.h"
#include "ui-kit/SharedGfx.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float vignetteAlpha = 0.55f;

    // History: the area left of the curve panel, bars around a centre line between the texts
    // above and the captions below.
    constexpr float curveColumnWidth = 196.0f;
    constexpr float historyTop = 56.0f;
    constexpr float historyBottomMargin = 24.0f;
    constexpr int gridDivisions = 12;
    constexpr float centreLineAlpha = 0.15f;
    constexpr float silentDb = -100.0f;
    constexpr float barFloorDb = -48.0f; // no height at and below; full half height from 0 dB
    constexpr float smallestBar = 0.5f;  // half heights up to this are not drawn
    constexpr float inputBarOverlap = 0.6f;
    constexpr float outputBarHeight = 0.85f;
    constexpr float outputBarWidth = 0.55f;
    constexpr float outputBarAlpha = 0.85f;
    const juce::Colour inputBarLight { 0xffc3cad6 };
    const juce::Colour inputBarDark { 0xff2a3241 };

    // Texts over the history.
    constexpr float textX = 16.0f;
    // Counts from the component's right edge and gives the width, not the end. At 1036 wide the
    // texts are 810 wide and end at 826, short of the curve panel at 854.
    constexpr float textRightMargin = 226.0f;
    constexpr float titleY = 10.0f, titleHeight = 26.0f, titleFontHeight = 20.0f;
    constexpr float statusY = 38.0f, statusHeight = 12.0f, statusFontHeight = 9.0f, statusTracking = 2.2f;
    constexpr float captionBottom = 20.0f, captionHeight = 12.0f, captionFontHeight = 8.5f, captionTracking = 2.0f;
    constexpr float accent0Darkening = 0.42f; // light theme: accent texts mixed with black
    constexpr float accent1Darkening = 0.3f;

    // Curve panel at the right edge and its plot.
    constexpr float panelRightInset = 182.0f;
    constexpr float panelY = 10.0f, panelWidth = 170.0f, panelCornerSize = 8.0f, panelAlpha = 0.85f;
    const juce::Colour panelLight { 0xffffffff };
    const juce::Colour panelDark { 0xff070a12 };
    // The width is the panel's 170 less the inset of 14 on both sides.
    constexpr float plotInset = 14.0f, plotY = 22.0f, plotWidth = 142.0f, plotBottomMargin = 44.0f;
    constexpr float axisAlpha = 0.18f;
    constexpr float stageCaptionY = 18.0f, stageCaptionFontHeight = 9.5f, stageCaptionTracking = 1.0f;

    // Transfer curve.
    constexpr int curvePoints = 81;
    constexpr float outputLimit = 1.05f; // curve values beyond are clipped to the plot
    constexpr float outputScale = 0.4f;  // +-1 lies at 40 % of the plot height from the centre
    constexpr float glowThickness = 5.0f, glowAlpha = 0.25f, lineThickness = 2.0f;

    // The product font has no arrow glyph: the serial separator's arrow is stroked in its place.
    constexpr juce::juce_wchar arrowCharacter = 0x2192;
    constexpr float arrowHalfLength = 0.2f; // these four in units of the font height
    constexpr float arrowHeadSize = 0.11f;
    constexpr float arrowRaise = 0.25f; // above the baseline: the middle of the capitals
    constexpr float arrowThickness = 0.1f;

    constexpr int bold = 2;

    /** v limited to lo..hi, with NaN read as 0 (lo <= 0 <= hi). */
    float limited (float v, float lo, float hi)
    {
        // NaN is tested first because jlimit's comparisons are all false for it and would let it
        // through.
        return std::isnan (v) ? 0.0f : juce::jlimit (lo, hi, v);
    }

    juce::String typeName (int type)
    {
        return typeNames[(size_t) stagearithmetic::clampedType (type)];
    }

    juce::String chainTitle (const EngineSettings& settings)
    {
        // The serial arrow has to remain the character arrowCharacter names, as drawChainTitle()
        // searches for it. The text holds non-ASCII bytes, so it is passed explicitly as UTF-8.
        const juce::String separator = settings.parallel ? juce::String ("  +  ") : juce::String (juce::CharPointer_UTF8 ("  \xe2\x86\x92  "));

        // Stage A is named first in both routings. With a single stage on, its name stands alone
        // without a separator, whatever the routing; with neither on, the title is BYPASS.
        if (settings.a.on && settings.b.on)
            return typeName (settings.a.type) + separator + typeName (settings.b.type);

        if (settings.a.on)
            return typeName (settings.a.type);

        if (settings.b.on)
            return typeName (settings.b.type);

        return "BYPASS";
    }

    /** Graphics::drawText of the title on one line, with ellipsis, except that each arrow is
        drawn as a stroke centred on its glyph's place. */
    void drawChainTitle (juce::Graphics& g, const juce::String& title, juce::Rectangle<float> area, const juce::Font& font)
    {
        juce::GlyphArrangement glyphs;
        // Laid out at the origin and cut with an ellipsis at the area's width; the next call moves
        // the line into the area.
        glyphs.addCurtailedLineOfText (font, title, 0.0f, 0.0f, area.getWidth(), true);
        glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                              juce::Justification::centredLeft);

        const auto height = font.getHeight();
        const juce::PathStrokeType stroke (height * arrowThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

        // Runs backwards because arrows are removed on the way: a removal shifts only the glyphs
        // after it, which have been visited already.
        for (int i = glyphs.getNumGlyphs(); --i >= 0;)
        {
            const auto& glyph = glyphs.getGlyph (i);

            if (glyph.getCharacter() != arrowCharacter)
                continue;

            // All positions are worked out before the removal below, after which the glyph
            // reference must not be used.
            const auto x = (glyph.getLeft() + glyph.getRight()) * 0.5f;
            const auto y = glyph.getBaselineY() - height * arrowRaise;
            const auto tip = x + height * arrowHalfLength;
            const auto head = height * arrowHeadSize;
            // The remaining glyphs keep their places, so the gap left by the arrow is where the
            // stroke goes.
            glyphs.removeRangeOfGlyphs (i, 1);

            juce::Path arrow;
            // For a font height of 20 the shaft runs from 4 left to 4 right of the centre, 5 above
            // the baseline, with a head reaching back 2.2 and a stroke 2 thick.
            arrow.startNewSubPath (x - height * arrowHalfLength, y);
            arrow.lineTo (tip, y);
            arrow.startNewSubPath (tip - head, y - head);
            arrow.lineTo (tip, y);
            arrow.lineTo (tip - head, y + head);
            g.strokePath (arrow, stroke);
        }

        glyphs.draw (g);
    }

    juce::String statusLine (const EngineSettings& settings, float dynamicDb, float autoGainDb)
    {
        const juce::String separator (juce::CharPointer_UTF8 ("  \xc2\xb7  "));
        juce::String text = settings.parallel ? "PARALLEL" : "SERIAL";

        // An amount of 0.005 or less counts as off, so no gain reading is shown for it.
        if (settings.dynamic > 0.005f)
            text << separator << "DYNAMIC " << formatGainDb (dynamicDb);

        if (settings.autoGain)
            text << separator << "AUTO GAIN " << formatGainDb (autoGainDb);

        if (settings.vocalSafe)
            text << separator << "VOCAL SAFE";

        return text;
    }
} // namespace

VornScreen::VornScreen (VornProcessor& p)
    : processor (p)
{
    // silentDb lies below barFloorDb, so an entry that holds it draws no bar.
    std::fill (std::begin (inputHistory), std::end (inputHistory), silentDb);
    std::fill (std::begin (outputHistory), std::end (outputHistory), silentDb);
    // Display only: neither the screen nor a child takes clicks, which go to whatever lies behind.
    setInterceptsMouseClicks (false, false);
}

VornScreen::~VornScreen() = default;

void VornScreen::pushLevels (float inputDb, float outputDb)
{
    // What changes is where bars were before and where they are after. One rectangle: a
    // repaint that follows each bar's height would cut the clip into pieces that cost more.
    changedBars = changedBars.getUnion (barBounds());

    inputHistory[writeIndex] = std::isnan (inputDb) ? silentDb : inputDb;
    outputHistory[writeIndex] = std::isnan (outputDb) ? silentDb : outputDb;
    writeIndex = (writeIndex + 1) % historySize;
    historyCount = std::min (historyCount + 1, historySize);

    changedBars = changedBars.getUnion (barBounds());
}

void VornScreen::repaintChanges()
{
    const auto settings = processor.readSettings();

    if (paintedLook != lookOf (settings))
        repaint();
    else if (const auto status = statusText (settings); status != paintedStatus)
        repaint (statusBounds (status).getUnion (statusBounds (paintedStatus)));

    if (! changedBars.isEmpty())
        repaint (changedBars.getSmallestIntegerContainer());

    changedBars = {};
}

bool VornScreen::Look::operator== (const Look& other) const
{
    const auto sameStage = [] (const StageSettings& x, const StageSettings& y) {
        // A NaN setting draws the same picture every time, so it compares equal to itself.
        const auto same = [] (float u, float v) { return u == v || (std::isnan (u) && std::isnan (v)); };
        return x.on == y.on && x.type == y.type && same (x.drive, y.drive) && same (x.shape, y.shape) && same (x.mix, y.mix);
    };

    return bounds == other.bounds && light == other.light && accent0 == other.accent0 && accent1 == other.accent1
           && settings.parallel == other.settings.parallel && sameStage (settings.a, other.settings.a)
           && sameStage (settings.b, other.settings.b);
}

VornScreen::Look VornScreen::lookOf (const EngineSettings& settings) const
{
    const auto accents = zav::accentColours();
    return { getLocalBounds(), zav::lightTheme.load(), accents.accent0.getARGB(), accents.accent1.getARGB(), settings };
}

juce::String VornScreen::statusText (const EngineSettings& settings) const
{
    // Both gains are loaded before the text is built.
    const float dynamicDb = processor.engine.dynamicGainDb.load();
    const float autoGainDb = processor.engine.autoGainDb.load();
    return statusLine (settings, dynamicDb, autoGainDb);
}

juce::Rectangle<int> VornScreen::statusBounds (const juce::String& text) const
{
    // Between the title and the history; as wide as the tracked text, with a font height to
    // spare for glyphs that reach past their advance.
    const auto font = zav::makeFont (statusFontHeight, bold);
    const auto width = font.getStringWidthFloat (text) + statusTracking * (float) juce::jmax (0, text.length() - 1);
    const auto top = titleY + titleHeight;
    return juce::Rectangle<float> (textX - 2.0f, top, width + 2.0f + statusFontHeight, historyTop - top).getSmallestIntegerContainer();
}

template <typename Visit>
void VornScreen::forEachBar (Visit&& visit) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const float plotW = w - curveColumnWidth;
    const float midY = ((h - historyBottomMargin) + historyTop) * 0.5f;
    const float halfH = ((h - historyBottomMargin) - historyTop) * 0.5f;
    const float barW = plotW / (float) historySize;
    const auto barHalfHeight = [halfH] (float db) { return juce::jlimit (0.0f, 1.0f, (db - barFloorDb) / -barFloorDb) * halfH; };

    for (int j = 0; j < historyCount; ++j)
    {
        const int idx = (writeIndex - historyCount + historySize + j) % historySize;
        const float x = plotW - (float) (historyCount - j) * barW;
        const float a = barHalfHeight (inputHistory[idx]);
        const float b = barHalfHeight (outputHistory[idx]);
        Bar bar { {}, {}, limited (x / plotW, 0.0f, 1.0f) };

        if (a > smallestBar)
            bar.input = juce::Rectangle<float> (x, midY - a, barW + inputBarOverlap, 2.0f * a);

        if (b > smallestBar)
            bar.output = juce::Rectangle<float> (x, midY - outputBarHeight * b, barW * outputBarWidth, 2.0f * outputBarHeight * b);

        if (bar.input || bar.output)
            visit (bar);
    }
}

juce::Rectangle<float> VornScreen::barBounds() const
{
    juce::Rectangle<float> bounds;

    forEachBar ([&bounds] (const Bar& bar) {
        for (const auto& r : { bar.input, bar.output })
            if (r)
                bounds = bounds.getUnion (*r);
    });

    return bounds;
}

void VornScreen::paint (juce::Graphics& g)
{
    const auto settings = processor.readSettings();
    const auto status = statusText (settings);

    paintBackground (g);
    paintHistory (g);
    paintTexts (g, settings, status);
    paintCurvePanel (g, settings);

    // A paint may cover only part of the screen: only what it drew whole counts as shown.
    const auto clip = g.getClipBounds();

    if (clip.contains (getLocalBounds()))
        paintedLook = lookOf (settings);

    if (clip.contains (statusBounds (status).getUnion (statusBounds (paintedStatus))))
        paintedStatus = status;
}

void VornScreen::paintBackground (juce::Graphics& g)
{
    const auto& palette = zav::currentPalette();
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const juce::Rectangle<float> bounds (0.0f, 0.0f, w, h);
    const auto fill = palette[zav::screenBackground];

    // Dark theme: a vignette over the fill that darkens towards the corners.
    const auto paintFill = [bounds, fill, light = zav::lightTheme.load()] (juce::Graphics& b) {
        b.setColour (fill);
        b.fillRoundedRectangle (bounds, (float) cornerSize);

        if (! light)
        {
            b.setGradientFill ({ juce::Colour (0x00000000), bounds.getCentreX(), bounds.getCentreY(),
                                 juce::Colours::black.withAlpha (vignetteAlpha), 0.0f, 0.0f, true });
            b.fillRoundedRectangle (bounds, (float) cornerSize);
        }
    };

    if (zav::lightTheme.load() || g.isVectorDevice())
    {
        paintFill (g);
    }
    else
    {
        // The vignette's radial gradient would cost a square root per pixel on every meter tick:
        // inside the rim it comes from an image without alpha, which is cheap to place; the rim
        // (the rounded corners and the edges, where the fill only partly covers a pixel) is
        // painted directly. Two units of rim keep every image pixel inside the fill down to the
        // smallest window.
        const auto rim = 2;
        const auto whole = getLocalBounds();
        const juce::Rectangle<int> inside[] { whole.reduced (rim, cornerSize + rim), whole.reduced (cornerSize + rim, rim) };

        {
            juce::Graphics::ScopedSaveState state (g);
            juce::RectangleList<int> insideList;
            for (const auto& r : inside)
                insideList.add (r);

            if (g.reduceClipRegion (insideList))
                darkBackground.draw (g, bounds, { fill.getARGB(), 0, 0 }, paintFill);
        }

        juce::Graphics::ScopedSaveState state (g);
        for (const auto& r : inside)
            g.excludeClipRegion (r);

        if (! g.isClipEmpty())
            paintFill (g);
    }

    g.setColour (palette[zav::outline]);
    g.drawRoundedRectangle ({ 0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f) }, (float) cornerSize, 1.0f);
}

void VornScreen::paintHistory (juce::Graphics& g) const
{
    const auto& palette = zav::currentPalette();
    const auto accents = zav::accentColours();
    const bool light = zav::lightTheme.load();
    const auto h = (float) getHeight();
    const float plotW = (float) getWidth() - curveColumnWidth;
    const float midY = ((h - historyBottomMargin) + historyTop) * 0.5f;

    g.setColour (palette[zav::screenGrid]);
    for (int i = 1; i < gridDivisions; ++i)
        g.fillRect (juce::Rectangle<float> ((float) i * plotW / (float) gridDivisions, 0.0f, 1.0f, h));

    g.setColour (palette[zav::mainText].withAlpha (centreLineAlpha));
    g.fillRect (juce::Rectangle<float> (0.0f, midY, plotW, 1.0f));

    forEachBar ([&] (const Bar& bar) {
        if (bar.input)
        {
            g.setColour (light ? inputBarLight : inputBarDark);
            g.fillRect (*bar.input);
        }

        if (bar.output)
        {
            g.setColour (accents.accent0.interpolatedWith (accents.accent1, bar.position).withAlpha (outputBarAlpha));
            g.fillRect (*bar.output);
        }
    });
}

void VornScreen::paintTexts (juce::Graphics& g, const EngineSettings& settings, const juce::String& status) const
{
    const auto& palette = zav::currentPalette();
    const auto accents = zav::accentColours();
    const bool light = zav::lightTheme.load();
    const auto h = (float) getHeight();
    const float textWidth = juce::jmax ((float) getWidth() - textRightMargin, 0.0f);
    const juce::Rectangle<float> titleArea { textX, titleY, textWidth, titleHeight };
    const juce::Rectangle<float> statusArea { textX, statusY, textWidth, statusHeight };
    const juce::Rectangle<float> captionsArea { textX, h - captionBottom, 124.0f, captionHeight };

    // Laying out text costs more than drawing it clipped away: a repaint of the bars alone skips
    // it. Each text's glyphs stay inside its area.
    const auto visible = [&g] (juce::Rectangle<float> area) { return g.clipRegionIntersects (area.getSmallestIntegerContainer()); };

    if (visible (titleArea))
    {
        g.setColour (palette[zav::mainText]);
        drawChainTitle (g, chainTitle (settings), titleArea, zav::makeFont (titleFontHeight, bold));
    }

    if (visible (statusArea))
    {
        g.setColour (light ? accents.accent0.interpolatedWith (juce::Colours::black, accent0Darkening) : accents.accent0);
        zav::drawTrackedText (g, status, statusArea, zav::makeFont (statusFontHeight, bold), statusTracking, juce::Justification::centredLeft);
    }

    if (visible (captionsArea))
    {
        const auto captionFont = zav::makeFont (captionFontHeight, bold);
        g.setColour (palette[zav::secondaryText]);
        zav::drawTrackedText (g, "IN", { textX, h - captionBottom, 60.0f, captionHeight }, captionFont, captionTracking,
                              juce::Justification::centredLeft);
        g.setColour (light ? accents.accent1.interpolatedWith (juce::Colours::black, accent1Darkening) : accents.accent1);
        zav::drawTrackedText (g, "DRIVEN", { 40.0f, h - captionBottom, 100.0f, captionHeight }, captionFont, captionTracking,
                              juce::Justification::centredLeft);
    }
}

void VornScreen::paintCurvePanel (juce::Graphics& g, const EngineSettings& settings) const
{
    const auto& palette = zav::currentPalette();
    const auto accents = zav::accentColours();
    const bool light = zav::lightTheme.load();
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const float px = w - panelRightInset;
    const juce::Rectangle<float> panel (px, panelY, panelWidth, juce::jmax (h - 2.0f * panelY, 0.0f));

    // The curves cost 162 waveshaper calls and four strokes: a repaint of the bars alone skips them.
    if (! g.clipRegionIntersects (panel.expanded (1.0f).getSmallestIntegerContainer())) // with its outline
        return;

    g.setColour ((light ? panelLight : panelDark).withAlpha (panelAlpha));
    g.fillRoundedRectangle (panel, panelCornerSize);
    g.setColour (palette[zav::outline]);
    g.drawRoundedRectangle (panel, panelCornerSize, 1.0f);

    const juce::Rectangle<float> plot (px + plotInset, plotY, plotWidth, juce::jmax (h - plotBottomMargin, 0.0f));
    g.setColour (palette[zav::mainText].withAlpha (axisAlpha));
    g.fillRect (juce::Rectangle<float> (plot.getX(), plot.getY() + plot.getHeight() * 0.5f, plot.getWidth(), 1.0f));
    g.fillRect (juce::Rectangle<float> (plot.getX() + plot.getWidth() * 0.5f, plot.getY(), 1.0f, plot.getHeight()));

    // Stage A last, on top.
    drawTransferCurve (g, plot, settings.b, accents.accent1);
    drawTransferCurve (g, plot, settings.a, accents.accent0);

    const auto accent0Text = light ? accents.accent0.interpolatedWith (juce::Colours::black, accent0Darkening) : accents.accent0;
    const auto accent1Text = light ? accents.accent1.interpolatedWith (juce::Colours::black, accent1Darkening) : accents.accent1;
    const auto stageFont = zav::makeFont (stageCaptionFontHeight, bold);
    g.setColour (settings.a.on ? accent0Text : palette[zav::secondaryText]);
    zav::drawTrackedText (g, "A", { px + 10.0f, stageCaptionY, 20.0f, captionHeight }, stageFont, stageCaptionTracking,
                          juce::Justification::centredLeft);
    g.setColour (settings.b.on ? accent1Text : palette[zav::secondaryText]);
    zav::drawTrackedText (g, "B", { px + 26.0f, stageCaptionY, 20.0f, captionHeight }, stageFont, stageCaptionTracking,
                          juce::Justification::centredLeft);
    g.setColour (palette[zav::secondaryText]);
    zav::drawTrackedText (g, "CURVE", { px + panelWidth - 70.0f, stageCaptionY, 60.0f, captionHeight },
                          zav::makeFont (captionFontHeight, bold), captionTracking, juce::Justification::centredRight);
}

void VornScreen::drawTransferCurve (juce::Graphics& g, juce::Rectangle<float> plot, const StageSettings& s, juce::Colour colour) const
{
    if (! s.on)
        return;

    // The static shaper only: no filters, gate, hold or tone. Out-of-range settings are
    // limited so the curve always matches the name in the title and stays finite.
    const int type = stagearithmetic::clampedType (s.type);
    const float drive = limited (s.drive, 0.0f, 1.0f);
    const float shape = limited (s.shape, 0.0f, 1.0f);
    const float mix = limited (s.mix, 0.0f, 1.0f);
    const float gain = stagearithmetic::driveGain (drive);
    const float crushSteps = stagearithmetic::crushSteps (drive);

    juce::Path curve;

    for (int i = 0; i < curvePoints; ++i)
    {
        const float x = (float) i * 2.0f / (float) (curvePoints - 1) - 1.0f;
        float y = DistortionEngine::waveshape (type, x, gain, shape);

        if (type == (int) DistortionType::crush)
            y = std::round (crushSteps * y) / crushSteps;

        const float v = limited ((y - x) * mix + x, -outputLimit, outputLimit);
        const juce::Point<float> point (plot.getX() + plot.getWidth() * 0.5f + plot.getWidth() * x * 0.5f,
                                        plot.getY() + plot.getHeight() * 0.5f - plot.getHeight() * v * outputScale);

        if (i == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }

    const juce::PathStrokeType glow (glowThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const juce::PathStrokeType line (lineThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (colour.withAlpha (glowAlpha));
    g.strokePath (curve, glow);
    g.setColour (colour);
    g.strokePath (curve, line);
}
