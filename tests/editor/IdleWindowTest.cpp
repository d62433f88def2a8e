#include "EditorFixture.h"
#include "WindowFixture.h"

// A window on screen that has had nothing to paint for a while stops waking for it. Whatever asks
// it to paint after that must still reach the screen: a repaint, the X server's expose events, a
// resize, a vblank listener, and in the product's editor a change the host makes. What the
// screen shows is read back from the X server (ImageMagick's import) and compared with what the
// window's component paints; xdotool has the server expose the window.
namespace
{
    // Longer than a window keeps its image after its last paint (3 s): by then nothing is left
    // for it to do.
    constexpr int idleMilliseconds = 3300;

    // How long a window may take to show what it was asked to: generous, for a loaded machine
    // and the sanitizers' builds; a window that shows it sooner ends the wait.
    constexpr int shownWithinMilliseconds = 15000;

    /** A plain colour, counting its paints. */
    class Swatch : public juce::Component
    {
    public:
        explicit Swatch (juce::Colour c)
            : colour (c)
        {
            setOpaque (true);
        }

        void paint (juce::Graphics& g) override
        {
            ++paints;
            g.fillAll (colour);
        }

        juce::Colour colour;
        int paints = 0;
    };

    void pump (int milliseconds)
    {
        for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
             juce::Time::getMillisecondCounter() < end;)
        {
            editortest::dispatchPendingMessages();
            juce::Thread::sleep (5);
        }
    }

    /** Runs the message loop until done() holds, looking every 50 ms, for at most the time a
        window may take; done()'s last answer. */
    template <typename Done>
    bool pumpUntil (Done&& done)
    {
        for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) shownWithinMilliseconds;;)
        {
            pump (50);

            if (done() || juce::Time::getMillisecondCounter() > end)
                return done();
        }
    }

    /** Runs a program to its end; whether it succeeded. */
    bool run (const juce::StringArray& command)
    {
        juce::ChildProcess process;
        return process.start (command) && process.waitForProcessToFinish (20000) && process.getExitCode() == 0;
    }

    juce::String windowId (juce::Component& c)
    {
        return "0x" + juce::String::toHexString ((juce::pointer_sized_int) c.getWindowHandle());
    }

    /** A component's window as the X server shows it; invalid when it could not be read. */
    juce::Image shownImage (juce::Component& c)
    {
        juce::TemporaryFile file (".png");

        if (! run ({ "import", "-window", windowId (c), file.getFile().getFullPathName() }))
            return {};

        return juce::ImageFileFormat::loadFrom (file.getFile());
    }

    /** Whether the window shows the colour everywhere (the whole area read back, corners included). */
    bool shows (juce::Component& c, juce::Colour colour)
    {
        const auto image = shownImage (c);

        if (image.getWidth() != c.getWidth() || image.getHeight() != c.getHeight())
            return false;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getARGB() != colour.getARGB())
                    return false;

        return true;
    }

    /** Puts a component on the desktop at the given place: an undecorated window that the
        window manager neither moves nor stacks (away from other tests' windows). */
    void putOnScreen (juce::Component& c, juce::Rectangle<int> bounds)
    {
        c.setBounds (bounds);
        c.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        c.setVisible (true);
    }

    /** A place near the bottom right of the main display, where the tests' other windows never
        go; each test here has a place of its own, since they may run side by side. */
    juce::Rectangle<int> place (int fromRight, int fromBottom, int width, int height)
    {
        const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
        return { area.getRight() - fromRight, area.getBottom() - fromBottom, width, height };
    }

    bool hasDisplay() { return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty(); }

    class IdleWindowTest : public editortest::EditorTest
    {
    protected:
        void SetUp() override
        {
            if (! hasDisplay())
                GTEST_SKIP() << "needs a display (./scripts/test provides one)";
        }
    };
} // namespace

TEST_F (IdleWindowTest, EveryRequestToPaintReachesTheScreenAfterTheWindowWentIdle)
{
    const auto red = juce::Colour (0xffd03020), blue = juce::Colour (0xff2040c0);

    struct Case
    {
        const char* what;
        std::function<void (Swatch&)> ask; // asks the idle window to show blue
    };

    const Case cases[] = {
        { "a repaint",
          [&] (Swatch& s) {
              s.colour = blue;
              s.repaint();
          } },
        { "a repaint of a part, then of the rest",
          [&] (Swatch& s) {
              s.colour = blue;
              const auto paints = s.paints;
              s.repaint (s.getLocalBounds().removeFromLeft (20));
              ASSERT_TRUE (pumpUntil ([&] { return s.paints > paints; })); // now it only waits to let its image go
              s.repaint (s.getLocalBounds().withTrimmedLeft (20));
          } },
        { "the expose after the window was unmapped and mapped again",
          [&] (Swatch& s) {
              s.colour = blue; // painted by nothing but the expose
              const auto window = windowId (s);
              ASSERT_TRUE (run ({ "xdotool", "windowunmap", "--sync", window }));
              ASSERT_TRUE (run ({ "xdotool", "windowmap", "--sync", window }));
          } },
        { "a resize",
          [&] (Swatch& s) {
              s.colour = blue;
              s.setSize (s.getWidth() + 90, s.getHeight() + 50);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Swatch swatch (red);
        putOnScreen (swatch, place (340, 680, 200, 120)); // 290 x 170 after the resize
        ASSERT_TRUE (pumpUntil ([&] { return shows (swatch, red); }));
        pump (idleMilliseconds);

        const auto paintsBefore = swatch.paints;
        c.ask (swatch);
        EXPECT_TRUE (pumpUntil ([&] { return shows (swatch, blue); }));
        EXPECT_GT (swatch.paints, paintsBefore);
    }
}

TEST_F (IdleWindowTest, AVBlankListenerAttachedAfterTheWindowWentIdleIsCalled)
{
    Swatch swatch (juce::Colours::grey);
    putOnScreen (swatch, place (700, 680, 200, 120));
    ASSERT_TRUE (pumpUntil ([&] { return swatch.paints > 0; }));
    pump (idleMilliseconds);

    int vBlanks = 0;
    {
        juce::VBlankAttachment attachment (&swatch, [&] { ++vBlanks; });
        EXPECT_TRUE (pumpUntil ([&] { return vBlanks >= 3; })) << vBlanks;
    }

    // Detached again: no more calls.
    const auto vBlanksBefore = vBlanks;
    pump (200);
    EXPECT_EQ (vBlanks, vBlanksBefore);
}

TEST_F (IdleWindowTest, TheEditorShowsAHostsChangeAfterItWentIdle)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setSize (660, 420);
    putOnScreen (*editor, place (700, 460, 660, 420));

    const auto painted = [&] { return editor->createComponentSnapshot (editor->getLocalBounds()); };
    const auto showsPainted = [&] {
        const auto shown = shownImage (*editor);
        return shown.isValid() && windowtest::largestDifference (shown.convertedToFormat (juce::Image::ARGB), painted()) == 0;
    };

    ASSERT_TRUE (pumpUntil (showsPainted));
    const auto before = shownImage (*editor).convertedToFormat (juce::Image::ARGB);
    pump (idleMilliseconds);

    setPlain ("b_on", 1.0f); // stage B's controls no longer dimmed; the screen's title and curves
    EXPECT_TRUE (pumpUntil (showsPainted));
    EXPECT_GT (windowtest::largestDifference (shownImage (*editor).convertedToFormat (juce::Image::ARGB), before), 0);
}
