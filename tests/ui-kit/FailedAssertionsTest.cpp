#include "FailedAssertions.h"

#include <gtest/gtest-spi.h>

#include <thread>

// The logger must turn a failed jassert into a test failure, or the Debug run proves nothing.
TEST (FailedAssertions, FailTheRunningTestOnAnyThread)
{
    if (! zavtest::FailedAssertions::areLive)
        GTEST_SKIP() << "jassert is compiled out of this build";

    EXPECT_NONFATAL_FAILURE (jassertfalse, "JUCE Assertion failure in FailedAssertionsTest.cpp");
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS (std::thread ([] { jassert (1 + 1 == 3); }).join(), "JUCE Assertion failure");
}

TEST (FailedAssertions, AreCountedInsteadWhileExpected)
{
    zavtest::FailedAssertions outer;
    jassertfalse;
    {
        zavtest::FailedAssertions inner;
        std::thread ([] { jassertfalse; }).join();
        jassert (true);
        EXPECT_EQ (inner.count(), zavtest::FailedAssertions::expected (1));
    }
    EXPECT_EQ (outer.count(), zavtest::FailedAssertions::expected (2));
}
