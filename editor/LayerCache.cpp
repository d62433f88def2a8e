/*
 * Keeps a painted layer as an image between draws. On a raster device paintLayer runs only when
 * the pixel size or the key differs from the stored one; otherwise the stored image is simply
 * placed.
 */
#include "LayerCache.h"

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

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // At least one pixel each way, as an area that rounds to 0 gives no usable image.
    const auto pixelWidth = juce::jmax (1, juce::roundToInt (area.getWidth() * scale));
    const auto pixelHeight = juce::jmax (1, juce::roundToInt (area.getHeight() * scale));

    if (image.getWidth() != pixelWidth || image.getHeight() != pixelHeight || imageKey != key)
    {
        image = juce::Image (juce::Image::ARGB, pixelWidth, pixelHeight, true);
        imageKey = key;

        juce::Graphics layer (image);
        // Scales by the rounded size, so the drawing fills the image exactly: 100.4 units at scale
        // 1.5 make 151 pixels, and the factor is 151 / 100.4.
        layer.addTransform (juce::AffineTransform::scale ((float) pixelWidth / area.getWidth(),
                                                          (float) pixelHeight / area.getHeight()));
        paintLayer (layer);
    }

    // The image has the device's resolution, so nearest-neighbour placement is exact enough.
    juce::Graphics::ScopedSaveState state (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (image, area);
}
