#include "processor/ParameterLayout.h"
#include "processor/VornProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

// processBlock at 48 kHz, stereo, 512-sample blocks, against the bare 4x oversampler round trip
// on the same block (the floor). Prints each case as a real-time factor (counter "rtf": audio
// seconds per CPU second) and, at the end, a table of real-time factors and ratios to the floor,
// from the median repetition of each case and from its fastest block (for the automation case,
// its fastest cycle of blocks), and the cost of automation over the same settings held still.
// Run for example
//   ZavVornBenchmarks --benchmark_repetitions=3
// and on a shared machine add --benchmark_enable_random_interleaving=true.

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double blockSeconds = blockSize / sampleRate;
    const std::string floorName = "Floor/Oversampler4xRoundTrip";
    const std::string heldName = "Automation/Held";
    const std::string movingName = "Automation/Moving";
    constexpr int automationCycle = 64; // blocks
    std::vector<std::string> caseNames; // in registration order, for the summary

    /** The fastest run of `cycle` consecutive blocks, per block, over every repetition of a case.
        A busy machine only ever slows a block down, so this is far steadier than a mean. */
    struct FastestCycle
    {
        int cycle = 1;
        int count = 0;
        double sum = 0.0;
        double best = std::numeric_limits<double>::infinity();

        void add (double seconds)
        {
            sum += seconds;

            if (++count == cycle)
            {
                best = std::min (best, sum / cycle);
                count = 0;
                sum = 0.0;
            }
        }
    };

    std::map<std::string, FastestCycle> fastestCycles;

    /** Times each pass of the benchmark loop into the case's FastestCycle. */
    template <typename Body>
    void timeBlocks (benchmark::State& state, const std::string& name, int cycle, Body&& body)
    {
        auto& fastest = fastestCycles[name];
        fastest.cycle = cycle;
        fastest.count = 0;
        fastest.sum = 0.0;

        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            body();
            fastest.add (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        }
    }

    /** A voice-like test block: a harmonic tone with a little noise, about -12 dBFS. */
    juce::AudioBuffer<float> makeSource()
    {
        juce::AudioBuffer<float> source (2, blockSize);
        std::mt19937 generator (7);
        std::uniform_real_distribution<float> noise (-0.01f, 0.01f);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
            {
                const double phase = 2.0 * 3.141592653589793 * 220.0 * i / sampleRate + c;
                source.setSample (c, i, (float) (0.15 * std::sin (phase) + 0.07 * std::sin (2.0 * phase) + 0.03 * std::sin (3.0 * phase)) + noise (generator));
            }

        return source;
    }

    void setRealTimeFactor (benchmark::State& state)
    {
        state.counters["rtf"] = benchmark::Counter (blockSeconds, benchmark::Counter::kIsIterationInvariantRate);
    }

    void setParameter (VornProcessor& processor, const juce::String& id, float plainValue)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    void processBlockCase (benchmark::State& state, const std::string& name, std::vector<ParameterValue> parameters)
    {
        VornProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);

        for (const auto& p : parameters)
            setParameter (processor, p.parameterID, p.value);

        const auto source = makeSource();
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        timeBlocks (state, name, 1, [&] {
            buffer.makeCopyOf (source, true);
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        });

        setRealTimeFactor (state);
    }

    /** Values written to the parameters before every block, cycling through the list: one
        row per block, one value per parameter. */
    struct Automation
    {
        std::vector<juce::String> parameterIDs;
        std::vector<std::vector<float>> blocks;
    };

    void automationCase (benchmark::State& state, const std::string& name, std::vector<ParameterValue> parameters, Automation automation)
    {
        VornProcessor processor;
        processor.prepareToPlay (sampleRate, blockSize);

        for (const auto& p : parameters)
            setParameter (processor, p.parameterID, p.value);

        std::vector<juce::RangedAudioParameter*> targets;

        for (const auto& id : automation.parameterIDs)
            targets.push_back (processor.apvts.getParameter (id));

        std::vector<std::vector<float>> normalised;

        for (const auto& row : automation.blocks)
        {
            normalised.emplace_back();

            for (size_t p = 0; p < targets.size(); ++p)
                normalised.back().push_back (targets[p]->convertTo0to1 (row[p]));
        }

        const auto source = makeSource();
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        size_t block = 0;

        // Both automation cases time cycles of the same length: a mean over more blocks is slower
        // than the fastest of fewer.
        timeBlocks (state, name, automationCycle, [&] {
            const auto& row = normalised[block];
            block = (block + 1) % normalised.size();

            for (size_t p = 0; p < targets.size(); ++p)
                targets[p]->setValueNotifyingHost (row[p]);

            buffer.makeCopyOf (source, true);
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        });

        setRealTimeFactor (state);
    }

    void oversamplerFloor (benchmark::State& state, const std::string& name)
    {
        juce::ScopedNoDenormals noDenormals;
        juce::dsp::Oversampling<float> oversampler (2, 2, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, false, true);
        oversampler.initProcessing (blockSize);

        const auto source = makeSource();
        juce::AudioBuffer<float> buffer (2, blockSize);

        timeBlocks (state, name, 1, [&] {
            buffer.makeCopyOf (source, true);
            juce::dsp::AudioBlock<float> block (buffer);
            auto up = oversampler.processSamplesUp (block);
            benchmark::DoNotOptimize (up.getChannelPointer (0));
            oversampler.processSamplesDown (block);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        });

        setRealTimeFactor (state);
    }

    void registerProcessBlockCase (const std::string& name, std::vector<ParameterValue> parameters)
    {
        caseNames.push_back (name);
        benchmark::RegisterBenchmark (name.c_str(), processBlockCase, name, std::move (parameters));
    }

    void registerBenchmarks()
    {
        caseNames.push_back (floorName);
        benchmark::RegisterBenchmark (floorName.c_str(), oversamplerFloor, floorName);
        registerProcessBlockCase ("ProcessBlock/Default", {});

        for (int type = 0; type < numDistortionTypes; ++type)
            registerProcessBlockCase (std::string ("ProcessBlock/A_") + typeNames[(size_t) type] + "+B",
                                      { { "a_type", (float) type }, { "b_on", 1.0f } });

        registerProcessBlockCase ("ProcessBlock/Parallel", { { "routing", 1.0f }, { "b_on", 1.0f } });

        for (int type = 0; type < numDistortionTypes; ++type)
            registerProcessBlockCase (std::string ("ProcessBlock/Both_") + typeNames[(size_t) type],
                                      { { "a_type", (float) type }, { "b_on", 1.0f }, { "b_type", (float) type } });

        for (int type = 0; type < numDistortionTypes; ++type)
            registerProcessBlockCase (std::string ("ProcessBlock/Parallel_") + typeNames[(size_t) type],
                                      { { "a_type", (float) type }, { "b_on", 1.0f }, { "b_type", (float) type }, { "routing", 1.0f } });

        // Stage A's drive and the input gain sweep a triangle, one step per block, while the
        // routing flips every block; the held case writes the same parameters, unchanged.
        Automation moving { { "a_drive", "input", "routing" }, {} };

        for (int step = 0; step < automationCycle; ++step)
        {
            const float ramp = (float) (step < automationCycle / 2 ? step : automationCycle - step) / (float) (automationCycle / 2);
            moving.blocks.push_back ({ 20.0f + 60.0f * ramp, -6.0f + 12.0f * ramp, (float) (step % 2) });
        }

        const Automation held { moving.parameterIDs, { { 40.0f, 0.0f, 0.0f } } };
        const std::vector<ParameterValue> bothOn { { "b_on", 1.0f } };

        for (const auto& [name, automation] : { std::pair { heldName, held }, std::pair { movingName, moving } })
        {
            caseNames.push_back (name);
            benchmark::RegisterBenchmark (name.c_str(), automationCase, name, bothOn, automation);
        }
    }

    /** The console report, then every case's CPU time as a multiple of the floor's. */
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns (const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns (runs);

            for (const auto& run : runs)
                if (run.run_type == Run::RT_Iteration && ! run.error_occurred)
                    repetitions[run.run_name.function_name].push_back (run.cpu_accumulated_time / (double) run.iterations);
        }

        void Finalize() override
        {
            ConsoleReporter::Finalize();
            std::map<std::string, double> median;

            for (auto& [name, seconds] : repetitions)
            {
                std::sort (seconds.begin(), seconds.end());
                const auto middle = seconds.size() / 2;
                median[name] = seconds.size() % 2 == 1 ? seconds[middle] : 0.5 * (seconds[middle - 1] + seconds[middle]);
            }

            const auto floor = median.find (floorName);

            if (floor == median.end())
                return;

            // Ratios from the median repetition, and from the fastest block (or cycle of blocks).
            const auto floorBlock = fastestCycles[floorName].best;
            std::printf ("\n%-34s %12s %12s %14s\n", "case", "real-time x", "x floor", "x floor, block");

            for (const auto& name : caseNames)
            {
                const auto found = median.find (name);

                if (found != median.end())
                    std::printf ("%-34s %12.1f %12.2f %14.2f\n", name.c_str(), blockSeconds / found->second, found->second / floor->second,
                                 fastestCycles[name].best / floorBlock);
            }

            const auto held = median.find (heldName);
            const auto moving = median.find (movingName);

            if (held != median.end() && moving != median.end())
                std::printf ("\n%-34s %12s %12.3f %14.3f\n", "automation over held", "", moving->second / held->second,
                             fastestCycles[movingName].best / fastestCycles[heldName].best);
        }

    private:
        std::map<std::string, std::vector<double>> repetitions; // CPU seconds per block, one per repetition
    };
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    registerBenchmarks();
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
