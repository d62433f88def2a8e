#include "FailedAssertions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
    #include <sanitizer/common_interface_defs.h>
#endif

namespace zavtest
{
    namespace
    {
        std::atomic<int> expecting { 0 };
        std::atomic<int> expectedCount { 0 };
        std::atomic<bool> toleratedAny { false };

        // ZAV_TOLERATED_JASSERT_SUITES names test suites, separated by spaces, whose failed jasserts
        // are logged only: a stopgap for known ones, so that the rest of the run still counts.
        bool isToleratedIn (const char* suite)
        {
            static const auto tolerated = juce::StringArray::fromTokens (
                juce::SystemStats::getEnvironmentVariable ("ZAV_TOLERATED_JASSERT_SUITES", {}), false);
            return tolerated.contains (suite);
        }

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

                const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();

                // One left at exit (a leaked object) follows from the tolerated ones when there were any.
                if (test != nullptr ? isToleratedIn (test->test_suite_name()) : toleratedAny.load())
                {
                    toleratedAny = true;
                    juce::Logger::outputDebugString ("(tolerated for now)");
                    return;
                }

#if defined(__SANITIZE_ADDRESS__)
                __sanitizer_print_stack_trace(); // the sanitizer runtime names the caller's file and line
#endif

                if (test == nullptr)
                    std::_Exit (EXIT_FAILURE); // before or after the tests: no test to fail, so the program does

                ADD_FAILURE() << message;
            }
        };

        // Installed before main and never destroyed, so that assertions at exit are seen too.
        [[maybe_unused]] const bool installed = [] {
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
