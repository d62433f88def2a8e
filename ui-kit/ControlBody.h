#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zav
{
    /** The rounded body the header's small controls share: control fill and a 1-unit outline,
        in accent0 while the mouse is over the component when `hoverOutline` is set.
        Returns the body's rectangle, the local bounds reduced by 0.5 on every side. */
    juce::Rectangle<float> drawControlBody (juce::Graphics& g, const juce::Component& component, bool hoverOutline);
} // namespace zav
