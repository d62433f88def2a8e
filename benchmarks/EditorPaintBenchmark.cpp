#include "editor/VornContent.h"
#include "ui-kit/Palette.h"

#include <benchmark/benchmark.h>

// The editor's painting into an image, dark theme, screen history full:
//   Editor/FullRepaint   the whole content with every child, as after a stage change;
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

    void paintCase (benchmark::State& state, bool meterTickOnly)
    {
        PaintFixture fixture;
        const auto scale = (float) state.range (0) / 10.0f;
        juce::Image image (juce::Image::ARGB, juce::roundToInt (1100.0f * scale), juce::roundToInt (700.0f * scale), true);
        const auto screenArea = fixture.content.screen.getBounds().toFloat();

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));

            if (meterTickOnly)
                g.reduceClipRegion (screenArea.getSmallestIntegerContainer());

            fixture.content.paintEntireComponent (g, false);
        }

        state.SetLabel ("ms per paint in the time column");
    }

    BENCHMARK_CAPTURE (paintCase, Editor/FullRepaint, false)->Arg (10)->Arg (16)->Unit (benchmark::kMillisecond);
    BENCHMARK_CAPTURE (paintCase, Editor/MeterTick, true)->Arg (10)->Arg (16)->Unit (benchmark::kMillisecond);
} // namespace
