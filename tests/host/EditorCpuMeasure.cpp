#include "HostedPlugin.h"

#include <sys/resource.h>

// Not a test: scripts/measure-idle runs it to see what an open editor costs a host's process
// while nothing plays and nothing moves (run with --gtest_also_run_disabled_tests). The content
// scale comes from ZAV_CONTENT_SCALE (default 1), the measured time from ZAV_MEASURE_SECONDS
// (default 10). ZAV_MEASURE_WINDOW measures a floor instead of the editor: "none" (the plug-in
// loaded, nothing on screen), "empty" (the plug-in unloaded, the host's own window around an
// empty component) or "timer" (the plug-in unloaded, no window, only a timer at the editor's
// 33 ms that does nothing: what JUCE's timer costs before a tick does any work).
namespace
{
    double processCpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        const auto seconds = [] (timeval t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
        return seconds (usage.ru_utime) + seconds (usage.ru_stime);
    }

    struct IdleTimer : juce::Timer
    {
        void timerCallback() override {}
    };
} // namespace

TEST_F (HostedPluginTest, DISABLED_MeasureTheIdleEditor)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    const auto scale = (float) juce::SystemStats::getEnvironmentVariable ("ZAV_CONTENT_SCALE", "1").getDoubleValue();
    const auto seconds = juce::SystemStats::getEnvironmentVariable ("ZAV_MEASURE_SECONDS", "10").getIntValue();
    const auto what = juce::SystemStats::getEnvironmentVariable ("ZAV_MEASURE_WINDOW", "editor");

    std::unique_ptr<HostWindow> window;
    IdleTimer timer;
    juce::AudioProcessorEditor* editor = nullptr;
    juce::String floor;

    if (what == "editor")
    {
        editor = instance().createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        window = std::make_unique<HostWindow> (editor);
        editor->setScaleFactor (scale);
    }
    else if (what == "none")
    {
        floor = "the plug-in loaded in the host, no window";
    }
    else if (what == "empty")
    {
        plugin.instance.reset();
        auto* empty = new juce::Component();
        empty->setSize (1100, 700);
        window = std::make_unique<HostWindow> (empty);
        floor = "the host's own window, empty, no plug-in";
    }
    else
    {
        ASSERT_EQ (what, "timer") << "ZAV_MEASURE_WINDOW is editor, none, empty or timer";
        plugin.instance.reset();
        timer.startTimer (33);
        floor = "no plug-in, no window, a 33 ms timer doing nothing";
    }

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

    const auto description = editor != nullptr ? "VST3 host window, content scale " + juce::String (scale, 1) + ", editor "
                                                     + juce::String (editor->getWidth()) + " x " + juce::String (editor->getHeight())
                                               : "floor: " + floor;
    std::printf ("%s: %.2f %% of one core over %.1f s\n", description.toRawUTF8(), 100.0 * cpu / wall, wall);
}
