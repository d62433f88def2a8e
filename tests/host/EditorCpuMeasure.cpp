#include "HostedPlugin.h"

#include <sys/resource.h>

// Not a test: scripts/measure-idle runs it to see what an open editor costs a host's process
// while nothing plays and nothing moves (run with --gtest_also_run_disabled_tests). The content
// scale comes from ZAV_CONTENT_SCALE (default 1), the measured time from ZAV_MEASURE_SECONDS
// (default 10).
namespace
{
    double processCpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        const auto seconds = [] (timeval t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
        return seconds (usage.ru_utime) + seconds (usage.ru_stime);
    }
} // namespace

TEST_F (HostedPluginTest, DISABLED_MeasureTheIdleEditor)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    const auto scale = (float) juce::SystemStats::getEnvironmentVariable ("ZAV_CONTENT_SCALE", "1").getDoubleValue();
    const auto seconds = juce::SystemStats::getEnvironmentVariable ("ZAV_MEASURE_SECONDS", "10").getIntValue();

    auto* editor = instance().createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);
    HostWindow window (editor);
    editor->setScaleFactor (scale);
    runMessages (3000); // opened, scaled and painted

    // A host's own loop waits for events; runMessages would poll every millisecond.
    struct Stop : juce::Timer
    {
        void timerCallback() override
        {
            stopTimer();
            juce::MessageManager::getInstance()->stopDispatchLoop();
        }
    } stop;

    const auto cpuBefore = processCpuSeconds();
    const auto wallBefore = juce::Time::getMillisecondCounterHiRes();
    stop.startTimer (seconds * 1000);
    juce::MessageManager::getInstance()->runDispatchLoop();
    const auto cpu = processCpuSeconds() - cpuBefore;
    const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallBefore) * 1.0e-3;

    std::printf ("VST3 host window, content scale %.1f, editor %d x %d: %.2f %% of one core over %.1f s\n", (double) scale,
                 editor->getWidth(), editor->getHeight(), 100.0 * cpu / wall, wall);
}
