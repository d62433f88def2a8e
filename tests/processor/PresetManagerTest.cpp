/*
 * Checks how a PresetManager lists, loads, writes and steps through presets, using real files
 * under a test home folder and a full VornProcessor. The tests put parameters in a known or
 * scrambled state, call the manager, then compare plain parameter values, file names and the
 * current preset name. Several of them rely on one numbering: the factory presets take indices 0
 * to 14 and the listed user files follow from 15, in a ring that wraps at both ends. Where the
 * rounds of a table must not affect each other, each sets up again the folder, values or name it
 * depends on.
 */
#include "PresetTestSupport.h"
#include "ScopedFifo.h"

#include <unistd.h>

namespace
{
    // Members are built in declaration order and destroyed in reverse, so the home folder is set
    // up before the processor exists and outlives it. GoogleTest makes a new fixture for each
    // test, so no preset name or parameter value carries over between tests.
    class PresetManagerTest : public ::testing::Test
    {
    protected:
        // Wraps the given elements in a valid root and returns the written file. The elements go
        // in verbatim, so callers supply their own markup and line ends. An empty string gives a
        // preset that is accepted but sets no parameter. The name comes without its extension: "b"
        // ends up listed as "b.zavp".
        juce::File userFile (const juce::String& name, const juce::String& elements)
        {
            return home.writePreset (name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ZAVPRESET product=\"ZAV-VORN\">\r\n"
                                               + elements + "</ZAVPRESET>\r\n");
        }

        zavtest::TestHome home;
        VornProcessor processor;
        // Binds to a member of the processor, so it has to stay declared below it.
        PresetManager& presets = processor.presets;
    };

    /** Counts the gestures each parameter receives. */
    struct GestureCounter : juce::AudioProcessorListener
    {
        // JUCE declares both of these callbacks pure virtual, so they need bodies even though only
        // gestures are counted.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
        {
            // The listener gets only an index, so this relies on parameterIDs being in the same
            // order as the processor's parameters.
            ++begun[parameterIDs[(size_t) index]];
        }

        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
        {
            ++ended[parameterIDs[(size_t) index]];
        }

        // Indexing a map with an unknown ID inserts a count of 0. The counters therefore need no
        // setup, and a parameter without gestures compares as 0.
        std::map<juce::String, int> begun, ended;
    };

    // Keeps the order of the files, so a comparison with a literal list also checks the sorting.
    juce::StringArray fileNames (const juce::Array<juce::File>& files)
    {
        juce::StringArray names;

        for (const auto& file : files)
            names.add (file.getFileName());

        return names;
    }
} // namespace

TEST_F (PresetManagerTest, ExcludesInputAndOutputOnly)
{
    EXPECT_EQ (presets.excludedIDs, juce::StringArray ({ "input", "output" }));
    EXPECT_TRUE (presets.isExcluded ("input"));
    // Excluded IDs match case-sensitively.
    EXPECT_FALSE (presets.isExcluded ("Input"));
    EXPECT_FALSE (presets.isExcluded ("a_drive"));
}

TEST_F (PresetManagerTest, FactoryIndexOutOfRangeChangesNothing)
{
    // Values away from the defaults make a stray reset visible, which would go unnoticed on a
    // fresh processor.
    scrambleParameters (processor);
    presets.setCurrentPresetName ("Mine");
    const auto before = allValues (processor);

    // One below the range, the first index past the 15 factory presets, and one far beyond.
    for (const int index : { -1, 15, 1000 })
    {
        presets.loadFactoryPreset (index);
        expectValues (processor, before, "index " + std::to_string (index));
        EXPECT_EQ (presets.getCurrentPresetName(), "Mine");
    }
}

TEST_F (PresetManagerTest, FactoryPresetResetsThenAppliesEachValueAsGestures)
{
    scrambleParameters (processor);
    GestureCounter counter;
    // The counter lives on the stack, so it has to be removed from the processor before the test
    // ends. Listening only around the load also keeps the gestures of the scrambling out of the
    // counts.
    processor.addListener (&counter);
    presets.loadFactoryPreset (3);
    processor.removeListener (&counter);

    for (const auto* id : parameterIDs)
    {
        const juce::String name (id);
        // Listed and reset: two gestures; never reset ("input", "output") or never listed: one.
        const int expected = name == "input" || name == "output" || name == "vocalsafe" || name == "autogain" ? 1 : 2;
        EXPECT_EQ (counter.begun[name], expected) << name;
        EXPECT_EQ (counter.ended[name], expected) << name;
    }

    // These two are not in the preset's own list, so their 1.0 can only come from the reset to
    // defaults. The "input" value comes the other way: the reset skips it and the preset sets it.
    EXPECT_EQ (plainValue (processor, "vocalsafe"), 1.0f);
    EXPECT_EQ (plainValue (processor, "autogain"), 1.0f);
    EXPECT_EQ (plainValue (processor, "input"), 0.0f);
    EXPECT_EQ (presets.getCurrentPresetName(), "Tube Glow");
}

TEST_F (PresetManagerTest, SetParameterValueSnapsAndClamps)
{
    const struct
    {
        const char* id;
        // The value passed in and the plain value read back. Out-of-range values land on the
        // nearest end, as 250 does on 100 and -5 on 0. Others go to the nearest step: 33.33
        // becomes 33.3, and the choice 6.6 becomes 7.
        float value, expected;
    } cases[] = {
        { "a_drive", 33.33f, 33.3f },
        { "a_drive", 250.0f, 100.0f },
        { "a_drive", -5.0f, 0.0f },
        { "lowcut", 80.4f, 80.0f },
        { "highcut", 12345.0f, 12350.0f },
        { "a_type", 6.6f, 7.0f },
        { "a_on", 0.4f, 0.0f },
    };

    for (const auto& c : cases)
    {
        setPlain (processor, c.id, c.value);
        // Plain values pass through float arithmetic, so an exact match is not required. The
        // tolerance is far below the 0.1 between neighbouring "a_drive" values, so a wrong step
        // still fails.
        EXPECT_NEAR (plainValue (processor, c.id), c.expected, 1.0e-4f) << c.id << " " << c.value;
    }
}

//==============================================================================
TEST_F (PresetManagerTest, PresetsFolderIsCreatedInDocuments)
{
    // The test creates no folder itself, so the directory has to come from this call.
    const auto folder = PresetManager::getPresetsFolder();

    EXPECT_EQ (folder, home.presetsFolder());
    EXPECT_TRUE (folder.isDirectory());
}

TEST_F (PresetManagerTest, WithoutDocumentsNothingIsListedCreatedOrWritten)
{
    // A child of an empty juce::File resolves to a path directly under the file system root. These
    // are the places where a folder or preset would turn up if the empty folder were used
    // unchecked. Both must be absent beforehand, or the checks at the end would prove nothing.
    const auto rootFolder = juce::File ("/NIMBARA");
    const auto rootFile = juce::File ("/Orphan.zavp");
    ASSERT_FALSE (rootFolder.exists());
    ASSERT_FALSE (rootFile.exists());

    // Kept in a named variable so that it lives to the end of the test, and all checks below run
    // while there is no documents folder.
    const auto noHome = home.withoutHomeFolder();

    EXPECT_EQ (PresetManager::getPresetsFolder(), juce::File());
    EXPECT_TRUE (PresetManager::getUserPresetFiles().isEmpty());
    // The target here is "/Orphan.zavp", built from the empty folder just as a caller would build
    // it.
    EXPECT_FALSE (presets.writePresetFile (PresetManager::getPresetsFolder().getChildFile ("Orphan.zavp")));
    EXPECT_FALSE (presets.writePresetFile (juce::File()));

    EXPECT_FALSE (rootFolder.exists());
    EXPECT_FALSE (rootFile.exists());
    EXPECT_FALSE (home.folder.getChildFile ("missing").exists());
}

TEST_F (PresetManagerTest, ListsPresetFilesSortedIgnoringCase)
{
    for (const auto* name : { "b", "A", "a b", "Lead", "Lead2", "Lead 2" })
        userFile (name, {});

    // The order follows the whole file name, extension included. A space sorts before a dot and a
    // dot before a digit, so "a b.zavp" precedes "A.zavp", and "Lead 2.zavp", "Lead.zavp" and
    // "Lead2.zavp" follow in that order.
    EXPECT_EQ (fileNames (PresetManager::getUserPresetFiles()),
               juce::StringArray ({ "a b.zavp", "A.zavp", "b.zavp", "Lead 2.zavp", "Lead.zavp", "Lead2.zavp" }));
}

TEST_F (PresetManagerTest, ListsOnlyPresetFilesOfTheFolderItself)
{
    const auto folder = home.presetsFolder();
    // The helper writes the lower-case extension, so other spellings are made by renaming. The
    // extension matches in any case, and a leading dot does not hide a file from the list.
    userFile ("Upper", {}).moveFileTo (folder.getChildFile ("Upper.ZAVP"));
    userFile (".Hidden", {});
    folder.getChildFile ("notes.txt").replaceWithText ("x");
    // A directory that carries the preset extension must be left out; the name alone is not
    // enough.
    folder.getChildFile ("folder.zavp").createDirectory();
    // create() also makes the missing parent "sub". The list does not descend into it.
    folder.getChildFile ("sub").getChildFile ("Nested.zavp").create();

    EXPECT_EQ (fileNames (PresetManager::getUserPresetFiles()), juce::StringArray ({ ".Hidden.zavp", "Upper.ZAVP" }));
}

TEST_F (PresetManagerTest, NamesDifferingOnlyInTheExtensionsCaseAreListedOnce)
{
    const auto folder = home.presetsFolder();

    // Needs a case-sensitive file system, where these are five separate files.
    for (const auto* name : { "X.zavp", "X.ZAVP", "x.zavp", "X.Zavp", "Y.zavp" })
        userFile ("tmp", {}).moveFileTo (folder.getChildFile (name));

    // "X" and "x" are different preset names, but the three spellings of the extension after "X"
    // are one. The one kept is "X.ZAVP", which comes first by character code because capitals
    // precede small letters.
    EXPECT_EQ (fileNames (PresetManager::getUserPresetFiles()), juce::StringArray ({ "X.ZAVP", "x.zavp", "Y.zavp" }));
}

TEST_F (PresetManagerTest, StepsPastAPresetWhoseExtensionAlsoExistsInOtherCase)
{
    const auto folder = home.presetsFolder();
    // The rename has to come before the next line, which writes "X.zavp" again with another value.
    // The mix of 10 or 20 then tells which of the two files was loaded.
    userFile ("X", "  <P id=\"a_mix\" v=\"10.0\"/>\r\n").moveFileTo (folder.getChildFile ("X.ZAVP"));
    userFile ("X", "  <P id=\"a_mix\" v=\"20.0\"/>\r\n");
    userFile ("Y", "  <P id=\"a_mix\" v=\"30.0\"/>\r\n");

    const struct
    {
        int delta;
        const char* name;
        // The rounds build on each other. With two listed files the ring has 17 entries: back from
        // "Default" at 0 goes to "Y" at 16, then "X" at 15, then "Subtle Saturation" at 14, and
        // the forward steps retrace the way and wrap to 0. If "X.zavp" were an entry of its own, a
        // step would stop on "X" twice.
        float mix;
    } steps[] = { { -1, "Y", 30.0f }, { -1, "X", 10.0f }, { -1, "Subtle Saturation", 100.0f }, { 1, "X", 10.0f }, { 1, "Y", 30.0f }, { 1, "Default", 100.0f } };

    for (const auto& step : steps)
    {
        presets.stepPreset (step.delta);
        EXPECT_EQ (presets.getCurrentPresetName(), step.name);
        EXPECT_EQ (plainValue (processor, "a_mix"), step.mix) << step.name;
    }
}

TEST_F (PresetManagerTest, WritingANameReplacesTheListedFileWhateverItsExtensionsCase)
{
    const auto folder = home.presetsFolder();

    const struct
    {
        const char* what;
        std::vector<const char*> existing;
        // The file that must hold the new values afterwards, which is not always the path handed
        // to the write.
        const char* replaced;
    } cases[] = {
        { "an imported file", { "X.ZAVP" }, "X.ZAVP" },
        { "two spellings: the listed one", { "X.zavp", "X.ZAVP" }, "X.ZAVP" },
        { "the same spelling", { "X.zavp" }, "X.zavp" },
        { "another name in other case stays", { "x.ZAVP" }, "X.zavp" },
    };

    for (const auto& c : cases)
    {
        // Removes the files of the previous round. The helper below puts files back before the
        // write, which matters because a write into a missing folder fails.
        folder.deleteRecursively();

        for (const auto* name : c.existing)
            userFile ("tmp", "  <P id=\"a_drive\" v=\"1.0\"/>\r\n").moveFileTo (folder.getChildFile (name));

        setPlain (processor, "a_drive", 64.0f);
        // The requested path is "X.zavp" in each round. When "X.ZAVP" is the listed spelling, the
        // contents must go there, or the list would go on offering the old file.
        ASSERT_TRUE (presets.writePresetFile (folder.getChildFile ("X.zavp"))) << c.what;

        // The folder may gain a file only if the replaced name is new. With "x.ZAVP" present,
        // writing "X.zavp" gives two files, since the names differ; with "X.ZAVP" present there is
        // still one.
        auto expectedNames = juce::StringArray (c.existing.data(), (int) c.existing.size());
        expectedNames.addIfNotAlreadyThere (c.replaced);
        expectedNames.sort (false);
        // Looks for directories and any name, not just presets, so a leftover temporary file would
        // also fail the comparison. Both lists are sorted case-sensitively, because the order in
        // which a folder is read is not defined.
        auto names = fileNames (folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::yes));
        names.sort (false);

        EXPECT_EQ (names, expectedNames) << c.what;
        EXPECT_TRUE (folder.getChildFile (c.replaced).loadFileAsString().contains ("<P id=\"a_drive\" v=\"64.0\"/>")) << c.what;

        // Loading the name back gives what was written.
        setPlain (processor, "a_drive", 5.0f);
        presets.setCurrentPresetName ("X");
        // A step of 0 looks up the current name and loads that entry again.
        presets.stepPreset (0);
        EXPECT_EQ (plainValue (processor, "a_drive"), 64.0f) << c.what;
    }
}

TEST_F (PresetManagerTest, PipeInAPresetsPlaceIsNeitherListedNorRead)
{
    userFile ("Real", "  <P id=\"a_mix\" v=\"42.0\"/>\r\n");
    // Opening a pipe for reading normally waits for a writer, so trying to read this one as a
    // preset could hang the test. That is why the calls below go through a helper that reports
    // whether they finish.
    const zavtest::ScopedFifo fifo (home.presetsFolder().getChildFile ("X.zavp"));

    juce::Array<juce::File> listed;
    // Starts as true, so the later check for false also shows that the call ran and returned its
    // result.
    bool loaded = true;

    EXPECT_TRUE (zavtest::finishesWithoutBlocking ({ &fifo }, [&] { listed = PresetManager::getUserPresetFiles(); }));
    EXPECT_EQ (fileNames (listed), juce::StringArray ({ "Real.zavp" }));

    EXPECT_TRUE (zavtest::finishesWithoutBlocking ({ &fifo }, [&] { loaded = presets.loadPresetFile (fifo.file); }));
    EXPECT_FALSE (loaded);
    EXPECT_EQ (presets.getCurrentPresetName(), "Default");

    // Stepping back from "Default" reaches the last listed file, never the pipe.
    EXPECT_TRUE (zavtest::finishesWithoutBlocking ({ &fifo }, [&] { presets.stepPreset (-1); }));
    EXPECT_EQ (presets.getCurrentPresetName(), "Real");
}

//==============================================================================
TEST_F (PresetManagerTest, WritesTheDefaultsByteForByte)
{
    const auto file = home.presetsFolder().getChildFile ("Defaults.zavp");
    // The write does not create missing folders, so the test does it first.
    home.presetsFolder().createDirectory();
    ASSERT_TRUE (presets.writePresetFile (file));

    // The fixed order, one decimal place and CRLF line ends are all part of the format. Three
    // opening lines, 19 parameters and the closing tag make 23 lines; "input" and "output" are not
    // stored.
    const char* const lines[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "",
        "<ZAVPRESET product=\"ZAV-VORN\">",
        "  <P id=\"a_on\" v=\"1.0\"/>",
        "  <P id=\"a_type\" v=\"0.0\"/>",
        "  <P id=\"a_drive\" v=\"35.0\"/>",
        "  <P id=\"a_shape\" v=\"30.0\"/>",
        "  <P id=\"a_tone\" v=\"0.0\"/>",
        "  <P id=\"a_mix\" v=\"100.0\"/>",
        "  <P id=\"b_on\" v=\"0.0\"/>",
        "  <P id=\"b_type\" v=\"1.0\"/>",
        "  <P id=\"b_drive\" v=\"30.0\"/>",
        "  <P id=\"b_shape\" v=\"40.0\"/>",
        "  <P id=\"b_tone\" v=\"0.0\"/>",
        "  <P id=\"b_mix\" v=\"100.0\"/>",
        "  <P id=\"routing\" v=\"0.0\"/>",
        "  <P id=\"vocalsafe\" v=\"1.0\"/>",
        "  <P id=\"autogain\" v=\"1.0\"/>",
        "  <P id=\"dynamic\" v=\"30.0\"/>",
        "  <P id=\"lowcut\" v=\"80.0\"/>",
        "  <P id=\"highcut\" v=\"20000.0\"/>",
        "  <P id=\"mix\" v=\"100.0\"/>",
        "</ZAVPRESET>",
    };

    std::string expected;

    for (const auto* line : lines)
        expected += std::string (line) + "\r\n";

    juce::MemoryBlock bytes;
    // Compares the raw file contents, so a changed line end, a byte order mark or a missing final
    // line break fails as well.
    ASSERT_TRUE (file.loadFileAsData (bytes));
    EXPECT_EQ (std::size (lines), 23u);
    EXPECT_EQ (bytes.toString().toStdString(), expected);
}

TEST_F (PresetManagerTest, WrittenFileRestoresEveryStoredValueButNotTheGains)
{
    scrambleParameters (processor);
    const auto saved = allValues (processor);
    const auto file = home.presetsFolder().getChildFile ("Scrambled.zavp");
    home.presetsFolder().createDirectory();
    ASSERT_TRUE (presets.writePresetFile (file));

    // A second processor starts with its own values, so matching values can only have come through
    // the file.
    VornProcessor other;
    // Gains set to known values before the load show that the file leaves them alone, rather than
    // resetting them.
    setPlain (other, "input", 3.0f);
    setPlain (other, "output", -3.0f);
    ASSERT_TRUE (other.presets.loadPresetFile (file));

    for (const auto& [id, value] : saved)
    {
        if (id == "input" || id == "output")
            continue;

        // An exact comparison: one decimal place in the file is enough to get each scrambled value
        // back unchanged.
        EXPECT_EQ (plainValue (other, id), value) << id;
    }

    EXPECT_EQ (plainValue (other, "input"), 3.0f);
    EXPECT_EQ (plainValue (other, "output"), -3.0f);
    EXPECT_EQ (other.presets.getCurrentPresetName(), "Scrambled");
}

TEST_F (PresetManagerTest, WriteReplacesAnExistingFileAndLeavesNothingElse)
{
    const auto file = userFile ("Lead", "  <P id=\"a_drive\" v=\"1.0\"/>\r\n");
    setPlain (processor, "a_drive", 64.0f);

    ASSERT_TRUE (presets.writePresetFile (file));

    EXPECT_TRUE (file.loadFileAsString().contains ("<P id=\"a_drive\" v=\"64.0\"/>"));
    // One entry means that the file was replaced in place and no temporary remained beside it.
    EXPECT_EQ (home.presetsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetManagerTest, TheLongestNameIsWrittenAlsoPastLeftoverTemporaries)
{
    // 241 bytes of UTF-8, the most a name keeps.
    const auto name = PresetManager::legalPresetName ("x" + juce::String::repeatedString (juce::String::fromUTF8 ("\xe6\x97\xa5"), 100));
    // The input has 1 + 100 * 3 = 301 bytes. Only whole characters are kept: 1 + 80 * 3 = 241, and
    // one more would make 244.
    ASSERT_EQ (name.getNumBytesAsUTF8(), 241u);

    // Temporaries of writes that never finished, as a crash leaves them, push the next one's
    // name to the next number.
    const auto folder = home.presetsFolder();
    folder.createDirectory();

    // The added dot, extension and suffix bring the first leftover to 1 + 241 + 9 = 251 bytes and
    // the numbered ones to 252. That fits the 255 bytes common Linux file systems allow, with
    // little to spare: a longer kept name or suffix could make the write fail.
    for (const auto& leftover : { "." + name + ".zavp.tmp", "." + name + ".zavp2.tmp", "." + name + ".zavp3.tmp" })
        ASSERT_TRUE (folder.getChildFile (leftover).create().wasOk()) << leftover.getNumBytesAsUTF8();

    EXPECT_TRUE (presets.writePresetFile (folder.getChildFile (name + ".zavp")));
    EXPECT_TRUE (folder.getChildFile (name + ".zavp").loadFileAsString().contains ("<ZAVPRESET"));
    // The leftovers end in ".tmp", so this pattern counts only finished presets.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.zavp"), 1);
}

TEST_F (PresetManagerTest, FailedWriteLeavesTheFolderAsItWas)
{
    const auto existing = userFile ("Keep", "  <P id=\"a_drive\" v=\"1.0\"/>\r\n");
    const auto before = existing.loadFileAsString();
    const auto folderTarget = home.presetsFolder().getChildFile ("Folder.zavp");
    // A directory in the target's place cannot be replaced by a file, which makes the first write
    // fail. The second fails because its parent folder does not exist.
    folderTarget.createDirectory();

    EXPECT_FALSE (presets.writePresetFile (folderTarget));
    EXPECT_FALSE (presets.writePresetFile (home.presetsFolder().getChildFile ("missing/Lead.zavp")));

    EXPECT_TRUE (folderTarget.isDirectory());
    EXPECT_EQ (existing.loadFileAsString(), before);
    // Exactly "Keep.zavp" and "Folder.zavp": neither failed write may leave a temporary behind or
    // create the "missing" folder.
    EXPECT_EQ (fileNames (home.presetsFolder().findChildFiles (juce::File::findFilesAndDirectories, false)).size(), 2);
    EXPECT_EQ (presets.getCurrentPresetName(), "Default");
}

//==============================================================================
TEST_F (PresetManagerTest, ReaderRules)
{
    const auto defaults = defaultValues();

    const struct
    {
        const char* what;
        const char* text;
        bool accepted;
        // Only the differences from the defaults, so an empty list means that nothing was applied,
        // whether the file was refused or merely had no usable entry. A missing or unreadable
        // number counts as 0 and is then clamped: "lowcut" becomes 20 and "highcut" 1000, the low
        // ends of their ranges. NaN also ends at the low end, while infinities and huge exponents
        // end at the limit on their side. When an id is repeated, the last value wins.
        Values changes;
    } cases[] = {
        { "tags in lower case", "<zavpreset><p id=\"a_drive\" v=\"50\"/></zavpreset>", true, { { "a_drive", 50 } } },
        { "product ignored", "<ZAVPRESET product=\"OTHER\" x=\"1\"><P id=\"a_drive\" v=\"50\"/></ZAVPRESET>", true, { { "a_drive", 50 } } },
        { "attribute ID", "<ZAVPRESET><P ID=\"a_drive\" v=\"50\"/></ZAVPRESET>", true, {} },
        { "attribute V reads 0", "<ZAVPRESET><P id=\"lowcut\" V=\"500\"/><P id=\"a_drive\" V=\"50\"/></ZAVPRESET>", true, { { "lowcut", 20 }, { "a_drive", 0 } } },
        { "v missing", "<ZAVPRESET><P id=\"highcut\"/></ZAVPRESET>", true, { { "highcut", 1000 } } },
        { "v not a number", "<ZAVPRESET><P id=\"a_drive\" v=\"abc\"/></ZAVPRESET>", true, { { "a_drive", 0 } } },
        { "v leading number", "<ZAVPRESET><P id=\"a_drive\" v=\"  12.5xyz\"/></ZAVPRESET>", true, { { "a_drive", 12.5f } } },
        { "v out of range", "<ZAVPRESET><P id=\"a_drive\" v=\"250\"/><P id=\"a_tone\" v=\"-1e30\"/></ZAVPRESET>", true, { { "a_drive", 100 }, { "a_tone", -100 } } },
        { "v between steps", "<ZAVPRESET><P id=\"a_drive\" v=\"33.33\"/><P id=\"highcut\" v=\"12345\"/></ZAVPRESET>", true, { { "a_drive", 33.3f }, { "highcut", 12350 } } },
        { "v nan", "<ZAVPRESET><P id=\"a_drive\" v=\"nan\"/><P id=\"lowcut\" v=\"NaN\"/></ZAVPRESET>", true, { { "a_drive", 0 }, { "lowcut", 20 } } },
        { "v infinite", "<ZAVPRESET><P id=\"a_drive\" v=\"inf\"/><P id=\"a_tone\" v=\"-inf\"/><P id=\"mix\" v=\"1e999\"/><P id=\"lowcut\" v=\"-1e999\"/></ZAVPRESET>", true, { { "a_drive", 100 }, { "a_tone", -100 }, { "mix", 100 }, { "lowcut", 20 } } },
        { "v beyond the float range", "<ZAVPRESET><P id=\"dynamic\" v=\"1e300\"/><P id=\"a_tone\" v=\"-1e300\"/></ZAVPRESET>", true, { { "dynamic", 100 }, { "a_tone", -100 } } },
        { "v with an exponent beyond the int range",
          "<ZAVPRESET><P id=\"highcut\" v=\"1e2147483648\"/><P id=\"a_drive\" v=\"1e4294967296\"/><P id=\"a_tone\" v=\"-1e2147483648\"/>"
          "<P id=\"lowcut\" v=\"1e-2147483648\"/><P id=\"mix\" v=\"50e-4294967295\"/></ZAVPRESET>",
          true,
          { { "highcut", 20000 }, { "a_drive", 100 }, { "a_tone", -100 }, { "lowcut", 20 }, { "mix", 0 } } },
        { "same id twice", "<ZAVPRESET><P id=\"a_drive\" v=\"10\"/><P id=\"a_drive\" v=\"20\"/></ZAVPRESET>", true, { { "a_drive", 20 } } },
        { "gains never load", "<ZAVPRESET><P id=\"input\" v=\"6\"/><P id=\"output\" v=\"-6\"/><P id=\"mix\" v=\"50\"/></ZAVPRESET>", true, { { "mix", 50 } } },
        { "ids match exactly", "<ZAVPRESET><P id=\"A_DRIVE\" v=\"50\"/><P id=\"\" v=\"50\"/><P id=\"nothing\" v=\"50\"/><P v=\"50\"/><P id=\"mix\" v=\"50\"/></ZAVPRESET>", true, { { "mix", 50 } } },
        { "only direct P children", "<ZAVPRESET>text<Q id=\"a_drive\" v=\"50\"/><G><P id=\"a_shape\" v=\"50\"/></G><P id=\"mix\" v=\"50\"><P id=\"b_mix\" v=\"50\"/></P></ZAVPRESET>", true, { { "mix", 50 } } },
        { "switch and choice", "<ZAVPRESET><P id=\"b_on\" v=\"1\"/><P id=\"a_type\" v=\"7\"/><P id=\"routing\" v=\"1\"/></ZAVPRESET>", true, { { "b_on", 1 }, { "a_type", 7 }, { "routing", 1 } } },
        { "another root", "<PRESET><P id=\"a_drive\" v=\"50\"/></PRESET>", false, {} },
        { "not well-formed", "<ZAVPRESET><P id=\"a_drive\" v=\"50\"></ZAVPRESET>", false, {} },
        { "not XML", "a_drive=50", false, {} },
        { "empty file", "", false, {} },
    };

    for (const auto& c : cases)
    {
        // The first factory preset brings back the defaults, so one case's values do not leak into
        // the next. The name is set afterwards because loading the preset changes it too.
        presets.loadFactoryPreset (0);
        presets.setCurrentPresetName ("Before");
        const auto file = home.writePreset ("Case", c.text);

        EXPECT_EQ (presets.loadPresetFile (file), c.accepted) << c.what;
        // Checks the parameters the case does not mention as well. The file that is not
        // well-formed contains a readable "a_drive" entry, so unchanged defaults show that nothing
        // is applied before the whole text has parsed.
        expectValues (processor, withChanges (defaults, c.changes), c.what);
        EXPECT_EQ (presets.getCurrentPresetName(), c.accepted ? "Case" : "Before") << c.what;
    }
}

TEST_F (PresetManagerTest, DeeplyNestedFilesAreRefusedWithoutExhaustingASmallStack)
{
    // 64 levels inside the root are the most accepted and 65 the fewest refused. The largest depth
    // would overflow the stack if each level cost a recursive call before the limit was checked.
    for (const int depth : { 3, 50, 64, 65, 100, 100000 })
    {
        presets.loadFactoryPreset (0);
        presets.setCurrentPresetName ("Before");
        const auto file = home.writePreset ("Deep", "<ZAVPRESET><P id=\"a_drive\" v=\"50\"/>" + nestedInsideRoot (depth, "G") + "</ZAVPRESET>");
        bool loaded = false;

        runOnSmallStack ([&] { loaded = presets.loadPresetFile (file); });

        const bool accepted = depth <= 64;
        EXPECT_EQ (loaded, accepted) << depth;
        // The "a_drive" entry stands before the nested elements, so the default of 35 after a
        // refusal shows that nothing was applied on the way.
        EXPECT_EQ (plainValue (processor, "a_drive"), accepted ? 50.0f : 35.0f) << depth;
        EXPECT_EQ (presets.getCurrentPresetName(), accepted ? "Deep" : "Before") << depth;
    }
}

TEST_F (PresetManagerTest, MissingFileIsRefused)
{
    EXPECT_FALSE (presets.loadPresetFile (home.presetsFolder().getChildFile ("Gone.zavp")));
    EXPECT_FALSE (presets.loadPresetFile (juce::File()));
    EXPECT_EQ (presets.getCurrentPresetName(), "Default");
}

TEST_F (PresetManagerTest, FileThatAppliesNothingStillNamesThePreset)
{
    const auto file = userFile ("My Lead", {});
    // Loading a user file does not first reset the parameters, unlike a factory preset. Scrambled
    // values that survive a file without entries show this.
    scrambleParameters (processor);
    const auto before = allValues (processor);

    EXPECT_TRUE (presets.loadPresetFile (file));

    expectValues (processor, before);
    EXPECT_EQ (presets.getCurrentPresetName(), "My Lead");
}

//==============================================================================
TEST_F (PresetManagerTest, StepsOverFactoryThenUserPresets)
{
    const struct
    {
        const char* what;
        // Deliberately not in alphabetical order in the longer cases, because stepping must follow
        // the sorted list and not the order of creation.
        std::vector<const char*> userFiles;
        const char* start;
        int delta;
        const char* expected;
    } cases[] = {
        { "back from the first, no files", {}, "Default", -1, "Subtle Saturation" },
        { "on from the last, no files", {}, "Subtle Saturation", 1, "Default" },
        { "on within the factory list", {}, "Warm Tape", 1, "Tube Glow" },
        { "back from the first, five files", { "e", "d", "c", "b", "a" }, "Default", -1, "e" },
        { "on from the last file", { "e", "d", "c", "b", "a" }, "e", 1, "Default" },
        { "on from the last factory preset", { "e", "d", "c", "b", "a" }, "Subtle Saturation", 1, "a" },
        { "back into the factory list", { "e", "d", "c", "b", "a" }, "a", -1, "Subtle Saturation" },
        { "a name not loaded here: factory name wins over a file", { "Phone" }, "Phone", 1, "Megaphone" },
        { "unknown name goes to Default", { "a" }, "Deleted", -1, "Default" },
        { "unknown name, forward", { "a" }, "Deleted", 1, "Default" },
        { "names match case", {}, "phone", 1, "Default" },
    };

    for (const auto& c : cases)
    {
        home.presetsFolder().deleteRecursively();

        for (const auto* name : c.userFiles)
            userFile (name, "  <P id=\"a_mix\" v=\"42.0\"/>\r\n");

        // Setting the name does not load anything, so the step has to find its position by name.
        // With a user file "Phone" at index 15, the factory "Phone" at 7 is taken and the step
        // leads to "Megaphone"; from the file it would have wrapped to "Default". An unknown name
        // has no position, so either direction goes to "Default".
        presets.setCurrentPresetName (c.start);
        presets.stepPreset (c.delta);
        EXPECT_EQ (presets.getCurrentPresetName(), c.expected) << c.what;
    }
}

TEST_F (PresetManagerTest, EveryPresetIsReachedFromEitherOfTwoOfTheSameName)
{
    // "Warm Tape" is a factory preset too. The user files mark what they applied with "dynamic"
    // values no factory preset has.
    const juce::StringArray names { "A", "Warm Tape", "Z" };

    // Gives the files 91, 92 and 93, all above the 90 that the check below uses to tell user files
    // from factory presets.
    for (int i = 0; i < names.size(); ++i)
        userFile (names[i], "  <P id=\"dynamic\" v=\"" + juce::String (91 + i) + ".0\"/>\r\n");

    const auto userFiles = PresetManager::getUserPresetFiles();
    // The file at index 1 is used below, so the test stops here if the list is not complete.
    ASSERT_EQ (userFiles.size(), 3);
    const int total = 15 + 3;

    // Appends " (user)" when the values came from a user file. The name alone could not tell the
    // two presets called "Warm Tape" apart.
    const auto current = [this] { return presets.getCurrentPresetName() + (plainValue (processor, "dynamic") > 90.0f ? " (user)" : ""); };

    for (const bool fromUserFile : { false, true })
    {
        for (const int delta : { 1, -1 })
        {
            SCOPED_TRACE (juce::String (fromUserFile ? "from the user file" : "from the factory preset") + ", delta " + juce::String (delta));

            // Both starts show the same name, "Warm Tape", so the manager has to remember which
            // entry it loaded. Finding the position by name at each step would jump from the user
            // file back to the factory preset and never reach "Z".
            if (fromUserFile)
                ASSERT_TRUE (presets.loadPresetFile (userFiles[1]));
            else
                presets.loadFactoryPreset (2);

            const auto start = current();
            juce::StringArray visited { start };

            // 17 steps must reach the 17 other entries without meeting one twice; the step after
            // the loop then closes the ring of 18.
            for (int step = 1; step < total; ++step)
            {
                presets.stepPreset (delta);
                EXPECT_FALSE (visited.contains (current())) << current() << " again after " << visited.joinIntoString (", ");
                visited.add (current());
            }

            EXPECT_EQ (visited.size(), total);
            presets.stepPreset (delta);
            EXPECT_EQ (current(), start) << "one full cycle";
        }
    }

    // A name not loaded here (saved or restored) is found by name, the factory preset first.
    presets.setCurrentPresetName ("Warm Tape");
    // The factory preset at index 2 leads to "Tube Glow" at 3. From the user file of the same name
    // the next would have been "Z".
    presets.stepPreset (1);
    EXPECT_EQ (current(), "Tube Glow");

    // The file loaded last, deleted meanwhile: found by name as well.
    ASSERT_TRUE (presets.loadPresetFile (userFiles[1]));
    ASSERT_TRUE (userFiles[1].deleteFile());
    presets.stepPreset (1);
    EXPECT_EQ (current(), "Tube Glow");
}

TEST_F (PresetManagerTest, SteppingPassesFilesThatDoNotLoad)
{
    // User files a to e, each setting its own "a_mix"; the bad ones in turn not XML, of another
    // root, and a preset over the size limit.
    const juce::String oversized = "<ZAVPRESET>" + juce::String::repeatedString (" ", (int) PresetManager::maxPresetFileBytes) + "</ZAVPRESET>";
    // Three different reasons for a refusal. The oversized text has as many spaces as the limit
    // allows bytes, so the tags around them push it over.
    const juce::String badTexts[] = { "not a preset", "<PRESET><P id=\"a_mix\" v=\"1\"/></PRESET>", oversized };
    const juce::String letters ("abcde");

    const struct
    {
        const char* what;
        const char* bad;
        const char* start;
        int delta;
        const char* expected;
    } cases[] = {
        { "bad at the start, on from the factory list", "a", "Subtle Saturation", 1, "b" },
        { "bad at the start, back into the factory list", "a", "b", -1, "Subtle Saturation" },
        { "bad in the middle, on", "c", "b", 1, "d" },
        { "bad in the middle, back", "c", "d", -1, "b" },
        { "bad at the end, on to the first factory preset", "e", "d", 1, "Default" },
        { "bad at the end, back from the first factory preset", "e", "Default", -1, "d" },
        { "three bad in a row", "bcd", "a", 1, "e" },
        { "every file bad, on", "abcde", "Subtle Saturation", 1, "Default" },
        { "every file bad, back", "abcde", "Default", -1, "Subtle Saturation" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        home.presetsFolder().deleteRecursively();

        for (int i = 0, numBad = 0; i < letters.length(); ++i)
        {
            const auto name = letters.substring (i, i + 1);

            // Bad files take the three texts in turn, starting again with the first in each case.
            // "bcd" uses each text once, while all five letters reuse the first two.
            if (juce::String (c.bad).contains (name))
                home.writePreset (name, badTexts[numBad++ % 3]);
            else
                userFile (name, "  <P id=\"a_mix\" v=\"" + juce::String (i + 1) + ".0\"/>\r\n");
        }

        presets.setCurrentPresetName (c.start);
        // One step has to pass over as many bad files as lie in its way. With "b", "c" and "d"
        // bad, going on from "a" ends at "e"; with all files bad, it goes from 14 past 15 to 19
        // and wraps to 0.
        presets.stepPreset (c.delta);
        EXPECT_EQ (presets.getCurrentPresetName(), c.expected);

        // File letters map to their place plus one, so "d" must have set "a_mix" to 4. Factory
        // names do not occur in the letters and give -1, and both expected ones set 100.
        const auto position = letters.indexOf (c.expected);
        EXPECT_EQ (plainValue (processor, "a_mix"), position >= 0 ? (float) position + 1.0f : 100.0f);
    }
}

TEST_F (PresetManagerTest, WhenNoPresetLoadsSteppingKeepsTheCurrentOne)
{
    // Without factory presets, every entry can fail.
    PresetManager userFilesOnly (processor.apvts, {});

    for (const auto* name : { "a", "b", "c" })
        home.writePreset (name, "not a preset");

    scrambleParameters (processor);
    const auto before = allValues (processor);

    // "b" has a place in the list and "Elsewhere" has none. In both cases stepping has to give up
    // after trying the entries, instead of going round forever, and leave the name and values as
    // they were.
    for (const auto* start : { "b", "Elsewhere" })
    {
        for (const int delta : { 1, -1 })
        {
            userFilesOnly.setCurrentPresetName (start);
            userFilesOnly.stepPreset (delta);
            EXPECT_EQ (userFilesOnly.getCurrentPresetName(), start) << delta;
            expectValues (processor, before, start);
        }
    }
}

TEST_F (PresetManagerTest, FilesOverTheSizeLimitAreRefusedBeforeTheyAreRead)
{
    const auto limit = (int) PresetManager::maxPresetFileBytes;
    const juce::String start ("<ZAVPRESET><P id=\"a_drive\" v=\"50\"/>"), end ("</ZAVPRESET>");

    for (const int size : { limit, limit + 1 })
    {
        presets.loadFactoryPreset (0);
        // The padding fills the file to exactly the wanted size. The text is plain ASCII, so
        // characters and bytes count the same; the check below confirms it before the limit is
        // tested.
        const auto file = home.writePreset ("Padded", start + juce::String::repeatedString (" ", size - start.length() - end.length()) + end);
        ASSERT_EQ (file.getSize(), size);

        // The limit itself is still accepted; one byte more is not.
        const bool accepted = size <= limit;
        EXPECT_EQ (presets.loadPresetFile (file), accepted) << size;
        EXPECT_EQ (plainValue (processor, "a_drive"), accepted ? 50.0f : 35.0f) << size;
        EXPECT_EQ (presets.getCurrentPresetName(), accepted ? "Padded" : "Default") << size;
    }

    // 64 GB that take no space on disk: reading them first would never finish.
    const auto huge = home.writePreset ("Huge", start + end);
    // Extends the file to 2^36 bytes as a hole. The cast comes before the shift because 1 << 36
    // does not fit a 32-bit int.
    ASSERT_EQ (::truncate (huge.getFullPathName().toRawUTF8(), (off_t) 1 << 36), 0);
    EXPECT_FALSE (presets.loadPresetFile (huge));
    EXPECT_EQ (presets.getCurrentPresetName(), "Default");
}

TEST_F (PresetManagerTest, StepAppliesTheUserFile)
{
    userFile ("Zed", "  <P id=\"a_mix\" v=\"42.0\"/>\r\n");
    // The only user file is last in the ring, so one step back from "Default" reaches it.
    presets.stepPreset (-1);

    EXPECT_EQ (presets.getCurrentPresetName(), "Zed");
    EXPECT_EQ (plainValue (processor, "a_mix"), 42.0f);
}

TEST_F (PresetManagerTest, CurrentIndexPrefersFactoryNames)
{
    // Only the names matter for the lookup, so these files need not exist.
    const juce::Array<juce::File> files { juce::File ("/x/Phone.zavp"), juce::File ("/x/Mine.zavp") };

    const struct
    {
        const char* name;
        // File indices follow the 15 factory presets in the order passed in: "Mine" is the second
        // file, 15 + 1 = 16. "Phone" gives 7, its factory place, and not 15. Names match case, and
        // one that is not found, the empty name included, gives -1.
        int expected;
    } cases[] = { { "Default", 0 }, { "Phone", 7 }, { "Subtle Saturation", 14 }, { "Mine", 16 }, { "mine", -1 }, { "", -1 } };

    for (const auto& c : cases)
    {
        presets.setCurrentPresetName (c.name);
        EXPECT_EQ (presets.getCurrentPresetIndex (files), c.expected) << c.name;
    }
}
