// VornContent's painting: background, glows, cards, captions, routing diagram and footer.

#include "VornContent.h"

#include "processor/StageArithmetic.h"
#include "ui-kit/Palette.h"
#include "ui-kit/SharedGfx.h"

#include <vector>

namespace
{
    using Rect = juce::Rectangle<float>;

    constexpr float cardRadius = 14.0f;
    // Each side lies 11 outside screenBounds in VornContent.cpp (32 - 11 = 21, 1036 + 22 = 1058),
    // which gives the screen an even border; move both together.
    const Rect screenCard { 21.0f, 109.0f, 1058.0f, 160.0f };
    const Rect stageACard { 21.0f, 281.0f, 430.0f, 250.0f };
    const Rect stageBCard { 649.0f, 281.0f, 430.0f, 250.0f };
    const Rect routingCard { 461.0f, 281.0f, 178.0f, 250.0f };
    const Rect postCard { 21.0f, 543.0f, 1058.0f, 108.0f };

    constexpr auto left = juce::Justification::left | juce::Justification::verticallyCentred;
    constexpr auto right = juce::Justification::right | juce::Justification::verticallyCentred;
    constexpr auto centred = juce::Justification::centred;

    struct Caption
    {
        const char* text;
        Rect area;
        int justification;
    };

    constexpr float postCaptionHeight = 9.0f, postCaptionTracking = 3.0f;
    // The captions stand 352 apart, two bottomRowStep of 176, so each heads a pair of knobs, 22
    // left of the first: 62 - 22 = 40, 414 - 22 = 392, 766 - 22 = 744.
    const Caption postCaptions[] { { "PRE", { 40.0f, 551.0f, 100.0f, 12.0f }, left },
                                   { "POST FILTER", { 392.0f, 551.0f, 160.0f, 12.0f }, left },
                                   { "OUTPUT", { 744.0f, 551.0f, 160.0f, 12.0f }, left } };
    // Each separator is midway between two pairs of knobs: the second knob ends at 334 and the
    // third starts at 414, which gives 374.
    const Rect postSeparators[] { { 374.0f, 556.0f, 1.0f, 80.0f }, { 726.0f, 556.0f, 1.0f, 80.0f } };

    const Caption routingCaption { "ROUTING", { 471.0f, 297.0f, 158.0f, 14.0f }, centred };
    const Caption inCaption { "IN", { 471.0f, 428.0f, 40.0f, 12.0f }, left };
    const Caption outCaption { "OUT", { 590.0f, 428.0f, 40.0f, 12.0f }, right };

    struct RoutingDiagram
    {
        std::vector<Rect> lines;
        juce::Point<float> blockA, blockB;
    };

    // Serial: one line through both blocks. Parallel: in and out stubs meeting a 100 x 42 frame
    // whose upper branch carries A and lower branch B.
    const RoutingDiagram serialDiagram { { { 482.0f, 401.0f, 136.0f, 1.5f } }, { 500.0f, 389.0f }, { 566.0f, 389.0f } };
    // The blocks sit centred on the frame's branches: A's top 368 plus half its height, 12, is the
    // upper branch at 380, and 410 + 12 is the lower one at 422. Changing the block size means
    // moving these corners too.
    const RoutingDiagram parallelDiagram {
        {
            { 482.0f, 401.0f, 18.0f, 1.5f }, // in stub
            { 600.0f, 401.0f, 18.0f, 1.5f }, // out stub
            { 500.0f, 380.0f, 1.5f, 42.0f }, // frame: left, right, top, bottom
            { 599.0f, 380.0f, 1.5f, 42.0f },
            { 500.0f, 380.0f, 100.0f, 1.5f },
            { 500.0f, 422.0f, 100.0f, 1.5f },
        },
        { 533.0f, 368.0f },
        { 533.0f, 410.0f },
    };
    constexpr float blockWidth = 34.0f, blockHeight = 24.0f, blockCorner = 6.0f, blockOutline = 1.6f;
    constexpr float blockFillAlpha = 0.18f;

    // 664 + 36 = 700, so the footer ends at the content's lower edge.
    constexpr float footerLineY = 664.0f, footerHeight = 36.0f, footerMargin = 26.0f;
    constexpr float footerFontHeight = 10.5f, footerTracking = 3.5f;

    void drawCaption (juce::Graphics& g, const Caption& c, const juce::Font& font, float tracking)
    {
        zav::drawTrackedText (g, c.text, c.area, font, tracking, c.justification);
    }

    void drawRoutingBlock (juce::Graphics& g, float x, float y, const juce::String& letter, juce::Colour colour)
    {
        const Rect b { x, y, blockWidth, blockHeight };
        g.setColour (colour.withAlpha (blockFillAlpha));
        g.fillRoundedRectangle (b, blockCorner);
        g.setColour (colour);
        g.drawRoundedRectangle (b, blockCorner, blockOutline);
        g.setFont (zav::makeFont (11.0f, 2));
        g.drawText (letter, b, centred, true);
    }
} // namespace

// Indexed by type, so the order must match shapeLabels: entry 2 explains HARDNESS, entry 3 GATE
// and entry 6 RATE. The array has a fixed size, so a missing entry would still compile and leave a
// null pointer at the end.
const std::array<const char*, numDistortionTypes> VornContent::typeDescriptions {
    "WARM EVEN HARMONICS, LIKE A TUBE PREAMP",
    "SOFT, ROUND SATURATION WITH TAPE WARMTH",
    "TIGHT, FORWARD GRIT. HARDNESS = HARDER CLIP",
    "THICK, AGGRESSIVE FUZZ. GATE CLEANS THE TAIL",
    "OCTAVE-UP BUZZ AND EDGE",
    "WAVEFOLDING: METALLIC, ROBOTIC TONES",
    "BIT + SAMPLE-RATE REDUCTION. RATE = LO-FI",
    "NARROW CLIPPED BAND, LIKE A RADIO OR PHONE",
};

void VornContent::paint (juce::Graphics& g)
{
    const auto& accents = zav::accentColours();
    const bool light = zav::lightTheme.load();

    // The screen paints its whole area opaque but for its rounded corners, so nothing under it
    // needs painting: that keeps the 30 Hz meter repaints cheap.
    const auto screenArea = screen.getBounds();
    // Together the two exclusions cut out a cross, the screen less its four corner squares.
    // Excluding the full bounds would leave the background behind the rounded corners unpainted.
    g.excludeClipRegion (screenArea.reduced (VornScreen::cornerSize, 0));
    g.excludeClipRegion (screenArea.reduced (0, VornScreen::cornerSize));

    if (g.isClipEmpty())
        return;

    // What depends only on the theme and the accents (background, glows, cards, captions and
    // footer) is kept as an image: its two radial gradients and five large gradient cards cost
    // far more than the rest. The stage descriptions and the routing diagram are drawn over it.
    const LayerCache::Key key { light ? 1u : 0u, accents.accent0.getARGB(), accents.accent1.getARGB() };
    // paintStaticLayer should read only what the key or the content's size tells apart; a change
    // in anything else could leave an old image in use.
    background.draw (g, getLocalBounds().toFloat(), key, [this] (juce::Graphics& layer) { paintStaticLayer (layer); });

    drawStageDescription (g, stageACard, lastOnA, juce::jmax (lastTypeA, 0));
    drawStageDescription (g, stageBCard, lastOnB, juce::jmax (lastTypeB, 0));

    // Index 1 is PARALLEL, the second name given to routingSelector. The value is read afresh
    // here, while the repaint that shows a change comes from refresh().
    const bool parallel = juce::roundToInt (processor.apvts.getRawParameterValue (ParameterIDs::routing)->load()) == 1;
    const auto& diagram = parallel ? parallelDiagram : serialDiagram;
    g.setColour (zav::currentPalette()[zav::secondaryText]);

    // Lines go first, so that the blocks' outlines and letters lie over them; the translucent fill
    // lets the line show through.
    for (const auto& line : diagram.lines)
        g.fillRect (line);

    drawRoutingBlock (g, diagram.blockA.x, diagram.blockA.y, "A", accents.accent0);
    drawRoutingBlock (g, diagram.blockB.x, diagram.blockB.y, "B", accents.accent1);
}

void VornContent::paintStaticLayer (juce::Graphics& g)
{
    const auto& palette = zav::currentPalette();
    const auto& accents = zav::accentColours();
    const bool light = zav::lightTheme.load();
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (palette[zav::windowBackground]);
    g.fillRect (0.0f, 0.0f, w, h);

    // The uint8 cast selects withAlpha's 0 to 255 form; 0.13 gives 33 in the dark theme and 0.16
    // gives 41 in the light one.
    const auto glowA = accents.accent0.withAlpha ((juce::uint8) juce::roundToInt ((light ? 0.16 : 0.13) * 255.0));
    // A radial gradient takes only its radius from the second point: at 1100 wide the centre is
    // (132, 0) and the radius about 710. Ending in the same accent at alpha 0 fades the glow
    // without tinting it towards another colour.
    g.setGradientFill ({ glowA, 0.12f * w, 0.0f, accents.accent0.withAlpha ((juce::uint8) 0), 0.12f * w + 700.0f, 120.0f, true });
    g.fillRect (0.0f, 0.0f, w, h);

    const auto glowB = accents.accent1.withAlpha ((juce::uint8) juce::roundToInt (0.16 * 255.0));
    g.setGradientFill ({ glowB, 0.92f * w, h, accents.accent1.withAlpha ((juce::uint8) 0), 0.92f * w + 800.0f, h - 120.0f, true });
    g.fillRect (0.0f, 0.0f, w, h);

    for (const auto& card : { screenCard, stageACard, stageBCard, routingCard, postCard })
        zav::drawPanel (g, card, cardRadius);

    g.setColour (palette[zav::secondaryText]);
    drawCaption (g, routingCaption, zav::makeFont (10.0f, 2), 3.0f);

    const auto smallCaptionFont = zav::makeFont (8.0f, 2);
    drawCaption (g, inCaption, smallCaptionFont, 1.5f);
    drawCaption (g, outCaption, smallCaptionFont, 1.5f);

    const auto postFont = zav::makeFont (postCaptionHeight, 2);

    for (const auto& caption : postCaptions)
        drawCaption (g, caption, postFont, postCaptionTracking);

    g.setColour (palette[zav::outline]);

    for (const auto& separator : postSeparators)
        g.fillRect (separator);

    g.fillRect (0.0f, footerLineY, w, 1.0f);

    g.setColour (palette[zav::secondaryText]);
    // Both footer texts share this area and are kept apart by justification alone, so together
    // they must be short enough not to meet.
    const Rect footer { footerMargin, footerLineY, juce::jmax (w - 2.0f * footerMargin, 0.0f), footerHeight };
    zav::drawTrackedText (g, JucePlugin_Name "   v" JucePlugin_VersionString, footer,
                          zav::makeFont (footerFontHeight, 0), footerTracking, left);
    zav::drawTrackedText (g, "BURN IT BEAUTIFUL.", footer, zav::makeFont (footerFontHeight, 0), footerTracking, right);
}

void VornContent::drawStageDescription (juce::Graphics& g, juce::Rectangle<float> card, bool on, int type)
{
    // Laying out the text costs more than a meter repaint's sliver at the screen's edge: skip it
    // where the card is clipped away. The text stays inside its card.
    if (! g.clipRegionIntersects (card.getSmallestIntegerContainer()))
        return;

    const auto colour = zav::currentPalette()[zav::secondaryText];
    // withAlpha replaces the alpha, so a stage that is off gets its text at 128 of 255, about
    // half.
    g.setColour (on ? colour : colour.withAlpha ((juce::uint8) 0x80));

    const auto text = typeDescriptions[(size_t) stagearithmetic::clampedType (type)];
    // For stage A this is x 39, y 505, 394 wide and 12 high, below the DRIVE knob, which ends at
    // 474.
    zav::drawTrackedText (g, text, { card.getX() + 18.0f, card.getBottom() - 26.0f, card.getWidth() - 36.0f, 12.0f },
                          zav::makeFont (8.5f, 2), 1.8f, centred);
}
