#include "LayerCache.h"

#include <cmath>
#include <limits>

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

    // JUCE builds an edge table as large as the image it places, however little of it the clip
    // shows, which costs more than the copy on a small repaint: place only the part under the clip.
    const auto needed = ((g.getClipBounds().toFloat() - area.getPosition()) * scale).getSmallestIntegerContainer().expanded (1);
    const auto part = needed.getIntersection (image.getBounds());

    if (part.isEmpty())
        return;

    const auto x = partOffset (area.getX(), part.getX(), scale);
    const auto y = partOffset (area.getY(), part.getY(), scale);
    const auto placed = part.withLeft (x.pixels).withTop (y.pixels);
    g.drawImageTransformed (placed == image.getBounds() ? image : image.getClippedImage (placed),
                            juce::AffineTransform (1.0f / scale, 0.0f, x.units, 0.0f, 1.0f / scale, y.units));
}

LayerCache::Offset LayerCache::partOffset (float origin, int pixels, float scale)
{
    // The context places a position u at scale * u plus its own offset, rounded to a pixel. The
    // part must land whole pixels from where the whole image lands, but a position computed as
    // origin + pixels / scale may miss by a rounding step: take one that the scale takes exactly
    // there, moving the part's edge outwards when there is none. (Only the addition of the
    // context's offset may still round: an offset within about 1/2000 of a pixel of a half.)
    const auto whole = scale * origin;

    for (auto n = pixels; n > 0; --n)
    {
        const auto target = whole + (float) n;

        if (target - whole != (float) n)
            continue;

        // The quotient and the two floats either side of it.
        constexpr auto up = std::numeric_limits<float>::max();
        auto u = std::nextafter (std::nextafter (target / scale, -up), -up);

        for (int step = 0; step < 5; ++step, u = std::nextafter (u, up))
            if (scale * u == target)
                return { n, u };
    }

    return { 0, origin };
}
