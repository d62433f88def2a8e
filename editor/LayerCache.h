#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** A static layer of a component's painting kept as an image at the device's resolution.

    Large gradients cost a square root or more per pixel on every repaint; a layer that depends
    only on its size and a few values (the caller's key) is rendered once and then placed pixel
    for pixel. */
class LayerCache
{
public:
    /** What else the layer depends on, e.g. the theme and colours it was painted with. */
    using Key = std::array<juce::uint32, 3>;

    /** Draws the layer into area, first painting it afresh with paintLayer (in coordinates
        relative to area) when the size in device pixels or the key changed. A vector device
        gets paintLayer's drawing directly. */
    void draw (juce::Graphics& g, juce::Rectangle<float> area, Key key,
               const std::function<void (juce::Graphics&)>& paintLayer);

private:
    juce::Image image;
    Key imageKey {};
};
