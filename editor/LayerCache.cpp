#include "LayerCache.h"

#include <cmath>

LayerCache::LayerCache (Alpha a)
    : alpha (a)
{
}

void LayerCache::draw (juce::Graphics& g, juce::Rectangle<float> area, Key key,
                       const std::function<void (juce::Graphics&)>& paintLayer)
{
    // A vector device (a printer, a recording) gets the drawing itself.
    if (g.isVectorDevice())
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::translation (area.getPosition()));
        paintLayer (g);
        return;
    }

    // Rendered at exactly the device's scale, so that the image's pixels are the device's.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (image.isNull() || imageScale != scale || imageArea.getWidth() != area.getWidth()
        || imageArea.getHeight() != area.getHeight() || imageKey != key)
    {
        const auto pixelWidth = juce::jmax (1, (int) std::ceil (area.getWidth() * scale));
        const auto pixelHeight = juce::jmax (1, (int) std::ceil (area.getHeight() * scale));
        image = juce::Image (alpha == Alpha::opaque ? juce::Image::RGB : juce::Image::ARGB, pixelWidth, pixelHeight, true);
        imageScale = scale;
        imageArea = area;
        imageKey = key;

        juce::Graphics layer (image);
        layer.addTransform (juce::AffineTransform::scale (scale));
        paintLayer (layer);
    }

    // Device pixel for image pixel: JUCE places an image whose transform is a whole-pixel
    // translation by copying, and low resampling quality lets it round a fraction of a pixel.
    // An image is drawn with the context's opacity: set it, not whatever colour came before.
    juce::Graphics::ScopedSaveState state (g);
    g.setColour (juce::Colours::black);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated (area.getPosition()));
}
