/*
 * Sets the product accents, builds the content inside the scaled shell, passes timer ticks and
 * theme changes on to it, and takes it down again in a fixed order.
 */
#include "VornEditor.h"

#include "ui-kit/Palette.h"

namespace
{
    const juce::Colour productAccent0 { 0xffff3d2e };
    const juce::Colour productAccent1 { 0xffffc23a };
} // namespace

VornEditor::VornEditor (VornProcessor& owner)
    : zav::ScaledEditor (owner)
{
    // The accents are in place before anything exists that could paint with the kit's own.
    auto& accents = zav::accentColours();
    accents.accent0 = productAccent0;
    accents.accent1 = productAccent1;
    lookAndFeel.applyColours();

    content = std::make_unique<VornContent> (owner, [this] { onThemeChanged(); });
    setContent (content.get());
}

VornEditor::~VornEditor()
{
    // First, because tick() uses content without a null check.
    stopTimer();

    if (sizeDirty)
        saveWindowSize();

    // The content leaves the component tree and the shell's pointer is cleared before
    // content.reset() deletes it.
    if (contentComponent != nullptr)
    {
        removeChildComponent (contentComponent);
        contentComponent = nullptr;
    }

    content.reset();
}

void VornEditor::tick()
{
    content->refresh();
}

void VornEditor::onThemeChanged()
{
    // Colours come first, so components told of the change read the new ones.
    lookAndFeel.applyColours();
    sendLookAndFeelChange();
    repaint();

    if (contentComponent != nullptr)
        repaintTree (*contentComponent);
}

juce::AudioProcessorEditor* VornProcessor::createEditor()
{
    return new VornEditor (*this);
}
