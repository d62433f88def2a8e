#pragma once

// Painting as a window does it, for pixel comparisons: a tree painted whole once and then only
// where it asked to be repainted, and the same tree painted directly with every cache bypassed.

#include <juce_gui_basics/juce_gui_basics.h>

namespace windowtest
{
    /** JUCE's software renderer that calls itself a vector device, so that every layer cache
        hands it the drawing itself: what painting everything directly gives. */
    class DirectContext : public juce::LowLevelGraphicsContext
    {
    public:
        explicit DirectContext (const juce::Image& image)
            : renderer (image)
        {
        }

        bool isVectorDevice() const override { return true; }
        void setOrigin (juce::Point<int> o) override { renderer.setOrigin (o); }
        void addTransform (const juce::AffineTransform& t) override { renderer.addTransform (t); }
        float getPhysicalPixelScaleFactor() override { return renderer.getPhysicalPixelScaleFactor(); }
        bool clipToRectangle (const juce::Rectangle<int>& r) override { return renderer.clipToRectangle (r); }
        bool clipToRectangleList (const juce::RectangleList<int>& r) override { return renderer.clipToRectangleList (r); }
        void excludeClipRectangle (const juce::Rectangle<int>& r) override { renderer.excludeClipRectangle (r); }
        void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override { renderer.clipToPath (p, t); }
        void clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) override { renderer.clipToImageAlpha (i, t); }
        bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return renderer.clipRegionIntersects (r); }
        juce::Rectangle<int> getClipBounds() const override { return renderer.getClipBounds(); }
        bool isClipEmpty() const override { return renderer.isClipEmpty(); }
        void saveState() override { renderer.saveState(); }
        void restoreState() override { renderer.restoreState(); }
        void beginTransparencyLayer (float opacity) override { renderer.beginTransparencyLayer (opacity); }
        void endTransparencyLayer() override { renderer.endTransparencyLayer(); }
        void setFill (const juce::FillType& f) override { renderer.setFill (f); }
        void setOpacity (float o) override { renderer.setOpacity (o); }
        void setInterpolationQuality (juce::Graphics::ResamplingQuality q) override { renderer.setInterpolationQuality (q); }
        void fillRect (const juce::Rectangle<int>& r, bool replace) override { renderer.fillRect (r, replace); }
        void fillRect (const juce::Rectangle<float>& r) override { renderer.fillRect (r); }
        void fillRectList (const juce::RectangleList<float>& r) override { renderer.fillRectList (r); }
        void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { renderer.fillPath (p, t); }
        void drawImage (const juce::Image& i, const juce::AffineTransform& t) override { renderer.drawImage (i, t); }
        void drawLine (const juce::Line<float>& l) override { renderer.drawLine (l); }
        void setFont (const juce::Font& f) override { renderer.setFont (f); }
        const juce::Font& getFont() override { return renderer.getFont(); }
        void drawGlyph (int glyph, const juce::AffineTransform& t) override { renderer.drawGlyph (glyph, t); }

    private:
        juce::LowLevelGraphicsSoftwareRenderer renderer;
    };

    inline juce::Image blankImage (juce::Component& component, float scale)
    {
        return { juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                 juce::roundToInt ((float) component.getHeight() * scale), true };
    }

    /** component and its children painted in one go with no cache in between. */
    inline juce::Image paintDirectly (juce::Component& component, float scale)
    {
        auto image = blankImage (component, scale);
        DirectContext context (image);
        juce::Graphics g (context);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, false);
        return image;
    }

    /** A top-level component on screen at a scale: painted whole when opened, then, like a
        window, only in the areas its tree asked to repaint (rounded out to whole device pixels),
        over what it showed before. Destroy it before the component. */
    class Window
    {
    public:
        Window (juce::Component& c, float s)
            : component (c)
            , scale (s)
        {
            component.setVisible (true);                  // an invisible component asks for no repaints
            component.setCachedComponentImage (requests); // the component owns it
            paintWhole();
        }

        ~Window() { component.setCachedComponentImage (nullptr); }

        void paintWhole()
        {
            image = blankImage (component, scale);
            requests->clear();
            paint (image.getBounds());
        }

        /** Paints what was asked since the last paint; false when nothing was. */
        bool paintChanges()
        {
            if (requests->whole)
            {
                paintWhole();
                return true;
            }

            juce::RectangleList<int> device;
            for (const auto& r : requests->areas)
                device.add ((r.toFloat() * scale).getSmallestIntegerContainer());

            requests->clear();

            if (device.isEmpty())
                return false;

            paint (device);
            return true;
        }

        /** The areas asked to repaint since the last paint, in the component's coordinates. */
        juce::Rectangle<int> pendingBounds() const
        {
            return requests->whole ? component.getLocalBounds() : requests->areas.getBounds();
        }

        const juce::Image& pixels() const { return image; }

    private:
        /** Collects the repaints a component's tree asks for. */
        struct Requests : juce::CachedComponentImage
        {
            void paint (juce::Graphics&) override {}
            bool invalidateAll() override
            {
                whole = true;
                return true;
            }
            bool invalidate (const juce::Rectangle<int>& area) override
            {
                areas.add (area);
                return true;
            }
            void releaseResources() override {}
            void clear()
            {
                whole = false;
                areas.clear();
            }

            bool whole = false;
            juce::RectangleList<int> areas;
        };

        void paint (const juce::RectangleList<int>& device)
        {
            for (const auto& r : device)
                image.clear (r); // a window's buffer is cleared where it repaints

            juce::Graphics g (image);
            g.reduceClipRegion (device);
            g.addTransform (juce::AffineTransform::scale (scale));
            component.paintEntireComponent (g, false);
        }

        juce::Component& component;
        const float scale;
        Requests* requests = new Requests();
        juce::Image image;
    };

    /** The largest difference of one channel between two images of the same size (-1 when
        their sizes differ), premultiplied as the renderer keeps them. */
    inline int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return -1;

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = da.getPixelColour (x, y).getPixelARGB(), q = db.getPixelColour (x, y).getPixelARGB();
                for (const auto d : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue(),
                                      p.getAlpha() - q.getAlpha() })
                    largest = juce::jmax (largest, std::abs (d));
            }

        return largest;
    }
} // namespace windowtest
