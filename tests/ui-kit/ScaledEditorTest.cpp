/*
 * Exercises the scaled editor shell through a small derived editor: how it picks its opening size,
 * when it stores a new width, how it scales its content and how it takes up the theme. A typical
 * test prepares a settings file through home, builds an editor and looks at the file again. Time
 * is simulated, with ticksPass calling the timer callback directly, so delays are counted in
 * ticks. Destroying an editor can write a pending width, so some tests close it in an inner block
 * before they read the file.
 */
#include "UiKitFixture.h"

#include "ui-kit/Palette.h"
#include "ui-kit/ScaledEditor.h"

namespace
{
    using zavtest::UiKitTest;

    /** A derived editor as the product builds one: it owns its content and detaches it before
        the shell goes. It leaves a pending width to the shell's own teardown. */
    class TestEditor : public zav::ScaledEditor
    {
    public:
        // setContent is called in the body because the content member has to be constructed first.
        explicit TestEditor (juce::AudioProcessor& owner, bool withContent = true)
            : zav::ScaledEditor (owner)
        {
            if (withContent)
                setContent (&content);
        }

        // This class's members are destroyed before the base destructor runs, so the shell has to
        // let go of content here. The timer stops first, so that no tick reaches a half-dismantled
        // editor.
        ~TestEditor() override
        {
            stopTimer();
            removeChildComponent (&content);
            contentComponent = nullptr;
        }

        void tick() override
        {
            ++ticks;

            // Calling an empty std::function throws, and most tests set no hook.
            if (onTick)
                onTick();
        }

        void ticksPass (int count)
        {
            for (int i = 0; i < count; ++i)
                timerCallback();
        }

        using zav::ScaledEditor::contentComponent;
        using zav::ScaledEditor::lookAndFeel;
        using zav::ScaledEditor::repaintTree;
        using zav::ScaledEditor::setContent;
        using zav::ScaledEditor::sizeDirty;

        juce::Component content;
        int ticks = 0;
        std::function<void()> onTick;
    };

    class ScaledEditorTest : public UiKitTest
    {
    protected:
        void writeWindowSizeFile (const juce::MemoryBlock& content)
        {
            ASSERT_TRUE (home.settingsFolder().createDirectory());
            // JUCE's replaceWithData deletes the file when it is given no bytes, so an empty file
            // has to be made with create.
            ASSERT_TRUE (content.isEmpty() ? home.windowSizeFile().create().wasOk()
                                           : home.windowSizeFile().replaceWithData (content.getData(), content.getSize()));
        }

        void writeWindowSizeFile (const char* text) { writeWindowSizeFile (juce::MemoryBlock (text, std::strlen (text))); }

        juce::String storedWidth() const { return home.windowSizeFile().loadFileAsString(); }

        zavtest::TestProcessor processor;
    };

    /** Records which components had their whole area invalidated, in order. */
    struct RepaintLog
    {
        std::vector<juce::String> names;

        // JUCE reports repaints to a component's cached image, so a probe in that place sees them
        // without a window on screen.
        struct Probe : public juce::CachedComponentImage
        {
            Probe (RepaintLog& l, juce::String n)
                : log (l)
                , name (std::move (n))
            {}
            void paint (juce::Graphics&) override {}
            // A repaint of the whole component arrives here. Returning true lets JUCE carry on
            // with it instead of stopping at this component.
            bool invalidateAll() override
            {
                log.names.push_back (name);
                return true;
            }
            // Partial repaints, such as those a child passes up to its parent, are not logged;
            // otherwise parents could appear again for their children.
            bool invalidate (const juce::Rectangle<int>&) override { return true; }
            void releaseResources() override {}

            RepaintLog& log;
            juce::String name;
        };

        void watch (juce::Component& component, const juce::String& name)
        {
            component.setName (name);
            // The component takes ownership of the probe and deletes it.
            component.setCachedComponentImage (new Probe (*this, name));
        }
    };
} // namespace

TEST_F (ScaledEditorTest, OpensAtTheRememberedWidth)
{
    struct Case
    {
        const char* name;
        std::optional<juce::MemoryBlock> content; // none: no file
        int width, height;
    };

    const auto text = [] (const char* t) { return juce::MemoryBlock (t, std::strlen (t)); };
    // Starts with a valid width and goes on with zeros, so reading just the first characters would
    // give 1320 where the default is expected.
    juce::MemoryBlock huge (200 * 1024, false);
    huge.fillWith ('0');
    std::memcpy (huge.getData(), "1320", 4);
    const unsigned char binary[] = { 0x31, 0x00, 0x32, 0xff, 0xfe, 0x80 };

    // Heights are the width times 700 / 1100, rounded: 900 gives 572.7 and so 573. Widths outside
    // 660 to 1760 fall back to 1100 and are not clamped. Two rows catch wrong parsing: 12.5e2
    // would be a valid 1250 as a floating-point number, and 4294968616 less 2 to the power of 32
    // is 1320.
    const std::vector<Case> cases {
        { "no file", std::nullopt, 1100, 700 },
        { "1320", text ("1320"), 1320, 840 },
        { "spaces and line end", text ("  900 \r\n"), 900, 573 },
        { "minimum", text ("660"), 660, 420 },
        { "maximum", text ("1760"), 1760, 1120 },
        { "1000", text ("1000"), 1000, 636 },
        { "1200 then letters", text ("1200px"), 1200, 764 },
        { "plus sign", text ("+1320"), 1320, 840 },
        { "below the minimum", text ("659"), 1100, 700 },
        { "above the maximum", text ("1761"), 1100, 700 },
        { "negative", text ("-900"), 1100, 700 },
        { "letters only", text ("wide"), 1100, 700 },
        { "empty", juce::MemoryBlock(), 1100, 700 },
        { "decimal fraction", text ("12.5e2"), 1100, 700 },
        { "beyond int", text ("99999999999999999999"), 1100, 700 },
        { "wraps to 1320 as a 32-bit int", text ("4294968616"), 1100, 700 },
        { "binary", juce::MemoryBlock (binary, sizeof (binary)), 1100, 700 },
        { "huge file", huge, 1100, 700 },
    };

    for (const auto& c : cases)
    {
        home.windowSizeFile().deleteRecursively();

        if (c.content.has_value())
            writeWindowSizeFile (*c.content);

        const TestEditor editor (processor);
        EXPECT_EQ (editor.getWidth(), c.width) << c.name;
        EXPECT_EQ (editor.getHeight(), c.height) << c.name;
        // Setting the opening size must not count as a resize, or merely closing the editor would
        // write the file.
        EXPECT_FALSE (editor.sizeDirty) << c.name;
    }

    ASSERT_TRUE (home.windowSizeFile().deleteRecursively());
    ASSERT_TRUE (home.windowSizeFile().createDirectory());
    const TestEditor editor (processor);
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1100, 700)) << "a directory in the file's place";
}

TEST_F (ScaledEditorTest, OpeningAndClosingWithoutResizingWritesNothing)
{
    for (const auto* content : { "1320", "wide" })
    {
        writeWindowSizeFile (content);
        {
            TestEditor editor (processor);
            editor.ticksPass (100);
        }
        EXPECT_EQ (storedWidth(), content);
    }

    ASSERT_TRUE (home.windowSizeFile().deleteFile());
    {
        TestEditor editor (processor);
        editor.ticksPass (100);
    }
    EXPECT_FALSE (home.windowSizeFile().exists());
}

TEST_F (ScaledEditorTest, ResizeIsWrittenThirtyTicksLaterAfterTick)
{
    TestEditor editor (processor);
    std::vector<bool> fileSeenByTick;
    // Looks at the file from inside each tick, which reveals the order of tick and write within
    // the thirtieth callback.
    editor.onTick = [&] { fileSeenByTick.push_back (home.windowSizeFile().exists()); };

    editor.setSize (1320, 840);
    EXPECT_TRUE (editor.sizeDirty);

    // One tick short of the write. At 33 ms a tick, thirty ticks are about one second.
    editor.ticksPass (29);
    EXPECT_FALSE (home.windowSizeFile().exists());
    EXPECT_TRUE (editor.sizeDirty);

    editor.ticksPass (1);
    EXPECT_EQ (editor.ticks, 30);
    EXPECT_FALSE (fileSeenByTick.back()) << "tick runs before the write";
    EXPECT_FALSE (editor.sizeDirty);

    // Compared as bytes, so that an added line end or byte order mark would be noticed.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (home.windowSizeFile().loadFileAsData (bytes));
    EXPECT_EQ (bytes, juce::MemoryBlock ("1320", 4));
}

TEST_F (ScaledEditorTest, FurtherResizesRestartTheCountAndWriteOnce)
{
    TestEditor editor (processor);

    editor.setSize (900, 573);
    editor.ticksPass (20);
    editor.setSize (1200, 764);
    // Now 49 ticks have passed since the first resize but 29 since the second, so a file here
    // would mean that the count was not restarted.
    editor.ticksPass (29);
    EXPECT_FALSE (home.windowSizeFile().exists());

    editor.ticksPass (1);
    EXPECT_EQ (storedWidth(), "1200");

    ASSERT_TRUE (home.windowSizeFile().deleteFile());
    editor.ticksPass (100);
    EXPECT_FALSE (home.windowSizeFile().exists()) << "one write per burst of resizes";
    EXPECT_EQ (editor.ticks, 150);
}

TEST_F (ScaledEditorTest, ClosingSoonAfterAResizeWritesTheWidth)
{
    {
        TestEditor editor (processor);
        editor.setSize (1500, 955);
        // Ten ticks are too few for the timed write, so the stored width must come from the
        // editor's destruction.
        editor.ticksPass (10);
        EXPECT_FALSE (home.windowSizeFile().exists());
    }

    EXPECT_EQ (storedWidth(), "1500");

    TestEditor reopened (processor);
    EXPECT_EQ (reopened.getBounds(), juce::Rectangle<int> (0, 0, 1500, 955));
}

TEST_F (ScaledEditorTest, ContentIsLaidOutAtDesignSizeAndScaledByWidth)
{
    TestEditor editor (processor);

    EXPECT_EQ (editor.contentComponent, &editor.content);
    EXPECT_EQ (editor.content.getParentComponent(), &editor);
    EXPECT_TRUE (editor.content.isVisible());
    EXPECT_TRUE (editor.isTimerRunning());
    EXPECT_EQ (editor.getTimerInterval(), 33);
    EXPECT_TRUE (editor.isResizable());

    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 660);
    EXPECT_EQ (constrainer->getMinimumHeight(), 420);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1760);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1120);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1100.0 / 700.0);

    // The scale is the width over 1100, so 1320 gives 1.2. The last pair does not have the
    // design's proportions and must still give 1.2, since the height plays no part.
    for (const auto& [width, height] : { std::pair (1100, 700), std::pair (1320, 840), std::pair (660, 420), std::pair (1320, 900) })
    {
        editor.setSize (width, height);
        EXPECT_EQ (editor.content.getBounds(), juce::Rectangle<int> (0, 0, 1100, 700));
        EXPECT_EQ (editor.content.getTransform(), juce::AffineTransform::scale ((float) width / 1100.0f));
    }
}

TEST_F (ScaledEditorTest, ResizeBeforeContentDoesNothing)
{
    TestEditor editor (processor, false);
    editor.setSize (800, 509);

    // The timer starts once content is set. A resize before that must not mark a width as pending.
    EXPECT_FALSE (editor.sizeDirty);
    EXPECT_FALSE (editor.isTimerRunning());
    EXPECT_EQ (editor.getNumChildComponents(), 0);
}

TEST_F (ScaledEditorTest, ReadsTheThemeAndInstallsTheLookAndFeel)
{
    struct Case
    {
        const char* content; // null: no file
        bool before, after;
    };

    // Case and surrounding white space are ignored, and any text other than light means dark. Rows
    // with a file start from the opposite theme, so the change is visible; without a file the
    // global value stays as it was.
    const Case cases[] = {
        { "LIGHT\n", false, true },
        { "Light  ", false, true },
        { "dark", true, false },
        { "", true, false },
        { "sunny", true, false },
        { nullptr, true, true },
        { nullptr, false, false },
    };

    for (const auto& c : cases)
    {
        home.themeFile().deleteFile();

        if (c.content != nullptr)
        {
            ASSERT_TRUE (home.settingsFolder().createDirectory());
            ASSERT_TRUE (home.themeFile().replaceWithText (c.content));
            // Confirms that writing the empty text left a file behind; otherwise that row would
            // silently test the case without a file.
            ASSERT_TRUE (home.themeFile().existsAsFile());
        }

        zav::lightTheme = c.before;
        TestEditor editor (processor);
        const auto label = juce::String (c.content == nullptr ? "no file" : c.content);

        EXPECT_EQ (zav::lightTheme.load(), c.after) << label;
        EXPECT_EQ (&editor.getLookAndFeel(), &editor.lookAndFeel);
        EXPECT_EQ (&editor.content.getLookAndFeel(), &editor.lookAndFeel);
        EXPECT_EQ (editor.lookAndFeel.findColour (juce::PopupMenu::backgroundColourId).getARGB(),
                   c.after ? 0xffffffffu : 0xff0b1018u)
            << label;
    }
}

TEST_F (ScaledEditorTest, PaintsTheWindowBackground)
{
    TestEditor editor (processor, false);
    editor.setSize (40, 30);

    for (const bool light : { false, true })
    {
        zav::lightTheme = light;
        juce::Image image (juce::Image::ARGB, 40, 30, true);
        {
            juce::Graphics g (image);
            editor.paint (g);
        }

        EXPECT_EQ (image.getPixelAt (20, 15), zav::currentPalette()[zav::windowBackground]);
        EXPECT_EQ (image.getPixelAt (39, 29), zav::currentPalette()[zav::windowBackground]);

        // The editor tells JUCE it is opaque, so that nothing is painted under it.
        EXPECT_TRUE (zav::currentPalette()[zav::windowBackground].isOpaque());
        EXPECT_TRUE (editor.isOpaque());
    }
}

TEST_F (ScaledEditorTest, RepaintTreeReachesEveryDescendantDepthFirst)
{
    juce::Component root, a, a1, a2, b;
    root.addAndMakeVisible (a);
    root.addAndMakeVisible (b);
    a.addAndMakeVisible (a1);
    a.addAndMakeVisible (a2);
    // A new component starts invisible and JUCE ignores repaints of invisible components. The
    // others are shown by addAndMakeVisible, but root has no parent to do that.
    root.setVisible (true);

    RepaintLog log;

    for (auto [component, name] : { std::pair (&root, "root"), std::pair (&a, "a"), std::pair (&a1, "a1"),
                                    std::pair (&a2, "a2"), std::pair (&b, "b") })
        log.watch (*component, name);

    log.names.clear(); // setting the probes repaints too
    TestEditor::repaintTree (root);

    EXPECT_EQ (log.names, (std::vector<juce::String> { "root", "a", "a1", "a2", "b" }));
}

TEST_F (ScaledEditorTest, UnwritableSettingsFolderLosesTheWidthQuietly)
{
    // A plain file in the folder's place means that the folder cannot be created, so the width
    // file cannot be written either.
    ASSERT_TRUE (home.folder.getChildFile ("Documents/NIMBARA").replaceWithText ("not a folder"));

    TestEditor editor (processor);
    EXPECT_EQ (editor.getWidth(), 1100);

    editor.setSize (1320, 840);
    {
        zavtest::FailedAssertions assertions; // File::replaceWithText asserts when its temporary file fails
        editor.ticksPass (30);
        EXPECT_EQ (assertions.count(), zavtest::FailedAssertions::expected (1)) << "one write, not retried";
    }

    EXPECT_FALSE (editor.sizeDirty) << "a failed write is not retried";
    EXPECT_FALSE (home.windowSizeFile().exists());
}

TEST_F (ScaledEditorTest, WithoutAHomeFolderNothingIsStored)
{
    // Kept until the test ends, so it also spans the editor's destruction at the end of the inner
    // block.
    const auto noHome = home.withoutHomeFolder();
    // Names joined to an empty folder path could land in the file system root, so the test looks
    // there.
    const juce::File root ("/");

    {
        TestEditor editor (processor);
        EXPECT_EQ (editor.getWidth(), 1100);

        editor.setSize (1320, 840);
        editor.ticksPass (30);
        EXPECT_FALSE (editor.sizeDirty);

        // Leaves a second width pending, so that closing is tried without a home folder as well as
        // the timed write.
        editor.setSize (1400, 891);
    }

    EXPECT_FALSE (root.getChildFile ("window_ZAV-VORN.txt").exists());
    EXPECT_FALSE (root.getChildFile ("NIMBARA").exists());
}
