#pragma once

// The editor's tests: the kit's GUI set-up (JUCE initialised, a home folder of the test's own,
// theme and accents reset) around a real processor.

#include "IgnoreXErrors.h"
#include "ParameterAccess.h"
#include "processor/VornProcessor.h"
#include "ui-kit/WidgetFixture.h"

#include <algorithm>
#include <vector>

namespace juce
{
    // JUCE's own dispatch step (juce_events), not in its headers; modal loops are off here.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace editortest
{
    using zavtest::DrawOp;
    using zavtest::RecordingContext;

    class EditorTest : public zavtest::UiKitTest
    {
    protected:
        EditorTest() { zavtest::ignoreXErrors(); }

        juce::RangedAudioParameter& parameter (const juce::String& id) { return zavtest::parameterOf (processor.apvts, id); }
        void setPlain (const juce::String& id, float value) { zavtest::setPlainValue (processor.apvts, id, value); }
        float plain (const juce::String& id) const { return zavtest::plainValueOf (processor.apvts, id); }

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

    /** The text of the recorded glyphs whose origins lie in area, left to right, spaces left out. */
    inline juce::String textIn (const RecordingContext& context, juce::Rectangle<float> area)
    {
        std::vector<DrawOp> glyphs;

        for (const auto& op : context.glyphs())
            if (area.contains (op.position))
                glyphs.push_back (op);

        std::sort (glyphs.begin(), glyphs.end(), [] (auto& a, auto& b) { return a.position.x < b.position.x; });
        return glyphText (glyphs);
    }

    /** The text without its spaces, as glyphText reads it back. */
    inline juce::String withoutSpaces (const juce::String& text)
    {
        return text.removeCharacters (" ");
    }
} // namespace editortest
