#pragma once

// The editor's tests: the kit's GUI set-up (JUCE initialised, a home folder of the test's own,
// theme and accents reset) around a real processor.

#include "processor/VornProcessor.h"
#include "ui-kit/WidgetFixture.h"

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
} // namespace editortest
