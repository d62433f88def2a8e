#pragma once

#include "ParameterAccess.h"
#include "TestHome.h"
#include "processor/VornProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

/** Plain parameter values by ID. */
using Values = std::map<juce::String, float>;

inline float plainValue (VornProcessor& processor, const juce::String& id)
{
    return zavtest::plainValueOf (processor.apvts, id);
}

inline Values allValues (VornProcessor& processor)
{
    Values values;

    for (const auto* id : parameterIDs)
        values[id] = plainValue (processor, id);

    return values;
}

inline Values defaultValues()
{
    VornProcessor fresh;
    return allValues (fresh);
}

/** Sets a plain value the way a host would, snapped to the parameter's step. */
inline void setPlain (VornProcessor& processor, const juce::String& id, float value)
{
    PresetManager::setParameterValue (*processor.apvts.getParameter (id), value);
}

/** Moves every parameter away from its default, to a legal value of its own. */
inline void scrambleParameters (VornProcessor& processor)
{
    const Values scrambled {
        { "a_on", 0 },
        { "a_type", 5 },
        { "a_drive", 12.3f },
        { "a_shape", 88 },
        { "a_tone", -42.5f },
        { "a_mix", 61 },
        { "b_on", 1 },
        { "b_type", 6 },
        { "b_drive", 99.9f },
        { "b_shape", 1 },
        { "b_tone", 77 },
        { "b_mix", 3 },
        { "routing", 1 },
        { "vocalsafe", 0 },
        { "autogain", 0 },
        { "input", -7.5f },
        { "dynamic", 64 },
        { "lowcut", 1234 },
        { "highcut", 4560 },
        { "mix", 42 },
        { "output", 11.1f },
    };

    for (const auto& [id, value] : scrambled)
        setPlain (processor, id, value);
}

/** Every parameter equals the expected value, to within float rounding of the step. */
inline void expectValues (VornProcessor& processor, const Values& expected, const std::string& context = {})
{
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (plainValue (processor, id), value, 1.0e-4f) << id << " " << context;
}

inline Values withChanges (Values values, const Values& changes)
{
    for (const auto& [id, value] : changes)
        values[id] = value;

    return values;
}

/** Runs work on a thread with a 256 KB stack, smaller than many hosts give the threads that
    restore state, and waits for it to finish. */
inline void runOnSmallStack (std::function<void()> work)
{
    struct SmallStackThread : juce::Thread
    {
        explicit SmallStackThread (std::function<void()> w)
            : juce::Thread ("small stack", 256 * 1024)
            , work (std::move (w))
        {}
        void run() override { work(); }

        std::function<void()> work;
    } thread (std::move (work));

    ASSERT_TRUE (thread.startThread());
    thread.waitForThreadToExit (-1);
}

/** Nested empty elements, so that a document with them inside its root nests depth levels. */
inline juce::String nestedInsideRoot (int depth, const std::string& tag)
{
    std::string open, close;

    for (int i = 1; i < depth; ++i)
    {
        open += "<" + tag + ">";
        close += "</" + tag + ">";
    }

    return juce::String (open + close);
}
