/*
 * Checks where the settings folder lies and how the theme word is read, written and ignored when
 * the file system does not cooperate. Each test works inside the fixture's temporary home and
 * passes the theme through the global flag zav::lightTheme, which readThemeFile sets and
 * writeThemeFile saves. The flag keeps its value between calls, so tests set it before reading to
 * tell a real change from a leftover. The last two tests put named pipes in place of the files,
 * where an ordinary read could wait forever.
 */
#include "ScopedFifo.h"
#include "UiKitFixture.h"

#include "ui-kit/Palette.h"
#include "ui-kit/ScaledEditor.h"
#include "ui-kit/SettingsFolder.h"

namespace
{
    using zavtest::UiKitTest;

    // Returns the raw bytes, without text decoding, so that a stray line end or byte-order mark
    // would show in a comparison. A file that cannot be read gives an empty block.
    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return data;
    }
} // namespace

TEST_F (UiKitTest, SettingsFolderIsCreatedUnderDocuments)
{
    const auto first = zav::getSettingsFolder();

    EXPECT_EQ (first, home.settingsFolder());
    EXPECT_TRUE (first.isDirectory());
    EXPECT_EQ (zav::getSettingsFolder(), first);
    EXPECT_EQ (zav::getThemeFile(), home.themeFile());
}

TEST_F (UiKitTest, WithoutAHomeFolderNothingIsReadOrWritten)
{
    // JUCE resolves ~ through $HOME.
    const auto noHome = home.withoutHomeFolder();
    // A path joined to an empty folder name would start at the file system root, so that is where
    // a stray folder or file would turn up.
    const juce::File root ("/");

    EXPECT_EQ (zav::getSettingsFolder(), juce::File());
    EXPECT_EQ (zav::getThemeFile(), juce::File());

    zav::lightTheme = true;
    zav::readThemeFile();
    EXPECT_TRUE (zav::lightTheme.load());

    zav::writeThemeFile();

    EXPECT_FALSE (root.getChildFile ("NIMBARA").exists());
    EXPECT_FALSE (root.getChildFile ("theme.txt").exists());
}

TEST_F (UiKitTest, ThemeFileContentDecidesTheTheme)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock content;
        bool light;
    };

    // The length comes from strlen, so the terminating zero is not part of the file content.
    const auto text = [] (const char* t) { return juce::MemoryBlock (t, std::strlen (t)); };
    // 100 KB that begin with the word and go on with spaces. Trimming alone would reduce this to
    // an exact match, so the expected dark result shows that size counts too.
    juce::MemoryBlock hugeLight (100 * 1024, false);
    std::memset (hugeLight.getData(), ' ', hugeLight.getSize());
    std::memcpy (hugeLight.getData(), "light", 5);
    const unsigned char binary[] = { 0x00, 0xff, 0x13, 0x80, 0xc3, 0x28, 0x01, 0xfe };
    const unsigned char bomLight[] = { 0xef, 0xbb, 0xbf, 'l', 'i', 'g', 'h', 't' };

    const std::vector<Case> cases {
        { "exact", text ("light"), true },
        { "capitals and line end", text ("LIGHT\n"), true },
        { "mixed case and trailing spaces", text ("LiGhT   "), true },
        { "white space around", text (" \t\r\n light \t\r\n"), true },
        { "byte-order mark", juce::MemoryBlock (bomLight, sizeof (bomLight)), true },
        { "dark", text ("dark"), false },
        { "empty", {}, false },
        { "only white space", text (" \n\t"), false },
        { "further letters", text ("lightness"), false },
        { "another word after", text ("light mode"), false },
        { "twice", text ("light\nlight"), false },
        { "binary", juce::MemoryBlock (binary, sizeof (binary)), false },
        { "huge file starting with light", hugeLight, false },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (home.settingsFolder().createDirectory());
        // replaceWithData deletes the file for no data; an empty file must exist.
        ASSERT_TRUE (c.content.isEmpty() ? home.themeFile().deleteFile() && home.themeFile().create().wasOk()
                                         : home.themeFile().replaceWithData (c.content.getData(), c.content.getSize()));
        ASSERT_TRUE (home.themeFile().existsAsFile());

        // Starting from the opposite value means that each case passes only if the read really
        // sets the flag, including the dark ones.
        zav::lightTheme = ! c.light;
        zav::readThemeFile();
        EXPECT_EQ (zav::lightTheme.load(), c.light) << c.name;
    }
}

TEST_F (UiKitTest, MissingThemeFileLeavesTheFlag)
{
    // Unlike an empty file, which reads as dark, an absent one must not change the flag. Both
    // starting values are needed, since one alone could match a fixed default.
    for (const bool light : { false, true })
    {
        zav::lightTheme = light;
        zav::readThemeFile();
        EXPECT_EQ (zav::lightTheme.load(), light) << "no file";

        ASSERT_TRUE (home.themeFile().createDirectory());
        zav::readThemeFile();
        EXPECT_EQ (zav::lightTheme.load(), light) << "a directory in the file's place";
        // The directory has to go before the next pass, which begins by testing the case with no
        // file at all.
        ASSERT_TRUE (home.themeFile().deleteRecursively());
    }
}

TEST_F (UiKitTest, ThemeFileHoldsExactlyTheWord)
{
    ASSERT_TRUE (home.settingsFolder().createDirectory());
    // The old content is longer than either word, so a write that failed to truncate would leave a
    // tail behind and break the byte comparison.
    ASSERT_TRUE (home.themeFile().replaceWithText ("some much longer earlier content\n"));

    zav::lightTheme = true;
    zav::writeThemeFile();
    EXPECT_EQ (bytesOf (home.themeFile()), juce::MemoryBlock ("light", 5));

    zav::lightTheme = false;
    zav::writeThemeFile();
    EXPECT_EQ (bytesOf (home.themeFile()), juce::MemoryBlock ("dark", 4));

    // What was written reads back as the same theme.
    zav::lightTheme = true;
    // The file holds dark at this point and the flag was just set to light, so only a successful
    // read can clear it.
    zav::readThemeFile();
    EXPECT_FALSE (zav::lightTheme.load());
}

TEST_F (UiKitTest, UnwritableSettingsFolderIsIgnored)
{
    // A plain file where the maker's folder should be: the settings folder cannot be created.
    const auto blocker = home.folder.getChildFile ("Documents/NIMBARA");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));

    // The path is still returned although the folder could not be made, so callers cannot take a
    // returned path as proof that it exists.
    EXPECT_EQ (zav::getSettingsFolder(), home.settingsFolder());
    EXPECT_FALSE (home.settingsFolder().exists());

    zav::lightTheme = true;
    {
        // The counter lives in its own block so that it covers the write alone and not the read
        // that follows.
        zavtest::FailedAssertions assertions; // File::replaceWithText asserts when its temporary file fails
        zav::writeThemeFile();
        EXPECT_EQ (assertions.count(), zavtest::FailedAssertions::expected (1));
    }
    zav::readThemeFile();

    EXPECT_TRUE (zav::lightTheme.load());
    EXPECT_FALSE (home.themeFile().exists());
    EXPECT_TRUE (blocker.existsAsFile());
}

TEST_F (UiKitTest, SettingsFilesThatArePipesCountAsAbsent)
{
    for (const auto& place : { home.themeFile(), home.windowSizeFile() })
    {
        // Opening a pipe for reading normally waits until some writer opens it. The pipe is scoped
        // to this pass, which frees the theme file's path for the pipe made after the loop.
        const zavtest::ScopedFifo fifo (place);
        // The starting text differs from the expected empty result, so the comparison also proves
        // that the call ran and assigned its value.
        juce::String text ("unread");

        EXPECT_TRUE (zavtest::finishesWithoutBlocking ({ &fifo }, [&] { text = zav::loadSettingsText (place); })) << place.getFileName();
        EXPECT_EQ (text, "") << place.getFileName();
    }

    const zavtest::ScopedFifo theme (home.themeFile());

    for (const bool light : { false, true })
    {
        zav::lightTheme = light;
        EXPECT_TRUE (zavtest::finishesWithoutBlocking ({ &theme }, [] { zav::readThemeFile(); }));
        EXPECT_EQ (zav::lightTheme.load(), light);
    }
}

TEST_F (UiKitTest, EditorShellOpensPastSettingsFilesThatArePipes)
{
    struct Shell : zav::ScaledEditor
    {
        explicit Shell (juce::AudioProcessor& owner)
            : zav::ScaledEditor (owner)
        {
            setContent (&content);
        }

        // The content member is destroyed before the ScaledEditor base, so the base must let go of
        // it first. Stopping the timer, removing the child and clearing the pointer leave the base
        // nothing that refers to the dead component.
        ~Shell() override
        {
            stopTimer();
            removeChildComponent (&content);
            contentComponent = nullptr;
        }

        juce::Component content;
    };

    const zavtest::ScopedFifo theme (home.themeFile()), window (home.windowSizeFile());
    // Declared before the editor pointer so that the processor outlives the editor built on it.
    zavtest::TestProcessor processor;
    std::unique_ptr<Shell> shell;
    zav::lightTheme = true;

    EXPECT_TRUE (zavtest::finishesWithoutBlocking ({ &theme, &window }, [&] { shell = std::make_unique<Shell> (processor); }));

    ASSERT_NE (shell, nullptr);
    // With the size file counted as absent, the editor opens at a width of 1100.
    EXPECT_EQ (shell->getWidth(), 1100);
    EXPECT_TRUE (zav::lightTheme.load());
    shell.reset();
}
