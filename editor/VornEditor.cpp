#include "VornEditor.h"

#include "ui-kit/Palette.h"

namespace
{
    const juce::Colour productAccent0 { 0xffff3d2e };
    const juce::Colour productAccent1 { 0xffffc23a };

    /** Every editor open in the process. Message thread only. */
    juce::Array<VornEditor*>& openEditors()
    {
        static juce::Array<VornEditor*> editors;
        return editors;
    }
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

    // The shell has read the theme file, which another process may have changed: the editors
    // already open follow the theme this one shows.
    showsLightTheme = zav::lightTheme.load();

    for (auto* other : openEditors())
        if (other->showsLightTheme != showsLightTheme)
            other->applyTheme();

    openEditors().add (this);
}

VornEditor::~VornEditor()
{
    openEditors().removeFirstMatchingValue (this);
    stopTimer();

    if (sizeDirty)
        saveWindowSize();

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
    for (auto* editor : openEditors())
        editor->applyTheme();
}

void VornEditor::applyTheme()
{
    showsLightTheme = zav::lightTheme.load();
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
