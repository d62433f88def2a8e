#pragma once

#include "LayerCache.h"
#include "processor/VornProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The display strip below the header: a scrolling level history (input grey, output in the
    accents), the active chain and its options, and both stages' transfer curves.

    Filled one entry per editor tick through pushLevels; everything else is read from the
    processor when it paints. After each tick the owner calls repaintChanges, which repaints
    only the part of the picture that changed. Takes no mouse clicks. */
class VornScreen : public juce::Component
{
public:
    explicit VornScreen (VornProcessor& processor);
    ~VornScreen() override;

    /** Appends one tick's levels in dB, overwriting the oldest once the history is full.
        A NaN level is stored as -100 dB. Does not repaint. */
    void pushLevels (float inputDb, float outputDb);

    /** Repaints what would now be drawn differently: the bars that the pushes since the last
        call moved, appeared or left; the status line when its text changed; the whole screen
        when the settings it shows, the theme, the accents or its size changed. Nothing when the
        picture would be the same. */
    void repaintChanges();

    void paint (juce::Graphics& g) override;

    static constexpr int historySize = 300;

    /** The rounded corners: the only part of the screen's area it does not paint opaque. */
    static constexpr int cornerSize = 12;

private:
    /** One history entry as drawn; a bar that is too small to draw is not set. */
    struct Bar
    {
        std::optional<juce::Rectangle<float>> input, output;
        float position; // 0 at the history's left end, 1 at its right
    };

    /** Everything the picture shows apart from the bars and the status line. */
    struct Look
    {
        juce::Rectangle<int> bounds;
        bool light;
        juce::uint32 accent0, accent1;
        EngineSettings settings; // the stages' on-states, types, drives, shapes and mixes and the routing are drawn

        bool operator== (const Look& other) const;
        bool operator!= (const Look& other) const { return ! operator== (other); }
    };

    Look lookOf (const EngineSettings& settings) const;
    juce::String statusText (const EngineSettings& settings) const;
    juce::Rectangle<int> statusBounds (const juce::String& text) const;

    template <typename Visit>
    void forEachBar (Visit&& visit) const;
    juce::Rectangle<float> barBounds() const;

    void paintBackground (juce::Graphics& g);
    void paintHistory (juce::Graphics& g) const;
    void paintTexts (juce::Graphics& g, const EngineSettings& settings, const juce::String& status) const;
    void paintCurvePanel (juce::Graphics& g, const EngineSettings& settings) const;
    void drawTransferCurve (juce::Graphics& g, juce::Rectangle<float> plot, const StageSettings& s, juce::Colour colour) const;

    VornProcessor& processor;
    float inputHistory[historySize];
    float outputHistory[historySize];
    int writeIndex = 0;
    int historyCount = 0;
    LayerCache darkBackground { LayerCache::Alpha::opaque };

    // What the last paints put on screen, and the bars the pushes since then changed.
    std::optional<Look> paintedLook;
    juce::String paintedStatus;
    juce::Rectangle<float> changedBars;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornScreen)
};
