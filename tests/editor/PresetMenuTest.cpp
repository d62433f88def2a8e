/*
 * Runs a PresetMenu against a processor and a presets folder below the fixture's home, and checks
 * what the menu lists, what a result id does and what the save dialog writes. The ids fall into
 * ranges: 1 to 999 for factory presets, 1000 to 4999 for user files, 5000 for saving and 5001 for
 * opening the folder. Tests pass an id straight to handlePresetMenuResult, or press keys in the
 * open window and dispatch the pending messages, because results made that way arrive later.
 * Refreshes and opened folders are recorded in vectors, which must be cleared before the step
 * being checked.
 */
#include "EditorFixture.h"
#include "ScopedFifo.h"
#include "editor/PresetMenu.h"
#include "processor/PresetTestSupport.h"
#include "ui-kit/Header.h"
#include "ui-kit/LookAndFeel.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
    // The order counts: the name at index i belongs to menu id i + 1 and to loadFactoryPreset (i).
    // "Phone" is at index 7, so its id is 8.
    const juce::StringArray factoryNames { "Default", "HALVENTA - DORVA", "Warm Tape", "Tube Glow", "Gritty Rap",
                                           "Trap Distort", "Rock Scream", "Phone", "Megaphone", "Old Radio",
                                           "Lo-Fi Crush", "Fuzz Monster", "Folded Robot", "Parallel Grit",
                                           "Subtle Saturation" };

    /** A user preset file's text that sets stage A's drive and nothing else. */
    juce::String presetText (float drive)
    {
        // Parameters missing from the text keep their values on loading, so a test can expect the
        // earlier values with a_drive alone changed.
        return "<ZAVPRESET product=\"ZAV-VORN\"><P id=\"a_drive\" v=\"" + juce::String (drive) + "\"/></ZAVPRESET>";
    }

    /** The menu one line per entry: "# TEXT" for a section header, "---" for a separator,
        "id text" for an item, with " [x]" when ticked and " (disabled)" when disabled. */
    std::vector<std::string> menuLines (const juce::PopupMenu& menu)
    {
        std::vector<std::string> lines;

        // The iterator starts before the first entry, so next() has to run before getItem(). By
        // default it does not descend into submenus.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            // Headers and separators are told apart first because their ids are not part of the
            // comparison. An ordinary ticked item reads, for example, "8 Phone [x]".
            if (item.isSectionHeader)
                lines.push_back ("# " + item.text.toStdString());
            else if (item.isSeparator)
                lines.push_back ("---");
            else
                lines.push_back (std::to_string (item.itemID) + " " + item.text.toStdString()
                                 + (item.isTicked ? " [x]" : "") + (item.isEnabled ? "" : " (disabled)"));
        }

        return lines;
    }

    /** The factory section, with the item of id `tickedId` ticked (none for 0). */
    std::vector<std::string> factoryLines (int tickedId)
    {
        // The result has 16 lines, the header at index 0 and preset id n at index n. Since ids
        // start at 1, a tickedId of 0 matches no line.
        std::vector<std::string> lines { "# FACTORY" };

        for (int i = 0; i < factoryNames.size(); ++i)
            lines.push_back (std::to_string (i + 1) + " " + factoryNames[i].toStdString() + (i + 1 == tickedId ? " [x]" : ""));

        return lines;
    }

    // Takes the first list by value, so it can grow here while the caller's shared expectation
    // stays as it was. Nested calls put the sections in menu order.
    std::vector<std::string> joined (std::vector<std::string> a, const std::vector<std::string>& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    /** A key press as the window's peer delivers it to the window (some windows make it protected). */
    bool pressKey (juce::Component& window, const juce::KeyPress& key)
    {
        // Access is checked against the static type, juce::Component, where keyPressed is public.
        // The call is virtual, so the window's own override still runs.
        return window.keyPressed (key);
    }

    // These ids follow directly on 4999, the last id a user file can have, so the user section has
    // to stop there.
    const std::vector<std::string> menuEnd { "---", "5000 Save preset...", "5001 Open presets folder" };

    /** Makes a folder unwritable while it lives, also for root (the immutable attribute). */
    class ScopedUnwritableFolder
    {
    public:
        explicit ScopedUnwritableFolder (const juce::File& f)
            : folder (f)
        {
            // The mode is changed before the immutable attribute is set, because Linux refuses
            // mode changes on an immutable folder.
            folder.setReadOnly (true);
            setImmutable (true);
        }

        ~ScopedUnwritableFolder()
        {
            // Undone in the reverse order of the constructor: while the attribute is on, the write
            // permission could not be given back.
            setImmutable (false);
            folder.setReadOnly (false);
        }

        /** True when no file can be made in the folder. */
        bool holds() const
        {
            // Tries the effect instead of relying on the two settings. Root is not bound by the
            // mode bits, and the attribute needs a privilege and a file system that supports it,
            // so either setting may have no effect.
            const auto probe = folder.getChildFile ("probe");
            const bool made = probe.create().wasOk();
            probe.deleteFile();
            return ! made;
        }

    private:
        void setImmutable (bool on) const
        {
            // A directory cannot be opened for writing, and reading is enough for these ioctl
            // calls. O_DIRECTORY makes the open fail when the path is something else.
            const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);

            // A failure here is not reported; a test finds out through holds().
            if (fd < 0)
                return;

            int flags = 0;

            // The current flags are read first and one bit is changed, so other attributes of the
            // folder survive. When they cannot be read, nothing is written.
            if (::ioctl (fd, FS_IOC_GETFLAGS, &flags) == 0)
            {
                flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
                ::ioctl (fd, FS_IOC_SETFLAGS, &flags);
            }

            ::close (fd);
        }

        const juce::File folder;
    };

    // Gives each test its own box and menu, attached to the processor inherited from the editor
    // fixture. The menu gets an opener that records the folder, so no file manager is started
    // during the tests that use it.
    class PresetMenuTest : public editortest::EditorTest
    {
    protected:
        PresetMenuTest()
        {
            box.setBounds (0, 0, 150, 34);
            menu->openFolder = [this] (const juce::File& folder) { openedFolders.push_back (folder); };
        }

        ~PresetMenuTest() override
        {
            // The menu goes first, while the box and the recording vectors still exist. Messages
            // it leaves behind are then delivered before the fixture's members are destroyed.
            menu.reset();
            editortest::dispatchPendingMessages(); // results of menus and dialogs closed above
        }

        // Only builds the path and creates nothing, so tests can see whether the menu makes the
        // folder itself.
        juce::File presetsFolder() const { return home.documents().getChildFile ("NIMBARA/ZAV-VORN/Presets"); }

        /** A user preset file of this file name (extension included) setting stage A's drive. */
        juce::File writeUserFile (const juce::String& fileName, float drive)
        {
            // Many tests delete the whole folder between cases, so it is made again here before
            // the file is written.
            presetsFolder().createDirectory();
            const auto file = presetsFolder().getChildFile (fileName);
            EXPECT_TRUE (file.replaceWithText (presetText (drive)));
            return file;
        }

        /** The file names in the presets folder, sorted. */
        juce::StringArray presetFolderContents() const
        {
            juce::StringArray names;

            // Folders and hidden files are listed too, so a temporary file left behind by a save
            // would show up in the comparison. A missing folder gives an empty list.
            for (const auto& file : presetsFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                names.add (file.getFileName());

            // The order in which a folder is searched is not defined. Sorting, here with regard to
            // letter case, makes the list comparable.
            names.sort (false);
            return names;
        }

        /** The bytes the preset writer makes for the current values. */
        juce::MemoryBlock expectedFileBytes()
        {
            // Written beside the presets folder, not in it, so that the reference neither appears
            // in the menu nor counts as a saved file. It holds the values at the time of the call,
            // so parameters have to be set before.
            const auto reference = home.folder.getChildFile ("reference/expected.zavp");
            reference.getParentDirectory().createDirectory();
            EXPECT_TRUE (processor.presets.writePresetFile (reference));
            juce::MemoryBlock bytes;
            reference.loadFileAsData (bytes);
            return bytes;
        }

        static juce::MemoryBlock bytesOf (const juce::File& file)
        {
            juce::MemoryBlock bytes;
            // The result is not checked: a file that is missing gives an empty block, which then
            // differs from the expected bytes.
            file.loadFileAsData (bytes);
            return bytes;
        }

        /** A state that no preset action leaves behind: scrambled values, a name of no preset. */
        void moveAwayFromEveryPreset()
        {
            // With the values scrambled, a preset that loads is distinguishable from one that does
            // not. The refreshes are cleared last, so that a later comparison sees just what the
            // action under test adds.
            scrambleParameters (processor);
            processor.presets.setCurrentPresetName ("Elsewhere");
            refreshes.clear();
        }

        /** Opens the save dialog, types text into its name field and presses key. */
        void saveWith (const juce::String& text, const juce::KeyPress& key = juce::KeyPress (juce::KeyPress::returnKey))
        {
            menu->showSaveDialog();
            auto* dialog = menu->getSaveDialog();
            // A failed ASSERT in a helper returns from the helper, not from the test that called
            // it.
            ASSERT_NE (dialog, nullptr);
            ASSERT_NE (dialog->getTextEditor ("name"), nullptr);
            dialog->getTextEditor ("name")->setText (text);
            EXPECT_TRUE (pressKey (*dialog, key));
            // The key press ends the modal state, but the dialog's result is delivered through the
            // message queue. Before this call nothing has been saved yet and the dialog may still
            // exist.
            editortest::dispatchPendingMessages();
            EXPECT_EQ (menu->getSaveDialog(), nullptr) << "the dialog is deleted once dismissed";
        }

        /** Chooses the n-th selectable item (1-based) of the open menu with the keyboard. */
        void chooseWithKeys (int n)
        {
            auto* window = menu->getMenuWindow();
            ASSERT_NE (window, nullptr);

            // The down key skips headers and separators and starts at the first item. With 15
            // factory presets, the first user file is therefore item 16, and the two commands
            // follow after the last user file.
            for (int i = 0; i < n; ++i)
                window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

            window->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        }

        zav::PresetBox box;
        std::vector<juce::String> refreshes; // the manager's name at each refresh of the box
        std::vector<juce::File> openedFolders;
        // Declared after the box and the vectors because it refers to them: it is built last and,
        // if still there, destroyed first. The callback stores the name the manager has at that
        // moment, which shows whether the name was set before the refresh.
        std::unique_ptr<PresetMenu> menu = std::make_unique<PresetMenu> (processor.presets, box, [this] {
            refreshes.push_back (processor.presets.getCurrentPresetName());
        });
    };
} // namespace

//==============================================================================
TEST_F (PresetMenuTest, MenuListsFactoryThenUserPresetsAndTicksEveryExactMatch)
{
    struct Case
    {
        juce::StringArray files;
        juce::String current;
        std::vector<std::string> expected;
    };

    // Given out of order on purpose, since ids follow the sorted position. The expected order
    // ignores letter case and puts "a b" before "A", as comparing whole file names does, where the
    // space comes before the dot of the extension. "Loud.ZAVP" shows that the extension matches in
    // either case.
    const juce::StringArray userFiles { "b.zavp", "A.zavp", "a b.zavp", "Loud.ZAVP", "Phone.zavp" };
    const std::vector<std::string> someUsers { "# MY PRESETS", "1000 a b", "1001 A", "1002 b", "1003 Loud", "1004 Phone" };
    const std::vector<std::string> phoneTicked { "# MY PRESETS", "1000 a b", "1001 A", "1002 b", "1003 Loud", "1004 Phone [x]" };
    const std::vector<std::string> loudTicked { "# MY PRESETS", "1000 a b", "1001 A", "1002 b", "1003 Loud [x]", "1004 Phone" };

    // Without user files the expected menu goes from the factory section straight to the commands,
    // with no "MY PRESETS" header.
    const std::vector<Case> cases {
        { {}, "Default", joined (factoryLines (1), menuEnd) },
        { {}, "Nowhere", joined (factoryLines (0), menuEnd) },
        // A user file named like a factory preset is ticked together with it.
        { userFiles, "Phone", joined (joined (factoryLines (8), phoneTicked), menuEnd) },
        // Letter case matters.
        { userFiles, "phone", joined (joined (factoryLines (0), someUsers), menuEnd) },
        { userFiles, "Loud", joined (joined (factoryLines (0), loudTicked), menuEnd) },
        // Other files in the folder are not presets.
        { { "notes.txt", "Lead.zavp.bak" }, "Default", joined (factoryLines (1), menuEnd) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.files.joinIntoString (", ") + " / current " + c.current);
        // Each case starts with no folder at all, so the cases without files also cover listing a
        // folder that does not exist.
        presetsFolder().deleteRecursively();

        for (const auto& name : c.files)
            writeUserFile (name, 50.0f);

        processor.presets.setCurrentPresetName (c.current);
        EXPECT_EQ (menuLines (menu->createMenu (PresetManager::getUserPresetFiles(), processor.presets.getCurrentPresetName())), c.expected);
    }
}

TEST_F (PresetMenuTest, MenuListsNoUserIdsThatCollideWithTheCommands)
{
    // These files are never written. createMenu works from the list it is given, which makes a
    // list of more than 4000 entries cheap to test.
    juce::Array<juce::File> manyFiles;

    for (int i = 0; i < 4005; ++i)
        manyFiles.add (presetsFolder().getChildFile ("P" + juce::String (i).paddedLeft ('0', 4) + ".zavp"));

    const auto lines = menuLines (menu->createMenu (manyFiles, "P3999"));

    // One header, 15 factory presets, one header, 4000 user files and the three closing lines. Of
    // the 4005 files the last five are left out; listed, P4000 would get 1000 + 4000 = 5000, the
    // id of "Save preset...".
    ASSERT_EQ (lines.size(), 1 + 15 + 1 + 4000 + 3u);
    EXPECT_EQ (lines[17], "1000 P0000");
    EXPECT_EQ (lines[17 + 3999], "4999 P3999 [x]");
    EXPECT_EQ (std::vector<std::string> (lines.end() - 3, lines.end()), menuEnd);
}

TEST_F (PresetMenuTest, MenuShowsTheStartOfALongNameAndTheWholeNameStaysCurrent)
{
    const auto ellipsis = juce::String::charToString (0x2026);
    // One character of two bytes. Sixty of them are 120 bytes and still shown whole, so the limit
    // counts characters, not bytes.
    const auto accented = juce::String::fromUTF8 ("\xc3\xa9");

    struct Case
    {
        juce::String name, shown;
    };

    // Up to 60 characters are shown as they are; a longer name keeps 59 and gets the ellipsis as
    // its 60th. In the last case the first 59 characters end in a space, which is dropped, leaving
    // 58 and the ellipsis.
    const Case cases[] {
        { juce::String::repeatedString ("a", 60), juce::String::repeatedString ("a", 60) },
        { juce::String::repeatedString ("a", 61), juce::String::repeatedString ("a", 59) + ellipsis },
        { juce::String::repeatedString ("b", 128), juce::String::repeatedString ("b", 59) + ellipsis },
        { juce::String::repeatedString (accented, 60), juce::String::repeatedString (accented, 60) },
        { juce::String::repeatedString (accented, 61), juce::String::repeatedString (accented, 59) + ellipsis },
        // No space left before the ellipsis.
        { juce::String::repeatedString ("c", 58) + "  d" + juce::String::repeatedString ("e", 20), juce::String::repeatedString ("c", 58) + ellipsis },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        presetsFolder().deleteRecursively();
        writeUserFile (c.name + ".zavp", 44.0f);
        processor.presets.setCurrentPresetName (c.name);

        const auto userFiles = PresetManager::getUserPresetFiles();
        const auto lines = menuLines (menu->createMenu (userFiles, processor.presets.getCurrentPresetName()));
        ASSERT_EQ (lines.size(), 16 + 2 + 3u);
        EXPECT_EQ (lines[17], "1000 " + c.shown.toStdString() + " [x]");

        // Chosen, it loads the file of the whole name, which the box then shows.
        moveAwayFromEveryPreset();
        // Id 1000 is position 0 in the list, so the file is found by its place and not by the
        // shortened text of the item.
        menu->handlePresetMenuResult (1000, userFiles);
        EXPECT_EQ (processor.presets.getCurrentPresetName(), c.name);
        EXPECT_EQ (refreshes, std::vector<juce::String> { c.name });
    }

    // The open menu stays narrower than the editor's window at its smallest (660 pixels) with
    // the longest name a preset can have, and than its design width (1100) even in the widest
    // letter.
    for (const auto& [letters, maxWidth] : { std::pair<const char*, int> { "Warm Lead ", 660 }, { "W", 1100 } })
    {
        SCOPED_TRACE (letters);
        presetsFolder().deleteRecursively();
        // 128 is the length at which the save dialog cuts a name. "Warm Lead " has ten characters,
        // so the name is twelve whole repeats and "Warm Lea".
        writeUserFile (juce::String::repeatedString (letters, 128).substring (0, 128) + ".zavp", 44.0f);
        menu->showPresetMenu();
        ASSERT_NE (menu->getMenuWindow(), nullptr);
        EXPECT_LT (menu->getMenuWindow()->getWidth(), maxWidth);
        menu->getMenuWindow()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        editortest::dispatchPendingMessages();
    }
}

//==============================================================================
TEST_F (PresetMenuTest, FactoryResultsApplyThePresetAndRefreshTheBox)
{
    // The first two ids, one in the middle and the last one, where an offset error would load a
    // neighbour or nothing.
    for (int result : { 1, 2, 8, 15 })
    {
        SCOPED_TRACE (result);
        moveAwayFromEveryPreset();

        // A second processor loads the same preset directly by index, so the expected values need
        // no table here. It is new in each turn, so nothing carries over from the preset before.
        VornProcessor reference;
        reference.presets.loadFactoryPreset (result - 1);

        menu->handlePresetMenuResult (result, {});

        expectValues (processor, allValues (reference));
        EXPECT_EQ (processor.presets.getCurrentPresetName(), factoryNames[result - 1]);
        EXPECT_EQ (refreshes, std::vector<juce::String> { factoryNames[result - 1] });
    }

    // Ids of the factory range without a preset change nothing, but the box is still refreshed.
    for (int result : { 16, 999 })
    {
        SCOPED_TRACE (result);
        moveAwayFromEveryPreset();
        // Taken after the values are scrambled, since it has to describe the state right before
        // the call.
        const auto before = allValues (processor);

        menu->handlePresetMenuResult (result, {});

        expectValues (processor, before);
        EXPECT_EQ (refreshes, std::vector<juce::String> { "Elsewhere" });
    }
}

TEST_F (PresetMenuTest, UserResultsLoadTheFileAtTheirPositionOrNothing)
{
    // The two drives differ, so the loaded value tells which of the files was read.
    writeUserFile ("A.zavp", 11.0f);
    writeUserFile ("B.zavp", 22.0f);
    const auto userFiles = PresetManager::getUserPresetFiles();
    ASSERT_EQ (userFiles.size(), 2);

    struct Case
    {
        int result;
        float drive; // 0: nothing loaded
        juce::String name;
    };

    // With two files, 1001 is the last valid id and 1002 the first past the end; 4999 is the end
    // of the range. Ids in the range without a file still refresh the box, which then shows the
    // unchanged name.
    for (const auto& c : std::vector<Case> { { 1000, 11.0f, "A" }, { 1001, 22.0f, "B" }, { 1002, 0.0f, "Elsewhere" }, { 4999, 0.0f, "Elsewhere" } })
    {
        SCOPED_TRACE (c.result);
        moveAwayFromEveryPreset();
        // Built from the scrambled values, because a file that names just a_drive must leave the
        // other parameters alone.
        const auto expected = c.drive > 0.0f ? withChanges (allValues (processor), { { "a_drive", c.drive } }) : allValues (processor);

        menu->handlePresetMenuResult (c.result, userFiles);

        expectValues (processor, expected);
        EXPECT_EQ (processor.presets.getCurrentPresetName(), c.name);
        EXPECT_EQ (refreshes, std::vector<juce::String> { c.name });
    }

    // A file deleted since the menu opened loads nothing and changes nothing; the box is refreshed.
    ASSERT_TRUE (userFiles[1].deleteFile());
    moveAwayFromEveryPreset();
    const auto before = allValues (processor);

    // The list still holds the deleted file at position 1, so the id is valid and it is the
    // loading that fails.
    menu->handlePresetMenuResult (1001, userFiles);

    expectValues (processor, before);
    EXPECT_EQ (processor.presets.getCurrentPresetName(), "Elsewhere");
    EXPECT_EQ (refreshes, std::vector<juce::String> { "Elsewhere" });
}

TEST_F (PresetMenuTest, OtherResultsDoNothing)
{
    writeUserFile ("A.zavp", 11.0f);
    const auto userFiles = PresetManager::getUserPresetFiles();

    // 0 is what a dismissed menu returns, and 5002 is the first id after the commands. INT_MIN
    // would overflow if 1000 were subtracted before the range is checked.
    for (int result : { 0, -1, -1000, 5002, 6000, INT_MAX, INT_MIN })
    {
        SCOPED_TRACE (result);
        moveAwayFromEveryPreset();
        const auto before = allValues (processor);

        menu->handlePresetMenuResult (result, userFiles);
        // A dialog or refresh that was merely posted would appear now, before the checks.
        editortest::dispatchPendingMessages();

        expectValues (processor, before);
        EXPECT_EQ (processor.presets.getCurrentPresetName(), "Elsewhere");
        // Unlike 16 or 999, which lie in the factory range, these ids do not even refresh the box.
        EXPECT_TRUE (refreshes.empty());
        EXPECT_EQ (menu->getSaveDialog(), nullptr);
        EXPECT_TRUE (openedFolders.empty());
    }
}

TEST_F (PresetMenuTest, OpenFolderResultOpensTheExistingPresetsFolderOnly)
{
    menu->handlePresetMenuResult (5001, {});

    EXPECT_EQ (openedFolders, std::vector<juce::File> { presetsFolder() });
    EXPECT_TRUE (presetsFolder().isDirectory()) << "made when missing";
    EXPECT_TRUE (refreshes.empty());
    EXPECT_EQ (menu->getSaveDialog(), nullptr);

    // A presets "folder" that is a plain file, and no home folder at all: nothing is opened.
    openedFolders.clear();
    // The folder made by the first call has to go first, as a file cannot be written where a
    // folder stands.
    presetsFolder().deleteRecursively();
    ASSERT_TRUE (presetsFolder().replaceWithText ("x"));
    menu->handlePresetMenuResult (5001, {});
    EXPECT_TRUE (openedFolders.empty());

    const auto noHome = home.withoutHomeFolder();
    menu->handlePresetMenuResult (5001, {});
    EXPECT_TRUE (openedFolders.empty());
}

TEST_F (PresetMenuTest, APresetsFolderNamedLikeShellCommandsReachesTheOpenerAsOneArgument)
{
    // A home folder whose name a shell would run or split.
    const auto oddHome = home.folder.getChildFile ("a$(touch made-by-dollar)b `touch made-by-backtick` \"q\" it's");
    // The name holds both forms of command substitution, both kinds of quotes and spaces. Passed
    // unquoted through a shell, it would run the touch commands or fall apart into several
    // arguments.
    ASSERT_TRUE (oddHome.getChildFile ("Documents").createDirectory());
    const zavtest::ScopedEnvironment homeVariable ("HOME", oddHome.getFullPathName());
    const auto folder = oddHome.getChildFile ("Documents/NIMBARA/ZAV-VORN/Presets");

    // The replaceable opener gets the folder as it is.
    menu->handlePresetMenuResult (5001, {});
    EXPECT_EQ (openedFolders, std::vector<juce::File> { folder });

    // The real one starts the first xdg-open on the path: here one that records its arguments.
    const auto bin = home.folder.getChildFile ("bin");
    ASSERT_TRUE (bin.createDirectory());
    // Reading a FIFO waits until the script opens it and ends when the script closes it. The test
    // therefore needs no polling for the separately started process and cannot read a half-written
    // record.
    const zavtest::ScopedFifo record (home.folder.getChildFile ("opened"));
    const auto opener = bin.getChildFile ("xdg-open");
    // The script writes the number of its arguments, then each one on a line of its own. The last
    // parameter keeps plain line feeds: JUCE would otherwise write carriage returns too, and the
    // system would look for an interpreter whose name ends in one.
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$@\"; } > '" + record.file.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));
    // The folder with the recording script comes first on the path, so it is found before an
    // installed xdg-open.
    const zavtest::ScopedEnvironment path ("PATH", bin.getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin"));

    // This instance keeps its built-in openFolder, which the fixture replaces in its own menu. It
    // can do without a refresh callback because result 5001 does not refresh.
    PresetMenu withTheRealOpener (processor.presets, box, {});
    withTheRealOpener.handlePresetMenuResult (5001, {});

    juce::String recorded;
    EXPECT_TRUE (zavtest::finishesWithoutBlocking ({ &record }, [&] { recorded = record.file.loadFileAsString(); }));
    EXPECT_EQ (recorded, "1\n" + folder.getFullPathName() + "\n");

    // Nothing ran the commands in the name.
    for (const auto* made : { "made-by-dollar", "made-by-backtick" })
    {
        // The touch commands have relative names, so their files would land in the working
        // directory of whatever ran them. The test's own directory and the whole odd home are
        // searched.
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile (made).exists()) << made;
        EXPECT_TRUE (oddHome.findChildFiles (juce::File::findFiles, true, made).isEmpty()) << made;
    }
}

//==============================================================================
TEST_F (PresetMenuTest, SaveResultOpensTheDialogAtTheBoxInJucesDefaultLook)
{
    // The box gets a look of its own so that the check below means something: a dialog that took
    // its look from the box would not have the default one.
    zav::LookAndFeel kitLook;
    box.setLookAndFeel (&kitLook);

    menu->handlePresetMenuResult (5000, {});

    auto* dialog = menu->getSaveDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (refreshes.empty());

    EXPECT_EQ (dialog->getName(), "Save preset");
    EXPECT_EQ (dialog->getDescription(), "Save preset. Name for your preset:"); // title and message
    EXPECT_EQ (dialog->getAlertType(), juce::MessageBoxIconType::NoIcon);
    EXPECT_TRUE (dialog->isCurrentlyModal());
    EXPECT_TRUE (dialog->isOnDesktop());
    EXPECT_EQ (dialog->getParentComponent(), nullptr);
    EXPECT_EQ (&dialog->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());

    juce::StringArray editors;
    std::vector<juce::TextButton*> buttons;

    for (auto* child : dialog->getChildren())
    {
        // A password character other than 0 would add a suffix, so the one comparison below covers
        // the number of fields, their names, their texts and whether they are masked.
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            editors.add (editor->getName() + "=" + editor->getText() + (editor->getPasswordCharacter() != 0 ? " (password)" : ""));
        else if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.push_back (button);
    }

    EXPECT_EQ (editors.joinIntoString ("|"), "name=My preset");

    ASSERT_EQ (buttons.size(), 2u);
    // The order of the children need not be the order on the screen, so the buttons are sorted
    // from left to right first.
    std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
    EXPECT_EQ (buttons[0]->getButtonText(), "SAVE");
    // The command id becomes the dialog's modal result: 1 means save, while CANCEL gives 0, the
    // same as a dismissed window.
    EXPECT_EQ (buttons[0]->getCommandID(), 1);
    EXPECT_TRUE (buttons[0]->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (buttons[1]->getButtonText(), "CANCEL");
    EXPECT_EQ (buttons[1]->getCommandID(), 0);
    EXPECT_TRUE (buttons[1]->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));

    // The focus the modal dialog takes goes to the name field, whose text is then selected.
    EXPECT_EQ (juce::KeyboardFocusTraverser().getDefaultComponent (dialog), dialog->getTextEditor ("name"));

    // Only one dialog at a time.
    menu->handlePresetMenuResult (5000, {});
    // The same pointer and a modal count of 1 show that the second request neither replaced the
    // dialog nor stacked another on it.
    EXPECT_EQ (menu->getSaveDialog(), dialog);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

    // The menu and its dialog go before the box changes its look. The box outlives kitLook, which
    // is local to this test, so it must let go of it here; JUCE asserts when a look is destroyed
    // while in use.
    menu.reset();
    box.setLookAndFeel (nullptr);
}

TEST_F (PresetMenuTest, DialogProposesMyPresetOnlyForExactlyDefault)
{
    struct Case
    {
        juce::String current, proposal;
    };

    const Case cases[] {
        { "Default", "My preset" },
        { "Default ", "Default " },
        { "default", "default" },
        { " Default", " Default" },
        { "Warm Tape", "Warm Tape" },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("[" + c.current + "]");
        processor.presets.setCurrentPresetName (c.current);

        menu->showSaveDialog();
        auto* dialog = menu->getSaveDialog();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getTextEditorContents ("name"), c.proposal);

        // Closed in every turn, because a dialog still open would be kept and would show the
        // previous proposal.
        pressKey (*dialog, juce::KeyPress (juce::KeyPress::escapeKey));
        editortest::dispatchPendingMessages();
        EXPECT_EQ (menu->getSaveDialog(), nullptr);
    }
}

//==============================================================================
TEST_F (PresetMenuTest, SaveWritesTheTrimmedLegalNameAndMakesItCurrent)
{
    struct Case
    {
        juce::String typed, name; // name empty: nothing is saved
    };

    // The prefix shifts the bytes of the repeated character, which moves the byte limit to
    // different places within it.
    const auto repeated = [] (const char* prefix, const char* utf8, int times) {
        return juce::String (prefix) + juce::String::repeatedString (juce::String::fromUTF8 (utf8), times);
    };

    // The table fixes the order of the steps: " x : " is trimmed to "x :", and removing the colon
    // leaves "x ". For the byte limit of 241, 120 two-byte characters take 240 and one more would
    // reach 242; with "x" in front they fill 241 exactly. "xx" and 80 three-byte characters would
    // be 242, so 79 remain. These names are below 128 characters, so it is the byte limit that
    // cuts them.
    const std::vector<Case> cases {
        { "  Warm Lead  ", "Warm Lead" },
        { "\tWarm Lead\n", "Warm Lead" },
        { "a/b:c", "abc" },
        { "Lead: \"Live\" / 2", "Lead Live  2" },
        { " x : ", "x " }, // nothing is trimmed after the characters are removed
        { "Default", "Default" },
        { juce::String::repeatedString ("a", 200), juce::String::repeatedString ("a", 128) },
        // A leading dot would make a hidden file; trailing and inner dots stay.
        { ".Lead", "Lead" },
        { "...Lead", "Lead" },
        { ". . Lead", "Lead" },
        { "./.Lead", "Lead" },
        { "Lead...", "Lead..." },
        { "Le.ad", "Le.ad" },
        { "..", "" },
        { " . ", "" },
        // Names whose UTF-8 is too long for a file name are cut at a character boundary, where
        // the file and its temporary (a dot, the name, ".zavp.tmp" and room for a number) fit:
        // 241 bytes. The cut falls inside a character or right after one.
        { repeated ("", "\xc3\xa9", 123), repeated ("", "\xc3\xa9", 120) },
        { repeated ("x", "\xc3\xa9", 123), repeated ("x", "\xc3\xa9", 120) },
        { repeated ("", "\xe6\x97\xa5", 83), repeated ("", "\xe6\x97\xa5", 80) },
        { repeated ("x", "\xe6\x97\xa5", 83), repeated ("x", "\xe6\x97\xa5", 80) },
        { repeated ("xx", "\xe6\x97\xa5", 83), repeated ("xx", "\xe6\x97\xa5", 79) },
        { repeated ("", "\xf0\x9f\x94\xa5", 64), repeated ("", "\xf0\x9f\x94\xa5", 60) },
        { repeated ("x", "\xf0\x9f\x94\xa5", 64), repeated ("x", "\xf0\x9f\x94\xa5", 60) },
        { repeated ("xxx", "\xf0\x9f\x94\xa5", 64), repeated ("xxx", "\xf0\x9f\x94\xa5", 59) },
        { repeated ("", "\xc3\xa9", 120), repeated ("", "\xc3\xa9", 120) },
        { repeated ("", "\xf0\x9f\x94\xa5", 60), repeated ("", "\xf0\x9f\x94\xa5", 60) },
        { "   ", "" },
        { "", "" },
        { "\"#@,;:<>*^|?\\/", "" },
        { " / ", "" },
    };

    setPlain ("a_drive", 77.0f);
    setPlain ("lowcut", 150.0f);
    // Made once, since saving does not change the parameters: each saved file must have these same
    // bytes whatever its name.
    const auto expectedBytes = expectedFileBytes();

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("[" + c.typed + "]");
        presetsFolder().deleteRecursively();
        processor.presets.setCurrentPresetName ("Elsewhere");
        refreshes.clear();

        {
            // A line feed set into the single-line name field makes JUCE's text editor assert;
            // typing or pasting cannot put one there.
            zavtest::FailedAssertions assertions;
            saveWith (c.typed);
            EXPECT_EQ (assertions.count(), zavtest::FailedAssertions::expected (c.typed.containsAnyOf ("\r\n") ? 1 : 0));
        }

        // Nothing legal is left of the name: the dialog closes like any other, but no file
        // appears, the name stays and the box is not refreshed.
        if (c.name.isEmpty())
        {
            EXPECT_TRUE (presetFolderContents().isEmpty()) << presetFolderContents().joinIntoString (", ");
            EXPECT_EQ (processor.presets.getCurrentPresetName(), "Elsewhere");
            EXPECT_TRUE (refreshes.empty());
        }
        else
        {
            // Comparing the whole folder also shows that no temporary file is left and that no
            // second name was written.
            EXPECT_EQ (presetFolderContents(), juce::StringArray { c.name + ".zavp" });
            EXPECT_EQ (bytesOf (presetsFolder().getChildFile (c.name + ".zavp")), expectedBytes);
            EXPECT_EQ (processor.presets.getCurrentPresetName(), c.name);
            EXPECT_EQ (refreshes, std::vector<juce::String> { c.name });
        }
    }
}

TEST_F (PresetMenuTest, CancelAndEscapeSaveNothing)
{
    processor.presets.setCurrentPresetName ("Elsewhere");

    saveWith ("Warm Lead", juce::KeyPress (juce::KeyPress::escapeKey));

    menu->showSaveDialog();
    auto* dialog = menu->getSaveDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("name")->setText ("Warm Lead");
    // The click is posted as a message, so the dialog reacts during the dispatch that follows.
    dialog->triggerButtonClick ("CANCEL");
    editortest::dispatchPendingMessages();

    EXPECT_EQ (menu->getSaveDialog(), nullptr);
    EXPECT_TRUE (presetFolderContents().isEmpty());
    EXPECT_EQ (processor.presets.getCurrentPresetName(), "Elsewhere");
    EXPECT_TRUE (refreshes.empty());

    // The SAVE button does what Return does.
    menu->showSaveDialog();
    // Fetched again, because the dialog the pointer referred to has been deleted.
    dialog = menu->getSaveDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("name")->setText ("Warm Lead");
    dialog->triggerButtonClick ("SAVE");
    editortest::dispatchPendingMessages();

    EXPECT_EQ (presetFolderContents(), juce::StringArray { "Warm Lead.zavp" });
    EXPECT_EQ (refreshes, std::vector<juce::String> { "Warm Lead" });
}

TEST_F (PresetMenuTest, SavingUnderAnExistingNameReplacesTheFile)
{
    // The old file has a drive of 10 and the processor 77, so equal bytes below mean the content
    // was really replaced.
    const auto existing = writeUserFile ("Warm Lead.zavp", 10.0f);
    setPlain ("a_drive", 77.0f);
    const auto expectedBytes = expectedFileBytes();

    saveWith ("Warm Lead");

    EXPECT_EQ (presetFolderContents(), juce::StringArray { "Warm Lead.zavp" });
    EXPECT_EQ (bytesOf (existing), expectedBytes);
    EXPECT_EQ (refreshes, std::vector<juce::String> { "Warm Lead" });
}

TEST_F (PresetMenuTest, SavingDefaultTicksBothAndTheNextDialogProposesMyPresetAgain)
{
    saveWith ("Default");

    const auto lines = menuLines (menu->createMenu (PresetManager::getUserPresetFiles(), processor.presets.getCurrentPresetName()));
    // The name "Default" now belongs to factory id 1 and to the user file with id 1000, and ticks
    // go by name, so both carry one.
    EXPECT_EQ (lines, joined (joined (factoryLines (1), { "# MY PRESETS", "1000 Default [x]" }), menuEnd));

    menu->showSaveDialog();
    ASSERT_NE (menu->getSaveDialog(), nullptr);
    EXPECT_EQ (menu->getSaveDialog()->getTextEditorContents ("name"), "My preset");
}

TEST_F (PresetMenuTest, SaveThatCannotWriteChangesNothing)
{
    const auto existing = writeUserFile ("Lead.zavp", 10.0f);
    const auto existingBytes = bytesOf (existing);
    processor.presets.setCurrentPresetName ("Elsewhere");
    // Differs from the drive in the file, so an overwritten "Lead" would be noticed by its bytes.
    setPlain ("a_drive", 77.0f);

    {
        // Lives in its own block because the folder is deleted afterwards, which the immutable
        // attribute would prevent. Its destructor also runs when the test is skipped from inside
        // the block.
        const ScopedUnwritableFolder unwritable (presetsFolder());

        if (! unwritable.holds())
            GTEST_SKIP() << "this file system lets a read-only folder be written";

        // "Lead" would replace a file and "Other" would make one; both have to fail without a
        // trace.
        for (const auto* name : { "Lead", "Other" })
        {
            SCOPED_TRACE (name);
            saveWith (name);

            EXPECT_EQ (presetFolderContents(), juce::StringArray { "Lead.zavp" });
            EXPECT_EQ (bytesOf (existing), existingBytes);
            EXPECT_EQ (processor.presets.getCurrentPresetName(), "Elsewhere");
            EXPECT_TRUE (refreshes.empty());
        }
    }

    // A presets "folder" that is a plain file cannot hold presets.
    presetsFolder().deleteRecursively();
    ASSERT_TRUE (presetsFolder().replaceWithText ("x"));
    saveWith ("Other");
    EXPECT_TRUE (presetsFolder().existsAsFile());
    EXPECT_EQ (processor.presets.getCurrentPresetName(), "Elsewhere");
    EXPECT_TRUE (refreshes.empty());
}

TEST_F (PresetMenuTest, SaveWithoutAHomeFolderWritesNowhere)
{
    processor.presets.setCurrentPresetName ("Elsewhere");

    {
        // The block ends noHome right after the save, before the checks look through the home
        // folder.
        const auto noHome = home.withoutHomeFolder();
        saveWith ("Lead");
    }

    // Searches the whole home, not just the presets folder, and the next check looks in the root
    // folder, where a name joined to an empty path would end up.
    EXPECT_TRUE (home.folder.findChildFiles (juce::File::findFiles, true, "*.zavp").isEmpty()) << zavtest::listTree (home.folder);
    EXPECT_FALSE (juce::File ("/Lead.zavp").exists());
    EXPECT_EQ (processor.presets.getCurrentPresetName(), "Elsewhere");
    EXPECT_TRUE (refreshes.empty());
}

//==============================================================================
TEST_F (PresetMenuTest, MenuChoicesReachTheHandlerWithTheFilesListedAtOpening)
{
    writeUserFile ("B.zavp", 22.0f);
    writeUserFile ("C.zavp", 33.0f);

    // The 16th selectable item is the first user file, B; a file sorted before it appears later.
    menu->showPresetMenu();
    ASSERT_NE (menu->getMenuWindow(), nullptr);
    EXPECT_TRUE (menu->getMenuWindow()->isCurrentlyModal());
    // Written while the menu is open. A list read again at the time of the choice would have A at
    // position 0 and load a drive of 11; the expected 22 comes from the list made at opening.
    writeUserFile ("A.zavp", 11.0f);

    moveAwayFromEveryPreset();
    chooseWithKeys (16);
    editortest::dispatchPendingMessages();

    EXPECT_EQ (plain ("a_drive"), 22.0f);
    EXPECT_EQ (refreshes, std::vector<juce::String> { "B" });
    EXPECT_EQ (menu->getMenuWindow(), nullptr) << "JUCE deletes the window once it has delivered the result";

    // Now A, B, C: the 8th item is "Phone", the 19th "Save preset...", the 20th "Open presets folder".
    menu->showPresetMenu();
    // Choosing "Phone" here relies on the factory presets coming first, so the three user files do
    // not move it.
    chooseWithKeys (8);
    editortest::dispatchPendingMessages();
    EXPECT_EQ (processor.presets.getCurrentPresetName(), "Phone");

    menu->showPresetMenu();
    // 15 factory presets and three user files come first, so "Save preset..." is item 15 + 3 + 1 =
    // 19.
    chooseWithKeys (19);
    editortest::dispatchPendingMessages();
    EXPECT_NE (menu->getSaveDialog(), nullptr);
    pressKey (*menu->getSaveDialog(), juce::KeyPress (juce::KeyPress::escapeKey));
    editortest::dispatchPendingMessages();

    menu->showPresetMenu();
    chooseWithKeys (20);
    editortest::dispatchPendingMessages();
    EXPECT_EQ (openedFolders, std::vector<juce::File> { presetsFolder() });

    // Escape dismisses the menu with 0.
    moveAwayFromEveryPreset();
    menu->showPresetMenu();
    menu->getMenuWindow()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    editortest::dispatchPendingMessages();
    EXPECT_EQ (menu->getMenuWindow(), nullptr);
    EXPECT_EQ (processor.presets.getCurrentPresetName(), "Elsewhere");
    EXPECT_TRUE (refreshes.empty());
}

//==============================================================================
TEST_F (PresetMenuTest, DestroyedWhileTheMenuIsOpenDismissesItAndNothingCallsBack)
{
    moveAwayFromEveryPreset();
    // Taken once for both turns, as neither may change a value.
    const auto before = allValues (processor);

    // Left open, and with a choice made whose result is still on its way.
    for (bool chosen : { false, true })
    {
        SCOPED_TRACE (chosen ? "chosen" : "open");
        // The callback writes a text that no preset name matches, so a single call after
        // destruction would fail the check for an empty list.
        menu = std::make_unique<PresetMenu> (processor.presets, box, [this] { refreshes.push_back ("called"); });
        menu->showPresetMenu();
        // A SafePointer becomes null when its component is deleted, so it can be tested after the
        // menu is gone, where a plain pointer would dangle.
        juce::Component::SafePointer<juce::Component> window (menu->getMenuWindow());
        ASSERT_NE (window, nullptr);

        if (chosen)
            chooseWithKeys (8);

        menu.reset();
        // JUCE may delete the window a little later, so a hidden one is accepted here. It must not
        // be modal any more, though, and has to be gone after the dispatch.
        EXPECT_TRUE (window == nullptr || ! window->isVisible());
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

        editortest::dispatchPendingMessages();
        EXPECT_EQ (window, nullptr);
        expectValues (processor, before);
        EXPECT_EQ (processor.presets.getCurrentPresetName(), "Elsewhere");
        EXPECT_TRUE (refreshes.empty());
    }
}

TEST_F (PresetMenuTest, DestroyedWhileTheDialogIsOpenClosesItAndSavesNothing)
{
    processor.presets.setCurrentPresetName ("Elsewhere");

    // Left open, and with SAVE pressed whose result is still on its way.
    for (bool saved : { false, true })
    {
        SCOPED_TRACE (saved ? "saved" : "open");
        menu = std::make_unique<PresetMenu> (processor.presets, box, [this] { refreshes.push_back ("called"); });
        menu->showSaveDialog();
        juce::Component::SafePointer<juce::AlertWindow> dialog (menu->getSaveDialog());
        ASSERT_NE (dialog, nullptr);
        dialog->getTextEditor ("name")->setText ("Warm Lead");

        // Ends the modal state with a result of 1, but the callback that would save is still
        // queued when the menu is destroyed.
        if (saved)
            dialog->exitModalState (1); // what the SAVE button does

        menu.reset();
        // Stricter than for the menu window: the dialog must be deleted together with the
        // PresetMenu, before a message is dispatched.
        EXPECT_EQ (dialog, nullptr);
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

        editortest::dispatchPendingMessages();
        EXPECT_TRUE (presetFolderContents().isEmpty());
        EXPECT_EQ (processor.presets.getCurrentPresetName(), "Elsewhere");
        EXPECT_TRUE (refreshes.empty());
    }
}

//==============================================================================
namespace
{
    /** The header on an editor-coloured window on the desktop, in the kit's look. */
    class HeaderWindow : public widgettest::Backdrop
    {
    public:
        HeaderWindow()
        {
            lookAndFeel.applyColours();
            setLookAndFeel (&lookAndFeel);
            addAndMakeVisible (header);
            header.setBounds (0, 0, 1100, 92);
            setBounds (100, 100, 1100, 360);
            addToDesktop (juce::ComponentPeer::windowHasDropShadow);
            setVisible (true);
            setWantsKeyboardFocus (true);
            toFront (true);
        }

        // The member lookAndFeel is destroyed before the Component base, so the window has to drop
        // its pointer to it here.
        ~HeaderWindow() override { setLookAndFeel (nullptr); }

        // Declared before the header, so it is destroyed after it and outlives the child that
        // draws with it.
        zav::LookAndFeel lookAndFeel;
        zav::Header header { "ZAV-VORN", "VOCAL DRIVE & DISTORTION" };
    };

    const juce::String screenshotFolder = juce::SystemStats::getEnvironmentVariable ("ZAV_SCREENSHOT_DIR", {});

    /** With ZAV_SCREENSHOT_DIR set: lets the windows paint, then saves the whole screen there. */
    void screenshot (const juce::String& name)
    {
        // Without the variable this returns at once, so an ordinary run neither waits half a
        // second per picture nor needs the import program.
        if (screenshotFolder.isEmpty())
            return;

        // Dispatching in short steps for half a second lets the windows be mapped and painted; a
        // single sleep would block the message thread that does the painting.
        for (const auto end = juce::Time::getMillisecondCounter() + 500; juce::Time::getMillisecondCounter() < end;)
        {
            editortest::dispatchPendingMessages();
            juce::Thread::sleep (10);
        }

        juce::ChildProcess import;
        const auto file = juce::File (screenshotFolder).getChildFile (name + ".png").getFullPathName();
        // The arguments are passed as a list, so a folder name with spaces stays one argument. The
        // root window stands for the whole screen.
        ASSERT_TRUE (import.start (juce::StringArray { "import", "-window", "root", file }));
        EXPECT_TRUE (import.waitForProcessToFinish (20000));
    }
} // namespace

TEST_F (PresetMenuTest, MenuAndDialogOpenAtThePresetBoxInJucesDefaultLookInBothThemes)
{
    writeUserFile ("Warm Lead.zavp", 40.0f);
    processor.presets.loadFactoryPreset (7); // Phone

    for (bool light : { false, true })
    {
        const juce::String theme (light ? "light" : "dark");
        SCOPED_TRACE (theme);
        // Set before the window is built, whose constructor applies the colours of its look.
        zav::lightTheme = light;

        HeaderWindow window;
        auto& presetBox = window.header.presetBox;
        presetBox.setName (processor.presets.getCurrentPresetName());
        // Declared after the window, so it is destroyed before the box it is attached to. No
        // choice is made in this test, so the refresh callback stays empty.
        PresetMenu headerMenu (processor.presets, presetBox, {});

        // A menu stays open only while the program has the focus, as after a click on the box.
        if (screenshotFolder.isNotEmpty())
        {
            // Waits at most 200 times 10 milliseconds, about two seconds, and goes on even if the
            // focus never comes.
            for (int i = 0; i < 200 && ! window.getPeer()->isFocused(); ++i)
            {
                editortest::dispatchPendingMessages();
                juce::Thread::sleep (10);
            }
        }

        headerMenu.showPresetMenu();
        juce::Component::SafePointer<juce::Component> menuWindow (headerMenu.getMenuWindow());
        ASSERT_NE (menuWindow, nullptr);
        EXPECT_TRUE (menuWindow->isOnDesktop());
        EXPECT_TRUE (menuWindow->isShowing());
        EXPECT_EQ (menuWindow->getParentComponent(), nullptr);
        EXPECT_EQ (&menuWindow->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());

        // Opened under the box, its left edge at the box's.
        const auto boxArea = presetBox.getScreenBounds();
        const auto menuArea = menuWindow->getScreenBounds();
        // Two pixels of tolerance are allowed for the edges, and both rectangles are printed on
        // failure.
        EXPECT_NEAR (menuArea.getY(), boxArea.getBottom(), 2) << menuArea.toString() << " / " << boxArea.toString();
        EXPECT_NEAR (menuArea.getX(), boxArea.getX(), 2) << menuArea.toString() << " / " << boxArea.toString();
        screenshot ("preset-menu-" + theme);
        // Taking the picture dispatches messages for a while, during which the menu could close.
        // The check keeps the key press below from using a null window.
        ASSERT_NE (menuWindow, nullptr) << "closed before the screenshot";

        pressKey (*menuWindow, juce::KeyPress (juce::KeyPress::escapeKey));
        editortest::dispatchPendingMessages();

        headerMenu.showSaveDialog();
        auto* dialog = headerMenu.getSaveDialog();
        ASSERT_NE (dialog, nullptr);
        // Centred on the box where it is now (the window manager may have moved the window), kept
        // 12 pixels inside the screen.
        const auto centred = dialog->getScreenBounds().withCentre (presetBox.getScreenBounds().getCentre());
        // constrainedWithin moves the centred rectangle just far enough to lie inside the reduced
        // area. Since the box is near the top of its window, the dialog may be pushed away from
        // the exact centre.
        EXPECT_EQ (dialog->getScreenBounds(), centred.constrainedWithin (presetBox.getParentMonitorArea().reduced (12)));
        EXPECT_EQ (&dialog->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
        screenshot ("save-dialog-" + theme);

        if (screenshotFolder.isNotEmpty())
        {
            // Checked only in screenshot runs, the ones that waited above for the window to get
            // the focus.
            EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), dialog->getTextEditor ("name"));
        }
    }
}
