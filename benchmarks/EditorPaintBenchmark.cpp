#include "editor/VornContent.h"
#include "tests/editor/WindowFixture.h"
#include "ui-kit/Palette.h"

#include <benchmark/benchmark.h>

// The editor's painting into an image, dark theme, screen history full:
//   Editor/FullRepaint   the whole content with every child, as after a stage change;
//   Editor/FullRepaintNewTheme  the same, the theme switched before every paint;
//   Editor/MeterTick     one tick with audio playing: new levels pushed, the content refreshed,
//                        then what the tick asked to repaint is painted, as the window does;
//   Editor/IdleTick      the same in silence once the history has emptied: nothing to paint.
// The argument is the device scale in tenths: 10 and 16 are the design size and the largest
// window on a display of scale 1, 20 and 32 the same on a display of scale 2. Run with
//   ZavVornBenchmarks --benchmark_filter=Editor

namespace
{
    struct PaintFixture
    {
        PaintFixture()
        {
            zav::lightTheme = false;
            zav::accentColours() = { juce::Colour (0xffff3d2e), juce::Colour (0xffffc23a) };
            processor.apvts.getParameter ("b_on")->setValueNotifyingHost (1.0f);
            content.refresh();

            for (int i = 0; i < 300; ++i)
                pushPlaying();
        }

        /** What the audio thread leaves for one tick while a phrase plays. */
        void holdPlayingPeaks()
        {
            const auto i = (float) ticks++;
            processor.engine.heldInputPeak = juce::Decibels::decibelsToGain (-30.0f + 25.0f * std::sin (i * 0.1f));
            processor.engine.heldOutputPeak = juce::Decibels::decibelsToGain (-20.0f + 18.0f * std::sin (i * 0.07f));
            processor.engine.dynamicGainDb = 1.5f + 1.5f * std::sin (i * 0.1f); // the status line changes too
        }

        void pushPlaying()
        {
            holdPlayingPeaks();
            content.screen.pushLevels (VornContent::peakToDb (processor.engine.heldInputPeak.exchange (0.0f)),
                                       VornContent::peakToDb (processor.engine.heldOutputPeak.exchange (0.0f)));
        }

        /** One timer tick of the editor and the paint that follows it; out of line, so that
            callgrind --toggle-collect='*PaintFixture::tick*' counts the ticks alone. */
        [[gnu::noinline]] void tick (windowtest::Window& window, bool playing)
        {
            if (playing)
                holdPlayingPeaks();

            content.refresh();
            window.paintChanges();
        }

        VornProcessor processor;
        VornContent content { processor, [] {} };
        int ticks = 0;
    };

    enum class Case
    {
        whole,
        wholeInANewTheme, // the first paint after a theme switch renders the static layers anew
        meterTick,
        idleTick
    };

    void paintCase (benchmark::State& state, Case which)
    {
        PaintFixture fixture;
        const auto scale = (float) state.range (0) / 10.0f;
        juce::Image image (juce::Image::ARGB, juce::roundToInt (1100.0f * scale), juce::roundToInt (700.0f * scale), true);

        if (which == Case::idleTick)
            for (int i = 0; i < VornScreen::historySize; ++i)
                fixture.content.refresh(); // silence until the history is empty

        // The window is painted whole once before the ticks begin, layers and all.
        windowtest::Window window (fixture.content, scale);

        for (auto _ : state)
        {
            switch (which)
            {
                case Case::whole:
                case Case::wholeInANewTheme:
                {
                    if (which == Case::wholeInANewTheme)
                        zav::lightTheme = ! zav::lightTheme;

                    juce::Graphics g (image);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    fixture.content.paintEntireComponent (g, false);
                    break;
                }
                case Case::meterTick:
                case Case::idleTick:
                    fixture.tick (window, which == Case::meterTick);
                    break;
            }
        }

        zav::lightTheme = false;
    }

    // The case names are stringised: the formatter would put spaces around their slashes.
    // clang-format off
    BENCHMARK_CAPTURE (paintCase, Editor/FullRepaint, Case::whole)->Arg (10)->Arg (16)->Arg (20)->Arg (32)->Unit (benchmark::kMillisecond);
    BENCHMARK_CAPTURE (paintCase, Editor/FullRepaintNewTheme, Case::wholeInANewTheme)->Arg (10)->Arg (16)->Arg (20)->Arg (32)->Unit (benchmark::kMillisecond);
    BENCHMARK_CAPTURE (paintCase, Editor/MeterTick, Case::meterTick)->Arg (10)->Arg (16)->Arg (20)->Arg (32)->Unit (benchmark::kMillisecond);
    BENCHMARK_CAPTURE (paintCase, Editor/IdleTick, Case::idleTick)->Arg (10)->Arg (32)->Unit (benchmark::kMillisecond);
    // clang-format on
} // namespace
