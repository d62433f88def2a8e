#pragma once

#include "LayerCache.h"
#include "processor/VornProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The display strip below the header: a scrolling level history (input grey, output in the
    accents), the active chain and its options, and both stages' transfer curves.

    Filled one entry per editor tick through pushLevels; everything else is read from the
    processor when it paints. Takes no mouse clicks. */
class VornScreen : public juce::Component
{
public:
    explicit VornScreen (VornProcessor& processor);
    ~VornScreen() override;

    /** Appends one tick's levels in dB, overwriting the oldest once the history is full.
        A NaN level is stored as -100 dB. Does not repaint. */
    void pushLevels (float inputDb, float outputDb);

    void paint (juce::Graphics& g) override;

    static constexpr int historySize = 300;

private:
    void drawTransferCurve (juce::Graphics& g, juce::Rectangle<float> plot, const StageSettings& s, juce::Colour colour) const;

    VornProcessor& processor;
    float inputHistory[historySize];
    float outputHistory[historySize];
    int writeIndex = 0;
    int historyCount = 0;
    LayerCache vignette;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornScreen)
};
