#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zav
{
    /** The rounded body the kit's small controls share: control fill and a 1-unit outline,
        in accent0 while the mouse is over the component when `hoverOutline` is set.
        Returns the body's rectangle, the local bounds reduced by 0.5 on every side.
        The header's controls keep the default corner; the segmented selector's is rounder. */
    juce::Rectangle<float> drawControlBody (juce::Graphics& g, const juce::Component& component, bool hoverOutline,
                                            float cornerSize = 9.0f);
} // namespace zav
