#include "PresetBox.h"

#include "ControlBody.h"
#include "Palette.h"
#include "SharedGfx.h"

namespace zav
{
    namespace
    {
        constexpr float textInset = 12.0f;  // "PRESET" and the arrow, from the body's sides
        constexpr float nameX = 66.5f;      // the name starts after "PRESET"
        constexpr float arrowSpace = 16.0f; // kept free for the arrow at the right end
        constexpr const char* caption = "PRESET";

        // The drop-down arrow, a small down-pointing triangle against the text area's right end.
        // Poppins has no glyph for U+25BE and JUCE 7 substitutes no other face for a missing
        // glyph, so the triangle is drawn as a path in its place.
        constexpr float arrowWidth = 6.0f;
        constexpr float arrowHeight = 4.0f;
        constexpr float arrowRightInset = 1.0f; // the glyph's right side bearing

        void drawArrow (juce::Graphics& g, juce::Rectangle<float> area)
        {
            const auto right = area.getRight() - arrowRightInset;
            const auto top = area.getCentreY() - arrowHeight * 0.5f;
            juce::Path arrow;
            arrow.addTriangle (right - arrowWidth, top, right, top, right - arrowWidth * 0.5f, top + arrowHeight);
            g.fillPath (arrow);
        }
    } // namespace

    PresetBox::PresetBox()
    {
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    PresetBox::~PresetBox() = default;

    void PresetBox::mouseEnter (const juce::MouseEvent&)
    {
        repaint();
    }

    void PresetBox::mouseExit (const juce::MouseEvent&)
    {
        repaint();
    }

    void PresetBox::mouseUp (const juce::MouseEvent&)
    {
        if (onClick)
            onClick();
    }

    void PresetBox::setName (const juce::String& newName)
    {
        if (newName == presetName)
            return;

        presetName = newName;
        repaint();
    }

    void PresetBox::paint (juce::Graphics& g)
    {
        const auto& palette = currentPalette();
        const auto body = drawControlBody (g, *this, true);
        const auto text = body.reduced (textInset, 0.0f);
        const auto nameWidth = juce::jmax (juce::jmax (text.getRight() - nameX, 0.0f) - arrowSpace, 0.0f);
        const juce::Rectangle<float> nameArea (nameX, text.getY(), nameWidth, text.getHeight());

        g.setFont (makeFont (12.0f, 0));

        g.setColour (palette[secondaryText]);
        g.drawText (caption, text, juce::Justification::centredLeft, true);

        g.setColour (palette[mainText]);
        g.drawText (presetName, nameArea, juce::Justification::centredLeft, true);

        g.setColour (palette[secondaryText]);
        drawArrow (g, text);
    }
} // namespace zav
