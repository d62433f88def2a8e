/*
 * Runs one processor from two threads: a spawned thread renders audio blocks while the test's own
 * thread loads presets and saves and restores states. They share the processor, a stop flag and
 * two counters; the flag and counters are atomic. After the last restore the flag is set and the
 * audio thread joined, and only then are the results judged.
 */
#include "PresetTestSupport.h"

#include <cmath>
#include <thread>

namespace
{
    // Checks the continuous settings of both stages and of the whole engine; one NaN or infinity
    // anywhere makes it false.
    bool isFinite (const EngineSettings& s)
    {
        for (const auto& stage : { s.a, s.b })
            if (! (std::isfinite (stage.drive) && std::isfinite (stage.shape) && std::isfinite (stage.tone) && std::isfinite (stage.mix)))
                return false;

        return std::isfinite (s.inputDb) && std::isfinite (s.dynamic) && std::isfinite (s.lowCutHz)
               && std::isfinite (s.highCutHz) && std::isfinite (s.mix) && std::isfinite (s.outputDb);
    }

    juce::MemoryBlock stateOf (VornProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }
} // namespace

// The audio thread runs blocks while another thread applies presets and saves and restores
// states, as a host's worker thread may. Both loops are bounded by counts.
TEST (PresetConcurrency, AudioRunsWhilePresetsAndStatesChange)
{
    constexpr int blockSize = 256;
    // A cap that ends the audio loop even if the stop flag were never set. It also keeps the
    // sample index n * blockSize + i below 512 million, inside an int.
    constexpr int maxAudioBlocks = 2000000;
    constexpr int controlSteps = 12000;

    VornProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);

    std::atomic<bool> controlDone { false };
    std::atomic<int> audioBlocks { 0 }, badBlocks { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int n = 0; n < maxAudioBlocks && ! controlDone.load(); ++n)
        {
            // The phase runs on from block to block, so the input itself has no jumps at block
            // borders.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.5f * std::sin (0.05f * (float) (n * blockSize + i)));

            processor.processBlock (buffer, midi);

            const auto range = buffer.findMinMax (0, 0, blockSize);
            // Both the output and the settings are read on the audio thread, between two blocks.
            // Failures are counted here and asserted after the join.
            if (! (std::isfinite (range.getStart()) && std::isfinite (range.getEnd()) && isFinite (processor.engine.settings)))
                ++badBlocks;

            ++audioBlocks;
        }
    });

    // The fixed seed repeats the sequence of control steps; how they interleave with the audio
    // blocks still varies from run to run.
    juce::Random random (0xc0ffee);
    std::vector<juce::MemoryBlock> states;
    // A well-formed state whose values are not finite. It is restored thousands of times while
    // audio runs, so a value let through would show up in badBlocks.
    const auto nanBlock = [] {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML ("<ZAVVORN preset=\"N\"><PARAM id=\"a_drive\" value=\"nan\"/>"
                                                                "<PARAM id=\"output\" value=\"inf\"/></ZAVVORN>"),
                                               block);
        return block;
    }();

    for (int step = 0; step < controlSteps; ++step)
    {
        // The order of the cases matters: step 1 stores the first state before step 3 picks one,
        // so the list is never empty when it is indexed.
        switch (step % 4)
        {
            case 0:
                processor.presets.loadFactoryPreset (random.nextInt (15));
                break;
            case 1:
                states.push_back (stateOf (processor));
                break;
            case 2:
                processor.setStateInformation (nanBlock.getData(), (int) nanBlock.getSize());
                break;
            default:
            {
                const auto& state = states[(size_t) random.nextInt ((int) states.size())];
                processor.setStateInformation (state.getData(), (int) state.getSize());
                break;
            }
        }
    }

    // Ends on a known state, so the comparison after the join has something definite to expect.
    const auto last = states[states.size() / 2];
    processor.setStateInformation (last.getData(), (int) last.getSize());
    controlDone = true;
    // The thread refers to locals of this test, and destroying a std::thread that is still
    // joinable would end the program.
    audio.join();

    EXPECT_GT (audioBlocks.load(), 0);
    EXPECT_EQ (badBlocks.load(), 0);
    // Saving right after a restore must give back the same bytes, so nothing was left half
    // applied.
    EXPECT_EQ (stateOf (processor), last);

    for (const auto* id : parameterIDs)
        EXPECT_TRUE (std::isfinite (plainValue (processor, id))) << id;
}
