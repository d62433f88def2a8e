#pragma once

// The editor's tests: the kit's GUI set-up (JUCE initialised, a home folder of the test's own,
// theme and accents reset) around a real processor.

#include "processor/VornProcessor.h"
#include "ui-kit/WidgetFixture.h"

namespace juce
{
    // JUCE's own dispatch step (juce_events), not in its headers; modal loops are off here.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace editortest
{
    using zavtest::DrawOp;
    using zavtest::RecordingContext;

    class EditorTest : public zavtest::UiKitTest
    {
    protected:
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
} // namespace editortest
