#pragma once

#include <juce_core/juce_core.h>

namespace zavtest
{
    /** Every test program fails the running test on a failed jassert (live in Debug builds,
        which send them to juce::Logger). While one of these exists, failed jasserts on any
        thread are counted here instead: for a test that breaks a precondition on purpose, or
        feeds JUCE a failure it asserts on, to see the defensive path behind it. */
    class FailedAssertions
    {
    public:
        FailedAssertions();
        ~FailedAssertions();

        /** The failed jasserts since construction. */
        int count() const;

        /** How many a test should see for `n` assertions its code path trips. */
        static constexpr int expected (int n) { return areLive ? n : 0; }

#if JUCE_DEBUG && JUCE_LOG_ASSERTIONS && ! JUCE_DISABLE_ASSERTIONS
        static constexpr bool areLive = true;
#else
        static constexpr bool areLive = false;
#endif

    private:
        int countAtStart;

        JUCE_DECLARE_NON_COPYABLE (FailedAssertions)
    };
} // namespace zavtest
