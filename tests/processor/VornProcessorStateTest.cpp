/*
 * Checks saving and restoring the processor's state and the program list built on the factory
 * presets. makeBlock() builds a block by hand, with a wrong magic or length on request, restore()
 * feeds it to setStateInformation, and stateOf() and xmlOf() bring the saved result back for
 * inspection. Accepted blocks are judged by comparing parameter values and the preset name with a
 * baseline; rejected blocks must leave that baseline and the saved bytes as they were. Tests on
 * notifications hook a local listener to the processor and detach it before it goes out of scope.
 */
#include "PresetTestSupport.h"

#include <cmath>

namespace
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"

    /** A state block around the given text; the length word is the text's unless given. */
    juce::MemoryBlock makeBlock (const juce::String& text, juce::int64 lengthWord = -1, juce::uint32 magicWord = magic)
    {
        juce::MemoryOutputStream out;
        // writeInt stores the low byte first, so 0x56 leads and the block starts with 'V'.
        out.writeInt ((int) magicWord);
        // The parameter is 64 bits wide so that 0xffffffff stays positive, misses the -1 default
        // and is written as the int -1; a 32-bit int would turn it into the default and write the
        // true length.
        out.writeInt ((int) (lengthWord >= 0 ? lengthWord : (juce::int64) text.getNumBytesAsUTF8()));
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    // Both strings go in unescaped, so they must not hold quotes, '&' or '<'.
    juce::String param (const char* id, const char* value)
    {
        return juce::String ("<PARAM id=\"") + id + "\" value=\"" + value + "\"/>";
    }

    juce::MemoryBlock stateOf (VornProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void restore (VornProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    // Null when JUCE does not accept the block, so callers assert on the pointer before using it.
    std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
    {
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    class VornProcessorStateTest : public ::testing::Test
    {
    protected:
        PresetManager& presets() { return processor.presets; }

        VornProcessor processor;
    };
} // namespace

TEST_F (VornProcessorStateTest, LayoutIsMagicLengthSingleLineXmlAndZero)
{
    const auto block = stateOf (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    const auto size = block.getSize();

    // Four bytes of magic, four of length and the closing zero make 9 bytes around the text, hence
    // size - 9 below. The length word does not count the zero.
    ASSERT_GT (size, 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), magic);
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) (size - 9));
    EXPECT_EQ (bytes[size - 1], 0);

    const auto text = std::string (reinterpret_cast<const char*> (bytes + 8), size - 9);
    // rfind with position 0 can only match at the start, which makes this a prefix test.
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <ZAVVORN ", 0), 0u) << text;
    EXPECT_EQ (text.find_first_of ("\r\n"), std::string::npos);
    EXPECT_EQ (text.find ('\0'), std::string::npos);

    const auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumAttributes(), 2);
    EXPECT_EQ (xml->getAttributeName (0), "preset");
    EXPECT_EQ (xml->getAttributeValue (0), "Default");
    EXPECT_EQ (xml->getAttributeName (1), "version");
    EXPECT_EQ (xml->getAttributeValue (1), "1.0.0");

    juce::StringArray ids;

    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
        ids.add (child->getStringAttribute ("id"));

    EXPECT_EQ (ids.size(), numParameters);

    for (const auto* id : parameterIDs)
        EXPECT_TRUE (ids.contains (id)) << id;
}

TEST_F (VornProcessorStateTest, SavingLeavesTheLiveStateAlone)
{
    processor.presets.setCurrentPresetName ("Lead");
    stateOf (processor);

    EXPECT_FALSE (processor.apvts.state.hasProperty ("preset"));
    EXPECT_FALSE (processor.apvts.state.hasProperty ("version"));
}

TEST_F (VornProcessorStateTest, SavingReplacesTheBlockContent)
{
    // Starting from a big block of zeros shows that saving neither appends nor keeps old bytes:
    // either would make the size disagree with the length word.
    juce::MemoryBlock block (100000, true);
    processor.getStateInformation (block);

    EXPECT_EQ (juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + 4), block.getSize() - 9);
}

TEST_F (VornProcessorStateTest, RoundTripRestoresEveryParameterAndTheName)
{
    scrambleParameters (processor);
    processor.presets.setCurrentPresetName ("Scrambled Lead");
    const auto saved = allValues (processor);
    const auto block = stateOf (processor);

    VornProcessor other;
    restore (other, block);

    for (const auto& [id, value] : saved)
        EXPECT_EQ (plainValue (other, id), value) << id;

    EXPECT_EQ (other.presets.getCurrentPresetName(), "Scrambled Lead");
    EXPECT_EQ (stateOf (other), block);
}

TEST_F (VornProcessorStateTest, NameIsRestoredBeforeTheParameters)
{
    struct NameAtChange : juce::AudioProcessorValueTreeState::Listener
    {
        explicit NameAtChange (PresetManager& p)
            : presets (p)
        {}
        // Runs while the restore is still applying values, so it captures the name as a listener
        // sees it at that moment.
        void parameterChanged (const juce::String&, float) override { seen = presets.getCurrentPresetName(); }

        PresetManager& presets;
        juce::String seen;
    } listener (processor.presets);

    // 50 differs from the default of 35, so the restore really changes the value and the callback
    // fires.
    processor.apvts.addParameterListener ("a_drive", &listener);
    restore (processor, makeBlock ("<ZAVVORN preset=\"Restored\">" + param ("a_drive", "50.0") + "</ZAVVORN>"));
    processor.apvts.removeParameterListener ("a_drive", &listener);

    EXPECT_EQ (listener.seen, "Restored");
}

TEST_F (VornProcessorStateTest, AcceptedBlocks)
{
    scrambleParameters (processor);
    // Taken once for the whole table, which relies on scrambleParameters giving the same values on
    // each call.
    const auto scrambled = allValues (processor);

    const struct
    {
        const char* what;
        juce::MemoryBlock block;
        const char* name;
        // Only the differences from the scrambled values: a parameter without a PARAM child keeps
        // the value it had, so a root without children changes the name alone.
        Values changes;
    } cases[] = {
        { "root in lower case", makeBlock ("<zavvorn preset=\"Low\">" + param ("a_drive", "50.0") + "</zavvorn>"), "Low", { { "a_drive", 50 } } },
        { "no preset attribute", makeBlock ("<ZAVVORN>" + param ("a_drive", "50.0") + "</ZAVVORN>"), "Default", { { "a_drive", 50 } } },
        { "empty preset attribute", makeBlock ("<ZAVVORN preset=\"\"/>"), "", {} },
        { "other version", makeBlock ("<ZAVVORN preset=\"P\" version=\"9.9\">" + param ("mix", "40.0") + "</ZAVVORN>"), "P", { { "mix", 40 } } },
        { "some parameters only", makeBlock ("<ZAVVORN preset=\"Some\">" + param ("lowcut", "300.0") + param ("output", "-6.0") + "</ZAVVORN>"), "Some", { { "lowcut", 300 }, { "output", -6 } } },
        { "PARAM without value takes the default", makeBlock ("<ZAVVORN preset=\"D\"><PARAM id=\"a_drive\"/></ZAVVORN>"), "D", { { "a_drive", 35 } } },
        { "length word beyond the data", makeBlock ("<ZAVVORN preset=\"Cut\">" + param ("a_shape", "12.0") + "</ZAVVORN>", 1000000), "Cut", { { "a_shape", 12 } } },
        { "NaN takes the default, infinities and values beyond the float range clamp",
          makeBlock ("<ZAVVORN preset=\"N\">" + param ("a_drive", "nan") + param ("b_drive", "NaN") + param ("lowcut", "inf") + param ("a_tone", "-inf")
                     + param ("highcut", "1e999") + param ("mix", "1e300") + param ("b_shape", "12.0") + param ("dynamic", "1e39")
                     + param ("b_tone", "-1e39") + param ("a_shape", "-1e999") + "</ZAVVORN>"),
          "N",
          {
              { "a_drive", 35 },
              { "b_drive", 30 },
              { "lowcut", 2000 },
              { "a_tone", -100 },
              { "highcut", 20000 },
              { "mix", 100 },
              { "b_shape", 12 },
              { "dynamic", 100 },
              { "b_tone", -100 },
              { "a_shape", 0 },
          } },
        { "exponents beyond the int range clamp or read 0 as the reader's rule says",
          makeBlock ("<ZAVVORN preset=\"E\">" + param ("highcut", "1e2147483648") + param ("a_drive", "1e4294967296") + param ("a_tone", "-1e2147483648")
                     + param ("lowcut", "1e-2147483648") + param ("mix", "50e-4294967295") + "</ZAVVORN>"),
          "E",
          { { "highcut", 20000 }, { "a_drive", 100 }, { "a_tone", -100 }, { "lowcut", 20 }, { "mix", 0 } } },
    };

    for (const auto& c : cases)
    {
        scrambleParameters (processor);
        // A name that no case expects, so a restore that leaves the name alone is noticed, also
        // where the result is "Default" or empty.
        presets().setCurrentPresetName ("Before");
        restore (processor, c.block);

        expectValues (processor, withChanges (scrambled, c.changes), c.what);
        EXPECT_EQ (presets().getCurrentPresetName(), c.name) << c.what;

        const auto next = xmlOf (stateOf (processor));
        ASSERT_NE (next, nullptr);
        // A lower-case root or a foreign version is accepted on reading but not carried into the
        // next save.
        EXPECT_EQ (next->getTagName(), "ZAVVORN") << c.what;
        EXPECT_EQ (next->getStringAttribute ("version"), "1.0.0") << c.what;
    }
}

TEST_F (VornProcessorStateTest, ValueThatIsNotFiniteNeverReachesTheEngine)
{
    restore (processor, makeBlock ("<ZAVVORN>" + param ("a_drive", "nan") + param ("input", "inf") + param ("output", "-inf") + "</ZAVVORN>"));

    for (const auto* id : parameterIDs)
        EXPECT_TRUE (std::isfinite (plainValue (processor, id))) << id;

    // NaN takes the default; infinities clamp to the range ends.
    const auto settings = processor.readSettings();
    EXPECT_FLOAT_EQ (settings.a.drive, 0.35f);
    EXPECT_FLOAT_EQ (settings.inputDb, 24.0f);
    EXPECT_FLOAT_EQ (settings.outputDb, -24.0f);
}

TEST_F (VornProcessorStateTest, RestoredExtrasStayAndComeBeforeTheName)
{
    restore (processor, makeBlock ("<ZAVVORN extra=\"kept\" version=\"0.1\" preset=\"Old\"><NOTE text=\"hi\"/>" + param ("a_mix", "20.0") + "</ZAVVORN>"));
    processor.presets.setCurrentPresetName ("New");

    const auto xml = xmlOf (stateOf (processor));
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumAttributes(), 3);
    EXPECT_EQ (xml->getAttributeName (0), "extra");
    EXPECT_EQ (xml->getAttributeName (1), "version");
    // The restored version keeps its place before the name and takes the new value: "0.1" becomes
    // "1.0.0" at index 1, while a fresh state has the name first.
    EXPECT_EQ (xml->getAttributeValue (1), "1.0.0");
    EXPECT_EQ (xml->getAttributeName (2), "preset");
    EXPECT_EQ (xml->getAttributeValue (2), "New");
    EXPECT_NE (xml->getChildByName ("NOTE"), nullptr);
}

TEST_F (VornProcessorStateTest, BadBlocksChangeNothing)
{
    const auto valid = "<ZAVVORN preset=\"Bad\">" + param ("a_drive", "50.0") + "</ZAVVORN>";
    const auto validBlock = makeBlock (valid);

    const struct
    {
        // The cases cover a header without text, a wrong magic, an unusable length, text that does
        // not parse and a wrong root tag. 0xffffffff becomes a length of -1, and a length of 20
        // ends right after the name Bad, inside the open attribute.
        const char* what;
        juce::MemoryBlock block;
    } cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (validBlock.getData(), 8) },
        { "header only, cut", juce::MemoryBlock (validBlock.getData(), 5) },
        { "other magic", makeBlock (valid, -1, 0x21324357) },
        { "magic in big-endian order", makeBlock (valid, -1, 0x56433221) },
        { "length zero", makeBlock (valid, 0) },
        { "negative length", makeBlock (valid, 0xffffffff) },
        { "not XML", makeBlock ("preset=Bad a_drive=50") },
        { "cut inside the XML", makeBlock (valid, 20) },
        { "other root", makeBlock ("<ZAVPRESET preset=\"Bad\">" + param ("a_drive", "50.0") + "</ZAVPRESET>") },
        { "root with a longer name", makeBlock ("<ZAVVORNX preset=\"Bad\">" + param ("a_drive", "50.0") + "</ZAVVORNX>") },
    };

    scrambleParameters (processor);
    presets().setCurrentPresetName ("Kept");
    const auto before = allValues (processor);
    // The saved bytes are compared as well as the values, since they also show extra attributes or
    // children that a rejected block might have left behind.
    const auto stateBefore = stateOf (processor);

    for (const auto& c : cases)
    {
        restore (processor, c.block);
        expectValues (processor, before, c.what);
        EXPECT_EQ (presets().getCurrentPresetName(), "Kept") << c.what;
        EXPECT_EQ (stateOf (processor), stateBefore) << c.what;
    }

    processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (stateOf (processor), stateBefore);
}

//==============================================================================
TEST_F (VornProcessorStateTest, ProgramsAreTheFactoryPresets)
{
    EXPECT_EQ (processor.getNumPrograms(), 15);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (3), "Tube Glow");
    EXPECT_EQ (processor.getProgramName (14), "Subtle Saturation");
    EXPECT_EQ (processor.getProgramName (-1), "");
    EXPECT_EQ (processor.getProgramName (15), "");

    processor.setCurrentProgram (7);
    EXPECT_EQ (processor.presets.getCurrentPresetName(), "Phone");
    EXPECT_EQ (plainValue (processor, "a_type"), 7.0f);
    // The current index stays 0 although preset 7 is loaded; the loaded preset shows in the name
    // and the values instead.
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    processor.changeProgramName (7, "Renamed");
    EXPECT_EQ (processor.getProgramName (7), "Phone");

    const auto before = allValues (processor);
    // Valid indices are 0 to 14, so these two lie just outside either end and must load nothing.
    processor.setCurrentProgram (15);
    processor.setCurrentProgram (-1);
    expectValues (processor, before);
    EXPECT_EQ (processor.presets.getCurrentPresetName(), "Phone");
}

TEST_F (VornProcessorStateTest, RestoredSwitchesHoldExactlyTheRestoredPosition)
{
    // In-between host values on the same side of 0.5 as the saved positions.
    const struct
    {
        const char* id;
        // Positions are normalised. 0.88 reads as on just like 1.0, 0.39 as off just like 0.0, and
        // 0.5 itself counts as on, so moving to inBetween changes the raw position but not the
        // setting.
        float saved, inBetween;
    } switches[] = { { "a_on", 1.0f, 0.88f }, { "b_on", 0.0f, 0.39f }, { "vocalsafe", 1.0f, 0.5f }, { "autogain", 0.0f, 0.01f } };

    scrambleParameters (processor);

    for (const auto& s : switches)
        setPlain (processor, s.id, s.saved);

    const auto block = stateOf (processor);
    const auto values = allValues (processor);

    for (const auto& s : switches)
        processor.apvts.getParameter (s.id)->setValueNotifyingHost (s.inBetween);

    struct ChangedParameters : juce::AudioProcessorListener
    {
        // index is the host's parameter order, which has to match parameterIDs for the key to be
        // right. Repeated reports of one id keep the last value.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { changed[parameterIDs[(size_t) index]] = value; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::map<juce::String, float> changed;
    } host;

    // Attached only after the in-between moves, so the map holds what the restore reported and
    // nothing from the setup.
    processor.addListener (&host);
    restore (processor, block);
    processor.removeListener (&host);

    for (const auto& s : switches)
    {
        // getValue() gives the raw position, so a restore that compares only on and off and skips
        // the switch would leave 0.88 here for a_on.
        EXPECT_EQ (processor.apvts.getParameter (s.id)->getValue(), s.saved) << s.id;
        EXPECT_EQ (host.changed[s.id], s.saved) << s.id;
    }

    // Only the switches were reported, and no value the sound reads moved.
    EXPECT_EQ (host.changed.size(), std::size (switches));
    EXPECT_EQ (allValues (processor), values);
}

TEST_F (VornProcessorStateTest, DeeplyNestedBlocksAreRefusedWithoutExhaustingASmallStack)
{
    // 64 and 65 sit on either side of the accepted depth; 100000 is there to exhaust the stack if
    // the nesting were followed by recursion.
    for (const int depth : { 3, 50, 64, 65, 100, 100000 })
    {
        scrambleParameters (processor);
        presets().setCurrentPresetName ("Kept");
        const auto before = allValues (processor);
        const auto block = makeBlock ("<ZAVVORN preset=\"Deep\">" + param ("a_drive", "50.0") + nestedInsideRoot (depth, "N") + "</ZAVVORN>");

        // The lambda captures by reference and its effect is checked on the next lines, so
        // runOnSmallStack may return only after it has finished.
        runOnSmallStack ([&] { restore (processor, block); });

        const bool accepted = depth <= 64;
        expectValues (processor, accepted ? withChanges (before, { { "a_drive", 50 } }) : before, "depth " + std::to_string (depth));
        EXPECT_EQ (presets().getCurrentPresetName(), accepted ? "Deep" : "Kept") << depth;
    }
}
