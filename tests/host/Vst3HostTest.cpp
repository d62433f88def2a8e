/*
 * Checks what a VST3 host can read from the hosted plug-in: its description, buses, latency,
 * parameter names and texts, and the timing of its dry path. The tests go through the fixture's
 * loaded instance and meet the parameters either by name or by index. The order in the table of
 * expected parameters is therefore also what gives the fixed indices 1, 17, 19 and 20 their
 * meaning. Tests that prepare the instance for playback release it again before they end.
 */
#include "HostedPlugin.h"

namespace
{
    // Negative values are shown with the Unicode minus U+2212, which is three bytes in UTF-8.
    // Every hyphen in the text is replaced, so pass only texts in which each hyphen is a sign.
    juce::String minus (const char* text)
    {
        return juce::String (text).replace ("-", juce::String::fromUTF8 ("\xe2\x88\x92"));
    }
} // namespace

TEST_F (HostedPluginTest, DescribesItselfAsTheHostSeesIt)
{
    const auto& description = *plugin.types.getFirst();
    EXPECT_EQ (plugin.types.size(), 1);
    EXPECT_EQ (description.name, "ZAV-VORN");
    EXPECT_EQ (description.manufacturerName, "DORVA");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.category, "Fx|Distortion");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);

    EXPECT_EQ (instance().getName(), "ZAV-VORN");
    EXPECT_EQ (instance().getMainBusNumInputChannels(), 2);
    EXPECT_EQ (instance().getMainBusNumOutputChannels(), 2);
    EXPECT_FALSE (instance().acceptsMidi());
    EXPECT_FALSE (instance().producesMidi());
}

TEST_F (HostedPluginTest, ReportsLatencyOf38AtEverySampleRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        // The latency is a count of samples, not a time: 38 samples last about 0.86 ms at 44.1 kHz
        // and 0.40 ms at 96 kHz.
        instance().prepareToPlay (rate, 512);
        EXPECT_EQ (instance().getLatencySamples(), 38) << rate;
        instance().releaseResources();
    }
}

TEST_F (HostedPluginTest, ListsTheParametersInHostOrderWithTheirTexts)
{
    struct Expected
    {
        const char* name;
        const char* text; // the default value's text
    };

    // Row i is compared with host parameter i, so a parameter that is added or moved needs its row
    // in the same place.
    const Expected expected[] {
        { "Stage A", "On" },
        { "Type A", "TUBE" },
        { "Drive A", "35 %" },
        { "Shape A", "30 %" },
        { "Tone A", "0" },
        { "Mix A", "100 %" },
        { "Stage B", "Off" },
        { "Type B", "TAPE" },
        { "Drive B", "30 %" },
        { "Shape B", "40 %" },
        { "Tone B", "0" },
        { "Mix B", "100 %" },
        { "Routing", "SERIAL" },
        { "Vocal Safe", "On" },
        { "Auto Gain", "On" },
        { "Input", "0.0 dB" },
        { "Dynamic", "30 %" },
        { "Low Cut", "80 Hz" },
        { "High Cut", "20.0 kHz" },
        { "Mix", "100 %" },
        { "Output", "0.0 dB" },
        { "Bypass", "Off" },
        { "Program", "Default" },
    };

    const auto& params = instance().getParameters();
    // Stops the test on a different count, because the loop and the fixed indices below would
    // otherwise read outside the list.
    ASSERT_EQ (params.size(), (int) std::size (expected));

    for (int i = 0; i < (int) std::size (expected); ++i)
    {
        EXPECT_EQ (params[i]->getName (100), expected[i].name) << i;
        EXPECT_EQ (params[i]->getCurrentValueAsText(), expected[i].text) << expected[i].name;
        EXPECT_TRUE (params[i]->isAutomatable()) << expected[i].name;
    }

    // Texts of other values come from the plug-in, not from the host's own formatting.
    auto* output = params[20];
    // The first argument is a normalised position: 0 is the low end of Output, and 1 is the last
    // choice of Type A.
    EXPECT_EQ (output->getText (0.0f, 100), minus ("-24.0 dB"));
    auto* lowCut = params[17];
    EXPECT_EQ (lowCut->getText (0.5f, 100), "200 Hz");
    auto* typeA = params[1];
    EXPECT_EQ (typeA->getText (1.0f, 100), "RADIO");
}

TEST_F (HostedPluginTest, ProcessesAudioWithTheDrySignalDelayedBy38Samples)
{
    // Index 19 is Mix in the host order, and 0 leaves only the dry signal. It is set before
    // preparing because the first block is compared too.
    auto& mix = *instance().getParameters()[19];
    mix.setValueNotifyingHost (0.0f);

    constexpr int blockSize = 512;
    instance().prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<float> input, output;
    juce::Random random (7);

    for (int block = 0; block < 4; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        // The input is kept before processBlock, which writes its result into the same buffer.
        // Only the left channel is compared.
        for (int i = 0; i < blockSize; ++i)
            input.push_back (buffer.getSample (0, i));

        instance().processBlock (buffer, midi);

        for (int i = 0; i < blockSize; ++i)
            output.push_back (buffer.getSample (0, i));
    }

    for (size_t i = 0; i < 38; ++i)
        ASSERT_EQ (output[i], 0.0f) << i;

    // The comparison is exact, so the dry path may delay the samples but not scale or filter them.
    // It also crosses block borders: output 512, the first of the second block, must be input 474.
    for (size_t i = 38; i < output.size(); ++i)
        ASSERT_EQ (output[i], input[i - 38]) << i;

    instance().releaseResources();
}

TEST_F (HostedPluginTest, TextsTypedIntoTheHostReadBackAsTheValueShown)
{
    const struct
    {
        const char* name;
        juce::String typed, shown; // shown: the text of the value the typed text reads as
    } cases[] = {
        { "Low Cut", "1.23 kHz", "1.23 kHz" },
        { "Low Cut", "250 Hz", "250 Hz" },
        { "Low Cut", "1500", "1.50 kHz" },
        { "High Cut", "4.56 kHz", "4.56 kHz" },
        { "High Cut", "12.3 kHz", "12.3 kHz" },
        { "High Cut", "4560 Hz", "4.56 kHz" },
        { "Output", minus ("-6.0 dB"), minus ("-6.0 dB") },
        { "Output", "-6 dB", minus ("-6.0 dB") },
        { "Input", "+3.2 dB", "+3.2 dB" },
        { "Tone A", minus ("-42"), minus ("-42") },
        { "Tone B", "+17", "+17" },
        { "Drive A", "64 %", "64 %" },
        { "Mix", "40", "40 %" },
        { "Dynamic", " 12 % ", "12 %" },
    };

    for (const auto& c : cases)
    {
        auto* p = plugin.parameter (c.name);
        ASSERT_NE (p, nullptr) << c.name;
        // The typed text goes to a normalised value and back to text. For Low Cut, "1500" is read
        // as Hz and comes back as "1.50 kHz".
        EXPECT_EQ (p->getText (p->getValueForText (c.typed), 100), c.shown) << c.name << " " << c.typed;
    }
}
