/*
 * Chooses programs and saves, changes and restores states through the hosted instance, then reads
 * what was applied from the saved XML. Reading goes inwards: the host's state is unwrapped to the
 * component's bytes, and the plug-in's XML block is parsed from their front. The damage test goes
 * the other way, building component bytes by hand and wrapping them in an otherwise valid host
 * state. Values are set by parameter name as normalised 0 to 1, but are compared by id in the
 * units the state stores, so 0.2 for Drive A is expected as 20.
 */
#include "HostedPlugin.h"

#include <cstring>
#include <limits>
#include <optional>
#include <vector>

// Host programs and the component state as JUCE's VST3 host sees them. What the plug-in applied
// is read back from its own state block inside the component state.

namespace
{
    // Serves both as the identifier that ends the component state and as the type of the value
    // tree stored in front of it.
    constexpr const char* privateDataMagic = "JUCEPrivateData";

    /** The component's state ("IComponent") inside the host's saved state. */
    juce::MemoryBlock componentState (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock hostState;
        instance.getStateInformation (hostState);

        const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        juce::MemoryBlock bytes;

        // The bytes stay empty when the host state does not parse or has no such element, so
        // callers see an empty block rather than a crash.
        if (xml != nullptr)
            if (auto* component = xml->getChildByName ("IComponent"))
                bytes.fromBase64Encoding (component->getAllSubText());

        return bytes;
    }

    /** The plug-in's state block at the start of the component state. */
    std::unique_ptr<juce::XmlElement> pluginState (juce::AudioPluginInstance& instance)
    {
        const auto bytes = componentState (instance);
        // The block carries its own length in its header, so the private part behind it does not
        // disturb the parsing. The result is null for bytes that do not start with such a block.
        return juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
    }

    /** The host's saved state with the component's state replaced by these bytes. */
    juce::MemoryBlock withComponentState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& bytes)
    {
        // Starts from the instance's current state, so everything around the component element
        // stays as the host wrote it. The result is empty if that element is not found.
        juce::MemoryBlock hostState;
        instance.getStateInformation (hostState);
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        juce::MemoryBlock result;

        if (xml != nullptr)
        {
            if (auto* component = xml->getChildByName ("IComponent"))
            {
                // The old text has to go first: adding text appends another text element, and
                // reading the element back joins all of them.
                component->deleteAllTextElements();
                component->addTextElement (bytes.toBase64Encoding());
                juce::AudioProcessor::copyXmlToBinary (*xml, result);
            }
        }

        return result;
    }

    /** A component state: the plug-in's block, then JUCE's private part around `privateData`,
        with `storedSize` as its size word (the true size unless given). */
    juce::MemoryBlock withPrivatePart (const juce::MemoryBlock& block, const juce::MemoryBlock& privateData, std::optional<juce::uint64> storedSize = {})
    {
        // The order is block, eight zero bytes, private data, eight-byte size, identifier. With an
        // empty block and no private data that makes 8 + 0 + 8 + 15 = 31 bytes.
        juce::MemoryOutputStream out;
        out.write (block.getData(), block.getSize());
        out.writeInt64 (0);
        out.write (privateData.getData(), privateData.getSize());
        // A given size changes only this word and not the data written before it, which is how a
        // state can claim more bytes than it has.
        out.writeInt64 ((juce::int64) storedSize.value_or (privateData.getSize()));
        // Writes the letters without a closing zero, so the state ends with the last letter of the
        // identifier.
        out << privateDataMagic;
        return out.getMemoryBlock();
    }

    /** The bytes of a value tree of this type, as juce::ValueTree::writeToStream writes them:
        its type, properties (name and value) and the child count given, followed by `children`. */
    juce::MemoryBlock treeBytes (const char* type, const std::vector<std::pair<const char*, juce::MemoryBlock>>& properties, int numChildren, const juce::MemoryBlock& children = {})
    {
        // Nothing checks the child count against the children passed in, so a tree can announce
        // children that do not follow.
        juce::MemoryOutputStream out;
        out.writeString (type);
        out.writeCompressedInt ((int) properties.size());

        for (const auto& [name, value] : properties)
        {
            out.writeString (name);
            out.write (value.getData(), value.getSize());
        }

        out.writeCompressedInt (numChildren);
        out.write (children.getData(), children.getSize());
        return out.getMemoryBlock();
    }

    // The bytes of one value as a tree stores it: a compressed size, a type marker and the
    // content. A true is the size 1 and the marker 2, the same ending that nestedArrays writes by
    // hand.
    juce::MemoryBlock varBytes (const juce::var& value)
    {
        juce::MemoryOutputStream out;
        value.writeToStream (out);
        return out.getMemoryBlock();
    }

    /** A chain of `depth` trees, each the only child of the one before. */
    juce::MemoryBlock nestedChildren (int depth)
    {
        // The lengths are given because the literals contain zero bytes, at which a plain C string
        // would end.
        const juce::MemoryBlock level ("N\0\0\x01\x01", 5); // type "N", no properties, one child
        const juce::MemoryBlock last ("N\0\0\0", 4);
        juce::MemoryOutputStream out;

        // A depth of 3 gives two levels of 5 bytes and a last one of 4, 14 bytes in all. Writing
        // the levels one after another keeps the building itself free of recursion, however deep
        // the chain.
        for (int i = 0; i < depth - 1; ++i)
            out << level;

        out << last;
        return out.getMemoryBlock();
    }

    /** A var: arrays nested `depth` deep around a true, each the only element of the one before. */
    juce::MemoryBlock nestedArrays (int depth)
    {
        // Sizes from the inside out: each array is its marker, its count and the array inside.
        const auto compressedSize = [] (int n) {
            // A compressed int is a length byte followed by only the bytes it needs, so its size
            // grows with the number: 2 bytes for 6, but 3 bytes for 300.
            juce::MemoryOutputStream out;
            out.writeCompressedInt (n);
            return (int) out.getDataSize();
        };

        // Entry i is the size of a value with i arrays around the true, without the size word in
        // front of it.
        std::vector<int> sizes { 1 }; // the true: its marker only

        // One array around the true takes 1 for the marker, 2 for the count, 2 for the inner size
        // word and 1 for the true, which is 6. Two arrays take 1 + 2 + 2 + 6 = 11.
        for (int i = 0; i < depth; ++i)
            sizes.push_back (1 + compressedSize (1) + compressedSize (sizes.back()) + sizes.back());

        juce::MemoryOutputStream out;

        // The outermost array is written first, and its size must already cover everything inside
        // it. That is why all sizes are worked out before the first byte is written.
        for (int i = depth; i > 0; --i)
        {
            out.writeCompressedInt (sizes[(size_t) i]);
            out.writeByte (7); // array
            out.writeCompressedInt (1);
        }

        out.writeCompressedInt (1);
        out.writeByte (2); // true
        return out.getMemoryBlock();
    }

    // Returns -1000 when the id or its value is absent. That is far from the values expected here,
    // so the caller's comparison fails as well.
    double storedValue (const juce::XmlElement& state, const char* id)
    {
        if (auto* element = state.getChildByAttribute ("id", id))
            return element->getDoubleAttribute ("value", -1000.0);

        ADD_FAILURE() << "no PARAM " << id;
        return -1000.0;
    }

    // Adds the two steps these tests share: moving a parameter as a host would, and comparing the
    // saved state with expected values.
    class Vst3ProgramsTest : public HostedPluginTest
    {
    protected:
        /** Sets a parameter the way host automation does, by its name. */
        void setNormalised (const juce::String& name, float value)
        {
            auto* parameter = plugin.parameter (name);
            // A failed assertion leaves only this helper; the calling test goes on with its next
            // line.
            ASSERT_NE (parameter, nullptr) << name;
            parameter->setValueNotifyingHost (value);
        }

        // Takes a fresh state on each call, so it sees the plug-in as it is now. With an empty
        // list of values only the preset name is compared. The small tolerance leaves room for
        // rounding between a normalised float and the stored number.
        void expectApplied (const char* context, const char* name, std::initializer_list<std::pair<const char*, double>> values)
        {
            const auto state = pluginState (instance());
            ASSERT_NE (state, nullptr) << context;
            EXPECT_EQ (state->getStringAttribute ("preset"), name) << context;

            for (const auto& [id, value] : values)
                EXPECT_NEAR (storedValue (*state, id), value, 1.0e-4) << id << " " << context;
        }
    };
} // namespace

TEST_F (Vst3ProgramsTest, ListsTheFifteenFactoryPresets)
{
    // The position in this list is the program index used by the other tests: 3 is Tube Glow, 7 is
    // Phone and 11 is Fuzz Monster.
    const juce::StringArray names { "Default", "HALVENTA - DORVA", "Warm Tape", "Tube Glow", "Gritty Rap",
                                    "Trap Distort", "Rock Scream", "Phone", "Megaphone", "Old Radio",
                                    "Lo-Fi Crush", "Fuzz Monster", "Folded Robot", "Parallel Grit", "Subtle Saturation" };

    ASSERT_EQ (instance().getNumPrograms(), names.size());

    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ (instance().getProgramName (i), names[i]) << i;

    auto* program = plugin.parameter ("Program");
    ASSERT_NE (program, nullptr);
    EXPECT_EQ (program->getNumSteps(), 15);
    // Fifteen programs have the indices 0 to 14, so program i lies at i / 14 of the normalised
    // range.
    EXPECT_EQ (program->getText (3.0f / 14.0f, 100), "Tube Glow");
}

TEST_F (Vst3ProgramsTest, ChoosingAProgramTwiceAppliesItTwice)
{
    instance().setCurrentProgram (3);
    expectApplied ("first choice", "Tube Glow", { { "a_drive", 50 }, { "a_shape", 60 }, { "b_on", 1 }, { "lowcut", 90 }, { "mix", 70 } });

    // The host reports the program it chose, while the plug-in itself stays at program 0.
    EXPECT_EQ (instance().getCurrentProgram(), 3);

    setNormalised ("Drive A", 0.2f);
    expectApplied ("after the change", "Tube Glow", { { "a_drive", 20 } });

    // The index is already 3 here. Acting only on a changed index would leave Drive A at 20
    // instead of bringing back the preset's 50.
    instance().setCurrentProgram (3);
    expectApplied ("second choice", "Tube Glow", { { "a_drive", 50 } });
}

TEST_F (Vst3ProgramsTest, ChoosingProgramZeroAppliesNothing)
{
    instance().setCurrentProgram (7);
    setNormalised ("Drive A", 0.2f);
    setNormalised ("Mix", 0.4f);

    instance().setCurrentProgram (0);

    // Drive and mix keep the two edits, while type, low cut and the preset name still come from
    // program 7.
    expectApplied ("program 0", "Phone", { { "a_drive", 20 }, { "mix", 40 }, { "a_type", 7 }, { "lowcut", 400 } });
}

TEST_F (Vst3ProgramsTest, ComponentStateIsTheBlockFollowedByPrivateData)
{
    const auto bytes = componentState (instance());
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    const auto magicLength = std::strlen (privateDataMagic);

    // The smallest layout is 9 bytes around the XML text, two eight-byte words and the 15-letter
    // identifier, 40 bytes together. Anything shorter would make the reads below leave the buffer.
    ASSERT_GT (size, 9 + 2 * sizeof (juce::int64) + magicLength);
    EXPECT_EQ (std::string (data, 4), "VC2!");

    // The header is four letters and a four-byte text length. The length leaves out those 8 bytes
    // and the closing zero, hence the 9.
    const auto blockSize = (size_t) juce::ByteOrder::littleEndianInt (data + 4) + 9;
    ASSERT_LT (blockSize, size);
    EXPECT_EQ (data[blockSize - 1], 0);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt64 (data + blockSize), 0);

    EXPECT_EQ (std::string (data + size - magicLength, magicLength), privateDataMagic);
    // Found from the end, as the size word stands directly before the identifier.
    const auto privateSize = (size_t) juce::ByteOrder::littleEndianInt64 (data + size - magicLength - sizeof (juce::int64));
    // All parts together must give the whole size, so no unexplained bytes can hide between them.
    EXPECT_EQ (blockSize + sizeof (juce::int64) + privateSize + sizeof (juce::int64) + magicLength, size);

    const auto privateData = juce::ValueTree::readFromData (data + blockSize + sizeof (juce::int64), privateSize);
    EXPECT_TRUE (privateData.hasType (privateDataMagic));
    EXPECT_TRUE (privateData.hasProperty ("Bypass"));

    const auto state = juce::AudioProcessor::getXmlFromBinary (data, (int) size);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getTagName(), "ZAVVORN");
    EXPECT_EQ (state->getStringAttribute ("preset"), "Default");
    EXPECT_EQ (state->getStringAttribute ("version"), "1.0.0");
    // The host lists 23 parameters, but the block holds 21 elements; Bypass was found in the
    // private part above.
    EXPECT_EQ (state->getNumChildElements(), 21);
}

TEST_F (Vst3ProgramsTest, SavedHostStateRestoresTheSound)
{
    instance().setCurrentProgram (3);
    setNormalised ("Drive A", 0.2f);

    juce::MemoryBlock saved;
    instance().getStateInformation (saved);

    // Moves drive and preset name away from the saved ones, so the restore has something to undo.
    instance().setCurrentProgram (11);
    expectApplied ("other program", "Fuzz Monster", { { "a_drive", 85 } });

    instance().setStateInformation (saved.getData(), (int) saved.getSize());
    expectApplied ("restored", "Tube Glow", { { "a_drive", 20 }, { "a_shape", 60 }, { "mix", 70 } });
}

TEST_F (Vst3ProgramsTest, AnEditorOpenedAfterAProgramChangeShowsThatProgram)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (./scripts/test provides one)";

    instance().setCurrentProgram (7);
    ASSERT_EQ (instance().getProgramName (instance().getCurrentProgram()), "Phone");

    // The editor's preset box shows the processor's current preset name, which the state carries.
    expectApplied ("program 7", "Phone", {});

    auto* editor = instance().createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);
    {
        // The window's scope ends before the last check, which therefore also shows that opening
        // and closing the editor left the preset alone.
        HostWindow window (editor);
        runMessages (300);
        EXPECT_TRUE (editor->isShowing());
    }
    runMessages (100);
    expectApplied ("after the editor closed", "Phone", {});
}

TEST_F (Vst3ProgramsTest, RestoredSwitchesReportExactlyOffOrOn)
{
    // Each saved position, then host values on the same side of 0.5 that the restore must replace.
    const struct
    {
        const char* name;
        float saved, inBetween;
    } switches[] = { { "Stage A", 1.0f, 0.88f }, { "Stage B", 0.0f, 0.39f }, { "Vocal Safe", 0.0f, 0.49f }, { "Auto Gain", 1.0f, 0.51f } };

    for (const auto& s : switches)
        setNormalised (s.name, s.saved);

    juce::MemoryBlock saved;
    instance().getStateInformation (saved);

    for (const auto& s : switches)
        setNormalised (s.name, s.inBetween);

    // The host reads the in-between value back before the restore.
    EXPECT_EQ (plugin.parameter ("Stage B")->getValue(), 0.39f);

    // For Stage B, 0.39 and 0.0 both mean off. A restore that passed on only a change between off
    // and on would leave the host at 0.39.
    instance().setStateInformation (saved.getData(), (int) saved.getSize());

    for (const auto& s : switches)
        EXPECT_EQ (plugin.parameter (s.name)->getValue(), s.saved) << s.name;

    expectApplied ("restored", "Default", { { "a_on", 1 }, { "b_on", 0 }, { "vocalsafe", 0 }, { "autogain", 1 } });
}

TEST_F (Vst3ProgramsTest, DamagedPrivateStateIsIgnoredAndThePluginsOwnBlockRestored)
{
    instance().setCurrentProgram (3);
    // A drive of 20 belongs neither to program 3, which has 50, nor to program 11, which has 85,
    // so it can only come from the saved block.
    setNormalised ("Drive A", 0.2f);
    const auto saved = componentState (instance());
    // Cuts the plug-in's own block out of the real state: its text length plus the 9 bytes of
    // header and closing zero.
    const auto block = juce::MemoryBlock (saved.getData(), (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (saved.getData()) + 4) + 9);

    // A well-formed private tree, so that in the cases using it only the size word or the cut is
    // at fault.
    const auto bypassOn = treeBytes (privateDataMagic, { { "Bypass", varBytes (true) } }, 0);
    const auto magicLength = std::strlen (privateDataMagic);

    // Some cases give a false size for a good tree, others give the true size of a tree that is
    // itself broken, and the rest cut the state short. In the property count, the byte 4 announces
    // four bytes, lowest first, which make 2^31 - 1.
    const struct
    {
        const char* what;
        juce::MemoryBlock componentState;
    } cases[] = {
        { "size larger than the whole state", withPrivatePart (block, bypassOn, saved.getSize() + 1000) },
        { "size one byte too large", withPrivatePart (block, bypassOn, block.getSize() + bypassOn.getSize() + 1) },
        { "size of 2^63 - 1", withPrivatePart (block, bypassOn, (juce::uint64) std::numeric_limits<juce::int64>::max()) },
        { "size of -1", withPrivatePart (block, bypassOn, std::numeric_limits<juce::uint64>::max()) },
        { "300,000 nested children", withPrivatePart (block, treeBytes (privateDataMagic, {}, 1, nestedChildren (300000))) },
        { "a child count of 2^31 - 1", withPrivatePart (block, treeBytes (privateDataMagic, {}, std::numeric_limits<int>::max())) },
        { "a property count of 2^31 - 1", withPrivatePart (block, juce::MemoryBlock ("JUCEPrivateData\0\x04\xff\xff\xff\x7f", 21)) },
        { "a Bypass of 300,000 nested arrays", withPrivatePart (block, treeBytes (privateDataMagic, { { "Bypass", nestedArrays (300000) } }, 0)) },
        { "a value larger than the data", withPrivatePart (block, treeBytes (privateDataMagic, { { "Bypass", juce::MemoryBlock ("\x04\x00\x00\x00\x7f\x08", 6) } }, 0)) },
        { "the private tree cut in half", withPrivatePart (block, juce::MemoryBlock (bypassOn.getData(), bypassOn.getSize() / 2)) },
        { "the state cut inside the private part", juce::MemoryBlock (saved.getData(), block.getSize() + 12) },
        { "the identifier cut", juce::MemoryBlock (saved.getData(), saved.getSize() - 3) },
        { "a size word and identifier only", withPrivatePart ({}, {}, 100) },
        { "the identifier alone", juce::MemoryBlock (privateDataMagic, magicLength) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from program 11, so a restored block (drive 20) and an untouched
        // plug-in (drive 85) cannot be confused.
        instance().setCurrentProgram (11);
        const auto damaged = withComponentState (instance(), c.componentState);
        // An empty result would mean the bytes were never put into the host state, and the case
        // would test nothing.
        ASSERT_FALSE (damaged.isEmpty());

        instance().setStateInformation (damaged.getData(), (int) damaged.getSize());

        // The last two cases are 31 and 15 bytes long and contain no plug-in block, so program 11
        // must stay. The others still hold the whole block in front of the damage.
        if (c.componentState.getSize() >= block.getSize())
            expectApplied (c.what, "Tube Glow", { { "a_drive", 20 }, { "a_shape", 60 }, { "mix", 70 } });
        else
            expectApplied (c.what, "Fuzz Monster", { { "a_drive", 85 } });

        // And the plug-in still processes.
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        buffer.clear();
        // The output is not compared; the call only has to come back after the damaged state.
        instance().processBlock (buffer, midi);
    }
}

TEST_F (Vst3ProgramsTest, IntactPrivateStateStillRestoresTheBypass)
{
    auto* bypass = plugin.parameter ("Bypass");
    ASSERT_NE (bypass, nullptr);

    // Both positions are tried, so a restore that always ended on one fixed value would fail in
    // one of the rounds.
    for (const float saved : { 1.0f, 0.0f })
    {
        bypass->setValueNotifyingHost (saved);
        juce::MemoryBlock state;
        instance().getStateInformation (state);

        // The opposite position is set after saving; without it the bypass would pass even if the
        // restore did nothing.
        bypass->setValueNotifyingHost (1.0f - saved);
        instance().setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (bypass->getValue(), saved);
    }
}
