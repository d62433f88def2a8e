#pragma once

#include "FailedAssertions.h"
#include "TestHome.h"
#include "ui-kit/Palette.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <vector>

namespace zavtest
{
    /** Base of the kit's GUI tests: JUCE initialised for GUI work, a home folder of the test's
        own, and the process-wide theme and accents at their start-up values before and after. */
    class UiKitTest : public ::testing::Test
    {
    protected:
        UiKitTest() { resetKitState(); }
        ~UiKitTest() override { resetKitState(); }

        static void resetKitState()
        {
            zav::lightTheme = false;
            zav::accentColours() = {};
        }

        juce::ScopedJuceInitialiser_GUI gui;
        TestHome home;
    };

    /** The smallest processor an editor or a parameter tree can be built on. */
    class TestProcessor : public juce::AudioProcessor
    {
    public:
        const juce::String getName() const override { return "Test"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        using juce::AudioProcessor::processBlock;
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    };

    /** One drawing operation as it reached the low-level context. */
    struct DrawOp
    {
        enum class Kind
        {
            fill,  // a path or rectangle filled with the current fill
            glyph, // one glyph drawn at a position
            image
        };

        Kind kind;
        juce::FillType fill;           // the current fill; its colour carries the opacity
        juce::Path path;               // fills: the filled area in the recorder's coordinates
        juce::Rectangle<float> bounds; // fills: bounds of path
        int glyphNumber = 0;           // glyphs
        juce::Point<float> position;   // glyphs: the glyph's origin (x, baseline)
        juce::Font font;               // glyphs

        /** The colour of a solid fill, opacity included. */
        juce::Colour colour() const { return fill.colour; }
    };

    /** A low-level context that records fills and glyphs instead of rendering them, so that
        tests can check the geometry and colours a painter asks for. Clipping is not tracked. */
    class RecordingContext : public juce::LowLevelGraphicsContext
    {
    public:
        explicit RecordingContext (juce::Rectangle<int> area = { 0, 0, 4096, 4096 })
            : clip (area)
        {
            states.push_back ({});
        }

        std::vector<DrawOp> ops;

        /** The fills only, in order. */
        std::vector<DrawOp> fills() const { return ofKind (DrawOp::Kind::fill); }
        std::vector<DrawOp> glyphs() const { return ofKind (DrawOp::Kind::glyph); }

        // It keeps what is drawn rather than pixels, as a vector device does.
        bool isVectorDevice() const override { return true; }
        void setOrigin (juce::Point<int> o) override { state().transform = juce::AffineTransform::translation (o).followedBy (state().transform); }
        void addTransform (const juce::AffineTransform& t) override { state().transform = t.followedBy (state().transform); }
        float getPhysicalPixelScaleFactor() override { return 1.0f; }
        bool clipToRectangle (const juce::Rectangle<int>&) override { return true; }
        bool clipToRectangleList (const juce::RectangleList<int>&) override { return true; }
        void excludeClipRectangle (const juce::Rectangle<int>&) override {}
        void clipToPath (const juce::Path&, const juce::AffineTransform&) override {}
        void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override {}
        bool clipRegionIntersects (const juce::Rectangle<int>&) override { return true; }
        juce::Rectangle<int> getClipBounds() const override { return clip; }
        bool isClipEmpty() const override { return false; }
        void saveState() override { states.push_back (state()); }
        void restoreState() override
        {
            if (states.size() > 1)
                states.pop_back();
        }
        void beginTransparencyLayer (float) override {}
        void endTransparencyLayer() override {}
        void setFill (const juce::FillType& f) override { state().fill = f; }
        void setOpacity (float o) override { state().fill.setOpacity (o); }
        void setInterpolationQuality (juce::Graphics::ResamplingQuality) override {}
        void fillRect (const juce::Rectangle<int>& r, bool) override { fillRect (r.toFloat()); }

        void fillRect (const juce::Rectangle<float>& r) override
        {
            juce::Path p;
            p.addRectangle (r);
            fillPath (p, {});
        }

        void fillRectList (const juce::RectangleList<float>& list) override
        {
            juce::Path p;

            for (auto& r : list)
                p.addRectangle (r);

            fillPath (p, {});
        }

        void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
        {
            DrawOp op { DrawOp::Kind::fill, state().fill, p, {}, 0, {}, {} };
            op.path.applyTransform (t.followedBy (state().transform));
            op.bounds = op.path.getBounds();
            ops.push_back (std::move (op));
        }

        void drawImage (const juce::Image&, const juce::AffineTransform&) override
        {
            ops.push_back ({ DrawOp::Kind::image, state().fill, {}, {}, 0, {}, {} });
        }

        void drawLine (const juce::Line<float>& line) override
        {
            juce::Path p;
            p.addLineSegment (line, 1.0f);
            fillPath (p, {});
        }

        void setFont (const juce::Font& f) override { state().font = f; }
        const juce::Font& getFont() override { return state().font; }

        void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
        {
            DrawOp op { DrawOp::Kind::glyph, state().fill, {}, {}, glyphNumber, {}, state().font };
            op.position = juce::Point<float>().transformedBy (t.followedBy (state().transform));
            ops.push_back (std::move (op));
        }

    private:
        struct State
        {
            juce::AffineTransform transform;
            juce::FillType fill;
            juce::Font font;
        };

        State& state() { return states.back(); }
        const State& state() const { return states.back(); }

        std::vector<DrawOp> ofKind (DrawOp::Kind kind) const
        {
            std::vector<DrawOp> result;

            for (auto& op : ops)
                if (op.kind == kind)
                    result.push_back (op);

            return result;
        }

        juce::Rectangle<int> clip;
        std::vector<State> states;
    };

    /** Every file and folder under folder, one path a line, for failure messages. */
    inline juce::String listTree (const juce::File& folder)
    {
        juce::StringArray lines;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
            lines.add (entry.getFile().getRelativePathFrom (folder));

        return lines.joinIntoString ("\n");
    }

    /** Paints with a fresh Graphics on a recording context and returns what it recorded. */
    template <typename Painter>
    RecordingContext record (Painter&& paint)
    {
        RecordingContext context;
        {
            juce::Graphics g (context);
            paint (g);
        }
        return context;
    }

    /** Writes an image as PNG into the tests' output folder; returns the file. */
    inline juce::File writePng (const juce::Image& image, const juce::String& name)
    {
        const auto file = juce::File (ZAV_TEST_OUTPUT_DIR).getChildFile (name + ".png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();

        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        EXPECT_TRUE (out.openedOk() && png.writeImageToStream (image, out)) << file.getFullPathName();
        return file;
    }
} // namespace zavtest
