#pragma once

// The editor's tests: the kit's GUI set-up (JUCE initialised, a home folder of the test's own,
// theme and accents reset) around a real processor.

#include "processor/VornProcessor.h"
#include "ui-kit/WidgetFixture.h"

#include <dlfcn.h>

namespace juce
{
    // JUCE's own dispatch step (juce_events), not in its headers; modal loops are off here.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace editortest
{
    using zavtest::DrawOp;
    using zavtest::RecordingContext;

    /** JUCE installs an X error handler only in a standalone application. Test processes share
        one display, and a window that another process closes while JUCE walks the window tree
        (to find the focused window) would end this process through Xlib's default handler;
        errors are ignored instead, as JUCE's own handler does. */
    inline void ignoreXErrors()
    {
        static const bool installed = []
        {
            using Handler = int (*) (void* display, void* event);
            using SetHandler = Handler (*) (Handler);

            // The library JUCE loads for its windows, so the handler is the one its display uses.
            auto* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY);
            auto* setHandler = x11 != nullptr ? reinterpret_cast<SetHandler> (::dlsym (x11, "XSetErrorHandler")) : nullptr;

            if (setHandler != nullptr)
                setHandler ([] (void*, void*) { return 0; });

            return setHandler != nullptr;
        }();

        juce::ignoreUnused (installed);
    }

    class EditorTest : public zavtest::UiKitTest
    {
    protected:
        EditorTest() { ignoreXErrors(); }

        juce::RangedAudioParameter& parameter (const juce::String& id)
        {
            auto* p = processor.apvts.getParameter (id);
            EXPECT_NE (p, nullptr) << id;
            return *p;
        }

        /** Sets a parameter to a plain value in its own range, as host automation would. */
        void setPlain (const juce::String& id, float value)
        {
            auto& p = parameter (id);
            p.setValueNotifyingHost (p.convertTo0to1 (value));
        }

        float plain (const juce::String& id) const
        {
            return processor.apvts.getRawParameterValue (id)->load();
        }

        VornProcessor processor;
    };

    /** Delivers every message already posted to the message thread: asynchronous updates,
        parameter callbacks from other threads, menu results. */
    inline void dispatchPendingMessages()
    {
        for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
        {
        }
    }

    /** The text that recorded glyphs spell, spaces left out (they draw nothing): each glyph is
        looked up in its own font among the characters the editor's texts use; '?' for any other
        and for the font's missing-character box. */
    inline juce::String glyphText (const std::vector<DrawOp>& glyphs)
    {
        static const juce::String alphabet (juce::CharPointer_UTF8 (
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-.,:=%\xe2\x88\x92\xc2\xb7\xe2\x86\x92\xe2\x80\xa6"));
        juce::String text;

        for (const auto& op : glyphs)
        {
            juce::juce_wchar found = '?';

            // A character the font lacks is drawn as its box, the outline of any private-use character.
            juce::Path outline, box;
            if (auto typeface = op.font.getTypefacePtr())
            {
                typeface->getOutlineForGlyph (op.glyphNumber, outline);
                typeface->getOutlineForGlyph (0xe000, box);
            }

            if (! box.isEmpty() && outline.getBounds() == box.getBounds())
            {
                text += "?";
                continue;
            }

            for (auto chars = alphabet.getCharPointer(); ! chars.isEmpty();)
            {
                const auto c = chars.getAndAdvance();
                juce::Array<int> numbers;
                juce::Array<float> offsets;
                op.font.getGlyphPositions (juce::String::charToString (c), numbers, offsets);

                if (numbers.size() == 1 && numbers[0] == op.glyphNumber)
                {
                    found = c;
                    break;
                }
            }

            text += juce::String::charToString (found);
        }

        return text;
    }

    /** The text without its spaces, as glyphText reads it back. */
    inline juce::String withoutSpaces (const juce::String& text)
    {
        return text.removeCharacters (" ");
    }
} // namespace editortest
