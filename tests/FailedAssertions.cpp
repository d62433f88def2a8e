#include "FailedAssertions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

namespace zavtest
{
    namespace
    {
        std::atomic<int> expecting { 0 };
        std::atomic<int> expectedCount { 0 };

        // JUCE writes a failed jassert as "JUCE Assertion failure in File.cpp:123".
        class AssertionLogger : public juce::Logger
        {
        public:
            void logMessage (const juce::String& message) override
            {
                juce::Logger::outputDebugString (message);

                if (! message.startsWith ("JUCE Assertion failure"))
                    return;

                if (expecting > 0)
                {
                    ++expectedCount;
                    return;
                }

                if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
                {
                    ADD_FAILURE() << message;
                    return;
                }

                // Before or after the tests (a leaked object at exit): no test to fail, so the program does.
                std::_Exit (EXIT_FAILURE);
            }
        };

        // Installed before main and never destroyed, so that assertions at exit are seen too.
        [[maybe_unused]] const bool installed = []
        {
            juce::Logger::setCurrentLogger (new AssertionLogger());
            return true;
        }();
    } // namespace

    FailedAssertions::FailedAssertions()
        : countAtStart (expectedCount)
    {
        ++expecting;
    }

    FailedAssertions::~FailedAssertions()
    {
        --expecting;
    }

    int FailedAssertions::count() const
    {
        return expectedCount - countAtStart;
    }
} // namespace zavtest
