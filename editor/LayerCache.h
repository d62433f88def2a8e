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

    /** An opaque cache keeps its image without alpha, which is cheaper to place: for a layer
        whose drawing covers every pixel the caller lets it draw (the caller clips away what the
        layer leaves uncovered, such as rounded corners). */
    enum class Alpha
    {
        kept,
        opaque
    };

    explicit LayerCache (Alpha alpha = Alpha::kept);

    /** Draws the layer into area, first painting it afresh with paintLayer (in coordinates
        relative to area) when the device's scale, the area's size or the key changed. A vector
        device gets paintLayer's drawing directly. */
    void draw (juce::Graphics& g, juce::Rectangle<float> area, Key key,
               const std::function<void (juce::Graphics&)>& paintLayer);

private:
    /** Where a part of the image that starts some pixels in is placed, in the area's units. */
    struct Offset
    {
        int pixels;
        float units;
    };

    static Offset partOffset (float origin, int pixels, float scale);

    const Alpha alpha;
    juce::Image image;
    float imageScale = 0.0f;
    juce::Rectangle<float> imageArea;
    Key imageKey {};
};
