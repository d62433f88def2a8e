#include "editor/VornContent.h"
#include "ui-kit/Palette.h"

#include <benchmark/benchmark.h>

// The editor's painting into an image, dark theme, screen history full:
//   Editor/FullRepaint   the whole content with every child, as after a stage change;
//   Editor/FullRepaintNewTheme  the same, the theme switched before every paint;
//   Editor/MeterTick     what the window repaints 30 times a second: the content's own paint
//                        clipped to the screen's area, then the screen.
// Each at the design size (scale 1) and at the largest window (scale 1.6). Run with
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
                content.screen.pushLevels (-30.0f + 25.0f * std::sin ((float) i * 0.1f), -20.0f + 18.0f * std::sin ((float) i * 0.07f));
        }

        VornProcessor processor;
        VornContent content { processor, [] {} };
    };

    enum class Area
    {
        whole,
        wholeInANewTheme, // the first paint after a theme switch renders the static layers anew
        meterTick
    };

    void paintCase (benchmark::State& state, Area area)
    {
        PaintFixture fixture;
        const auto scale = (float) state.range (0) / 10.0f;
        juce::Image image (juce::Image::ARGB, juce::roundToInt (1100.0f * scale), juce::roundToInt (700.0f * scale), true);
        const auto screenArea = fixture.content.screen.getBounds().toFloat();

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));

            if (area == Area::meterTick)
                g.reduceClipRegion (screenArea.getSmallestIntegerContainer());

            if (area == Area::wholeInANewTheme)
                zav::lightTheme = ! zav::lightTheme;

            fixture.content.paintEntireComponent (g, false);
        }

        zav::lightTheme = false;
    }

    // The case names are stringised: the formatter would put spaces around their slashes.
    // clang-format off
    BENCHMARK_CAPTURE (paintCase, Editor/FullRepaint, Area::whole)->Arg (10)->Arg (16)->Unit (benchmark::kMillisecond);
    BENCHMARK_CAPTURE (paintCase, Editor/FullRepaintNewTheme, Area::wholeInANewTheme)->Arg (10)->Arg (16)->Unit (benchmark::kMillisecond);
    BENCHMARK_CAPTURE (paintCase, Editor/MeterTick, Area::meterTick)->Arg (10)->Arg (16)->Unit (benchmark::kMillisecond);
    // clang-format on
} // namespace
