/*
 * Feeds damaged input to the two ways settings enter the processor, state blocks and preset files.
 * Each test collects valid seeds from factory presets plus one handwritten oddity, then in every
 * round builds a damaged input, records the parameters, applies it and checks the outcome. The
 * processor lives through all rounds, so each one starts from whatever the last accepted input
 * left behind. The state test predicts acceptance with isAcceptableState, whereas the file test
 * relies on the loader's return value.
 */
#include "PresetTestSupport.h"

#include <cmath>

// Random and mutated state blocks and preset files from a fixed seed: nothing may crash, a
// rejected input changes nothing, and no parameter ever leaves its range or becomes NaN.

namespace
{
    // Each token strains number parsing or the XML around it. 3.4028236e38 fits a double but lies
    // just past the largest float; 1e-320 is a subnormal double; the last two have exponents
    // beyond 32-bit integers. None contains a double quote, so a replaced attribute keeps its
    // closing quote and can be replaced again.
    const char* const valueTokens[] = { "nan", "-nan", "inf", "-inf", "1e999", "-1e39", "1e300", "abc", "", " ", "12.5e",
                                        "0x10", "+", "-", "99999999999", "3.4028236e38", "-0.0", "1e-320", "&#0;", "&lt;",
                                        "1e2147483648", "-1e-4294967297" };

    // Characters that matter to XML and to the state block, the zero byte included.
    const char insertedBytes[] = { '<', '>', '"', '/', '=', '&', ';', '\0', ' ', 'P', 'A', 'R', 'M', 'i', 'd', 'v' };

    juce::MemoryBlock randomBytes (juce::Random& random)
    {
        // The size is 0 to 63 bytes, so the empty block occurs too.
        juce::MemoryBlock block ((size_t) random.nextInt (64));

        for (size_t i = 0; i < block.getSize(); ++i)
            block[i] = (char) random.nextInt (256);

        // Half of them start like a state block, to get past the magic number.
        if (block.getSize() >= 8 && random.nextBool())
            block.copyFrom ("VC2!", 0, 4);

        return block;
    }

    /** Replaces the text of one attribute value with one of the awkward tokens. */
    juce::String replaceOneValue (const juce::String& text, juce::Random& random)
    {
        // States write their values as value="..." and preset files as v="...". When the marker
        // drawn does not occur in the text, the text comes back unchanged.
        const juce::String marker (random.nextBool() ? "value=\"" : "v=\"");
        int start = -1;

        // Walks forward to a randomly chosen occurrence, the 1st to the 20th. With fewer in the
        // text the last one found is used: drawing 7 in a text with 3 values picks the third.
        for (int n = random.nextInt (20) + 1, from = 0; n > 0; --n)
        {
            const int found = text.indexOf (from, marker);

            if (found < 0)
                break;

            start = found + marker.length();
            from = start;
        }

        if (start < 0)
            return text;

        const int end = text.indexOfChar (start, '"');
        return text.substring (0, start) + valueTokens[random.nextInt ((int) std::size (valueTokens))] + text.substring (end);
    }

    /** A few byte-level edits: flips, overwrites, cuts, insertions. */
    juce::MemoryBlock mutateBytes (juce::MemoryBlock block, juce::Random& random, size_t firstByte)
    {
        // Makes one to four edits, none of them before firstByte, which lets a caller protect a
        // header. A cut can shrink the block to firstByte; the loop then stops, as no position
        // would be left to draw.
        for (int edits = random.nextInt (4) + 1; edits > 0 && block.getSize() > firstByte; --edits)
        {
            const auto position = firstByte + (size_t) random.nextInt ((int) (block.getSize() - firstByte));

            switch (random.nextInt (4))
            {
                case 0:
                    block[position] = (char) (block[position] ^ (1 << random.nextInt (8)));
                    break;
                case 1:
                    block[position] = (char) random.nextInt (256);
                    break;
                case 2:
                    // Keeps the bytes before position and drops the rest, as a truncated save
                    // would.
                    block.setSize (position);
                    break;
                default:
                {
                    const char inserted = insertedBytes[random.nextInt ((int) sizeof (insertedBytes))];
                    block.insert (&inserted, 1, position);
                    break;
                }
            }
        }

        return block;
    }

    // The text has to parse, since the result is dereferenced unchecked; mutateStateBlock tests
    // its text before calling.
    juce::MemoryBlock stateBlock (const juce::String& text)
    {
        juce::MemoryBlock xmlBlock;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (text), xmlBlock);
        return xmlBlock;
    }

    // Damages a state at one of four depths: any byte, only the length field, only the text, or a
    // single value inside XML that still parses. The later kinds get past the early checks and
    // reach the code that reads values. The block is laid out as 4 bytes of magic number, 4 of
    // length, the text and a final zero byte.
    juce::MemoryBlock mutateStateBlock (const juce::MemoryBlock& seed, juce::Random& random)
    {
        switch (random.nextInt (4))
        {
            case 0:
                return mutateBytes (seed, random, 0);
            case 1:
            {
                auto block = seed;
                // Either any 32-bit number, negative ones included, or one near the block's real
                // size, from -8 up to size + 7, where off-by-one errors would show.
                const auto length = random.nextBool() ? random.nextInt() : random.nextInt ((int) seed.getSize() + 16) - 8;
                block.copyFrom (&length, 4, 4);
                return block;
            }
            case 2:
                return mutateBytes (seed, random, 8);
            default:
            {
                // Skips the 8 header bytes; the 9 subtracted are those plus the terminating zero.
                const auto text = juce::String::fromUTF8 (static_cast<const char*> (seed.getData()) + 8, (int) seed.getSize() - 9);
                auto mutated = replaceOneValue (text, random);

                if (random.nextBool())
                    mutated = replaceOneValue (mutated, random);

                const auto xml = juce::parseXML (mutated);
                // Some tokens can make the XML unparsable; the undamaged seed is used for that
                // round instead.
                return xml != nullptr ? stateBlock (mutated) : seed;
            }
        }
    }

    void expectParametersInRange (VornProcessor& processor, const std::string& context)
    {
        for (const auto* id : parameterIDs)
        {
            const auto value = plainValue (processor, id);
            const auto range = processor.apvts.getParameter (id)->getNormalisableRange().getRange();
            // A failed assertion leaves this helper only, so the calling round carries on with its
            // own checks.
            ASSERT_TRUE (std::isfinite (value) && range.getStart() <= value && value <= range.getEnd())
                << id << " = " << value << " after " << context;
        }
    }

    bool isAcceptableState (const juce::MemoryBlock& block)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        // Asks JUCE's own decoder whether the block holds XML, then compares the root tag without
        // regard to case, so the handwritten lower-case seed counts as acceptable.
        return xml != nullptr && xml->getTagName().equalsIgnoreCase ("ZAVVORN");
    }
} // namespace

TEST (PresetFuzz, StateBlocks)
{
    juce::Random random (0x5eed1);
    VornProcessor processor;
    std::vector<juce::MemoryBlock> seeds;

    for (const int preset : { 0, 1, 7, 12 })
    {
        processor.presets.loadFactoryPreset (preset);
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        seeds.push_back (block);
    }

    // Unusual but well formed: a lower-case root with an extra attribute, a PARAM without a value,
    // an element that is not a PARAM, and one ordinary entry.
    seeds.push_back (stateBlock ("<zavvorn extra=\"1\"><PARAM id=\"a_drive\"/><NOTE id=\"lowcut\" value=\"300\"/><PARAM id=\"mix\" value=\"40\"/></zavvorn>"));

    int accepted = 0;

    for (int n = 0; n < 4000; ++n)
    {
        // Every fifth round uses plain random bytes, 800 of the 4000; the others damage a seed.
        const auto block = n % 5 == 0 ? randomBytes (random) : mutateStateBlock (seeds[(size_t) random.nextInt ((int) seeds.size())], random);
        const auto before = allValues (processor);
        const auto nameBefore = processor.presets.getCurrentPresetName();
        const bool acceptable = isAcceptableState (block);

        processor.setStateInformation (block.getData(), (int) block.getSize());

        const auto context = "block " + std::to_string (n);
        expectParametersInRange (processor, context);

        if (acceptable)
        {
            ++accepted;
        }
        else
        {
            // A rejected block must leave both the values and the preset name as they were, with
            // exact equality.
            ASSERT_EQ (allValues (processor), before) << context;
            ASSERT_EQ (processor.presets.getCurrentPresetName(), nameBefore) << context;
        }
    }

    // Both kinds were exercised.
    EXPECT_GT (accepted, 400);
    // Between a tenth and nine tenths of the rounds must be accepted; outside that, one of the two
    // branches above would hardly be tested.
    EXPECT_LT (accepted, 3600);
}

TEST (PresetFuzz, PresetFiles)
{
    // Declared first so that it is in place before the processor exists and the presets folder is
    // asked for, and is destroyed after the processor.
    zavtest::TestHome home;
    juce::Random random (0x5eed2);
    VornProcessor processor;
    std::vector<juce::String> seeds;
    const auto folder = PresetManager::getPresetsFolder();

    for (const int preset : { 0, 5, 12 })
    {
        processor.presets.loadFactoryPreset (preset);
        const auto file = folder.getChildFile ("Seed.zavp");
        ASSERT_TRUE (processor.presets.writePresetFile (file));
        seeds.push_back (file.loadFileAsString());
    }

    // Mixes lower-case and upper-case element names, carries an input value, and nests one entry
    // inside another element.
    seeds.push_back ("<zavpreset><p id=\"a_drive\" v=\"50\"/><P id=\"input\" v=\"6\"/><G><P id=\"mix\" v=\"1\"/></G></zavpreset>");

    const auto file = folder.getChildFile ("Fuzz.zavp");
    int accepted = 0;

    for (int n = 0; n < 2000; ++n)
    {
        const auto& seed = seeds[(size_t) random.nextInt ((int) seeds.size())];
        juce::MemoryBlock bytes;

        // Over 2000 rounds this gives 400 files of random bytes, 800 with byte edits and 800 with
        // up to two values replaced.
        if (n % 5 == 0)
            bytes = randomBytes (random);
        else if (n % 2 == 0)
            bytes = mutateBytes ({ seed.toRawUTF8(), seed.getNumBytesAsUTF8() }, random, 0);
        else
        {
            const auto text = replaceOneValue (replaceOneValue (seed, random), random);
            bytes = { text.toRawUTF8(), text.getNumBytesAsUTF8() };
        }

        // A new file each time: truncating or renaming would force a disk flush per case.
        ASSERT_TRUE (file.deleteFile());
        {
            // The inner scope closes the stream, so the bytes are in the file before it is loaded.
            // With no bytes to write, opening alone leaves an empty file, which is a case of its
            // own.
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());

            if (! bytes.isEmpty())
                out.write (bytes.getData(), bytes.getSize());
        }

        // Fresh input and output levels each round, because loading a preset must not touch them.
        // One seed carries input 6, so a loader that applied it would be noticed.
        setPlain (processor, "input", random.nextFloat() * 10.0f);
        setPlain (processor, "output", random.nextFloat() * -10.0f);
        processor.presets.setCurrentPresetName ("Before");
        // Taken after the levels are set, so that it describes the state just before loading.
        const auto before = allValues (processor);

        const auto context = "file " + std::to_string (n);
        const bool loaded = processor.presets.loadPresetFile (file);
        expectParametersInRange (processor, context);
        // Holds for accepted files as well as rejected ones, hence outside the branch below.
        ASSERT_EQ (plainValue (processor, "input"), before.at ("input")) << context;
        ASSERT_EQ (plainValue (processor, "output"), before.at ("output")) << context;

        if (loaded)
        {
            ++accepted;
            // The name comes from the file name without its extension, not from anything in the
            // file.
            ASSERT_EQ (processor.presets.getCurrentPresetName(), "Fuzz") << context;
        }
        else
        {
            ASSERT_EQ (allValues (processor), before) << context;
            ASSERT_EQ (processor.presets.getCurrentPresetName(), "Before") << context;
        }
    }

    EXPECT_GT (accepted, 200);
    EXPECT_LT (accepted, 1800);
}
