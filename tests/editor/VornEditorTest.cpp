/*
 * Opens editors from a processor and drives them without a running message loop: a test resizes,
 * clicks the theme toggle or calls the timer callback itself, then reads back labels, colours,
 * desktop windows and files. The theme flag and the accent colours belong to the whole process, so
 * two editors in one test see the same values, and what one editor changes the other has to
 * follow. What must outlive an editor goes through the processor or through files under the
 * fixture's home. Menu windows are the case that needs pending messages dispatched before the
 * final checks.
 */
#include "EditorFixture.h"

#include "editor/VornEditor.h"
#include "ui-kit/Palette.h"

#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

namespace
{
    using editortest::EditorTest;
    using widgettest::RepaintCounter;

    // Written out here instead of being read from the product, so a change of the accents there
    // makes a test fail.
    const juce::Colour productAccent0 { 0xffff3d2e }, productAccent1 { 0xffffc23a };

    class VornEditorTest : public EditorTest
    {
    protected:
        // createEditor() hands over a raw pointer that the caller owns, so it goes straight into a
        // unique_ptr. If the processor made an editor of another type, the cast gives null.
        std::unique_ptr<VornEditor> openEditor()
        {
            return std::unique_ptr<VornEditor> (dynamic_cast<VornEditor*> (processor.createEditor()));
        }

        // Relies on the content being the editor's first child; the cast checks that the child at
        // index 0 has that type.
        static VornContent& contentOf (VornEditor& editor)
        {
            auto* content = dynamic_cast<VornContent*> (editor.getChildComponent (0));
            EXPECT_NE (content, nullptr);
            return *content;
        }

        // Calls the timer callback directly, so a test gets an exact number of ticks and does not
        // wait. At the 33 ms interval, 30 ticks stand for about one second.
        static void ticksPass (VornEditor& editor, int count)
        {
            for (int i = 0; i < count; ++i)
                editor.timerCallback();
        }

        // The file holds the window's width alone, as plain text such as "1320".
        juce::File windowSizeFile() const
        {
            return home.documents().getChildFile ("NIMBARA/ZAV/window_ZAV-VORN.txt");
        }
    };

    /** Counts the times a file in a folder is written (closed after writing or moved into
        place), from construction until count() is called. */
    class FileWriteCounter
    {
    public:
        FileWriteCounter (const juce::File& folder, juce::String fileName)
            : name (std::move (fileName))
        {
            // inotify can watch only a path that exists, and on a first run nothing has created
            // this folder yet.
            folder.createDirectory();
            // Without IN_NONBLOCK the read in count() would block once the queue is empty; with it
            // the read returns -1, which ends the loop.
            fd = inotify_init1 (IN_NONBLOCK);
            // A file written under a temporary name and then renamed arrives as IN_MOVED_TO with
            // its final name, and one written in place arrives as IN_CLOSE_WRITE. Watching for
            // both catches either way of saving.
            watch = inotify_add_watch (fd, folder.getFullPathName().toRawUTF8(), IN_CLOSE_WRITE | IN_MOVED_TO);
        }

        // Closing the inotify descriptor also removes its watch.
        ~FileWriteCounter() { ::close (fd); }

        // Reading takes the events off the queue, so a second call reports just the writes since
        // the first one. The resize test relies on this to tell writes made while the editor is
        // open from the one made on closing.
        int count()
        {
            // The events are read in place through a cast pointer, so the buffer needs the
            // alignment of inotify_event.
            alignas (inotify_event) char buffer[8192];
            int writes = 0;

            for (;;)
            {
                const auto length = ::read (fd, buffer, sizeof (buffer));

                if (length <= 0)
                    return writes;

                // One read can return several events of different lengths, but whole ones, so the
                // walk ends exactly at buffer + length.
                for (char* p = buffer; p < buffer + length;)
                {
                    const auto* event = reinterpret_cast<const inotify_event*> (p);

                    // Events for other files in the folder, such as a temporary file, carry
                    // another name and are not counted. An event without a name has len 0, and its
                    // name must not be read.
                    if (event->len > 0 && name == event->name)
                        ++writes;

                    // len includes the null bytes that pad the name, so header plus len is the
                    // start of the next event.
                    p += sizeof (inotify_event) + event->len;
                }
            }
        }

        // Both inotify calls return -1 on failure. A counter that watches nothing reports zero
        // writes, which looks the same as a file nobody wrote.
        bool isWatching() const { return fd >= 0 && watch >= 0; }

    private:
        juce::String name;
        int fd = -1, watch = -1;
    };

    TEST_F (VornEditorTest, TheProcessorOpensTheProductsEditor)
    {
        EXPECT_TRUE (processor.hasEditor());
        auto editor = openEditor();
        ASSERT_NE (editor, nullptr);

        auto& content = contentOf (*editor);
        EXPECT_TRUE (content.isVisible());
        EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 1100, 700));
        EXPECT_EQ (editor->getWidth(), 1100);
        EXPECT_EQ (editor->getHeight(), 700);
        EXPECT_TRUE (editor->isTimerRunning());
        // 33 ms is about 30 ticks a second.
        EXPECT_EQ (editor->getTimerInterval(), 33);
    }

    TEST_F (VornEditorTest, ProductAccentsAreInPlaceBeforeTheContentPaints)
    {
        auto editor = openEditor();
        // Nothing has been painted yet, so the accents must have been set by opening the editor.
        EXPECT_EQ (zav::accentColours().accent0, productAccent0);
        EXPECT_EQ (zav::accentColours().accent1, productAccent1);

        // Colours the look-and-feel derives from the accents follow them.
        auto& lf = editor->getLookAndFeel();
        EXPECT_EQ (lf.findColour (juce::TextEditor::focusedOutlineColourId), productAccent0);
        EXPECT_EQ (lf.findColour (juce::AlertWindow::outlineColourId), productAccent0);
    }

    TEST_F (VornEditorTest, EveryTickRefreshesTheContent)
    {
        auto editor = openEditor();
        auto& content = contentOf (*editor);

        setPlain ("b_type", 6.0f); // CRUSH
        processor.engine.heldInputPeak = 0.25f;
        // Changing the parameter does not touch the label by itself: it still shows the name for
        // the default type until a tick reads the new value.
        EXPECT_EQ (content.shapeB.getLabel(), "WARMTH");

        ticksPass (*editor, 1);
        EXPECT_EQ (content.shapeB.getLabel(), "RATE");
        // The tick takes the held peak and sets it back to zero, so the next one starts a new
        // measurement.
        EXPECT_EQ (processor.engine.heldInputPeak.load(), 0.0f);
    }

    TEST_F (VornEditorTest, TheThemeSwitchRecoloursAndRepaintsTheWholeTree)
    {
        auto editor = openEditor();
        // JUCE drops a repaint of a component that is not visible, so the editor is shown before
        // repaints are counted.
        editor->setVisible (true);
        auto& content = contentOf (*editor);

        const auto darkText = editor->getLookAndFeel().findColour (juce::Label::textColourId);
        // The three counters sit at different depths, on children of the content and on a child of
        // its header, so a repaint that stopped at the top level would be noticed.
        auto& knobRepaints = RepaintCounter::installOn (content.driveB);
        auto& boxRepaints = RepaintCounter::installOn (content.header.presetBox);
        auto& screenRepaints = RepaintCounter::installOn (content.screen);

        content.header.themeToggle.mouseUp (widgettest::mouseAt (content.header.themeToggle, 5, 5));

        EXPECT_TRUE (zav::lightTheme.load());
        const auto lightText = editor->getLookAndFeel().findColour (juce::Label::textColourId);
        EXPECT_EQ (lightText, zav::currentPalette()[zav::mainText]);
        EXPECT_NE (lightText, darkText);
        EXPECT_GE (knobRepaints.wholeRepaints, 1);
        EXPECT_GE (boxRepaints.wholeRepaints, 1);
        EXPECT_GE (screenRepaints.wholeRepaints, 1);
        EXPECT_EQ (contentOf (*editor).getNumChildComponents(), 23) << "nothing was rebuilt";
    }

    TEST_F (VornEditorTest, EveryOpenEditorFollowsTheThemeSwitch)
    {
        // Two instances of the plug-in in one process, each with its editor open.
        VornProcessor otherProcessor;
        auto first = openEditor();
        auto second = std::unique_ptr<VornEditor> (dynamic_cast<VornEditor*> (otherProcessor.createEditor()));
        ASSERT_NE (second, nullptr);

        auto textColour = [] (VornEditor& editor) { return editor.getLookAndFeel().findColour (juce::Label::textColourId); };
        auto flip = [this] (VornEditor& editor) {
            auto& toggle = contentOf (editor).header.themeToggle;
            toggle.mouseUp (widgettest::mouseAt (toggle, 5, 5));
        };

        // The order first, second, first makes the theme go light, dark, light, so both editors
        // act as the clicked one and both follow a switch in each direction.
        for (auto* clicked : { first.get(), second.get(), first.get() })
        {
            SCOPED_TRACE (clicked == first.get() ? "first clicked" : "second clicked");
            auto* other = clicked == first.get() ? second.get() : first.get();
            other->setVisible (true);
            auto& otherContent = contentOf (*other);
            auto& knobRepaints = RepaintCounter::installOn (otherContent.driveA);
            auto& switchRepaints = RepaintCounter::installOn (otherContent.header.themeToggle);
            auto& pickerRepaints = RepaintCounter::installOn (otherContent.typePickerB);

            // Each round starts from the theme the last one left, so the check is that the flag
            // changed, not which value it has.
            const auto wasLight = zav::lightTheme.load();
            flip (*clicked);
            ASSERT_NE (zav::lightTheme.load(), wasLight);

            const auto mainText = zav::currentPalette()[zav::mainText];
            EXPECT_EQ (textColour (*clicked), mainText);
            EXPECT_EQ (textColour (*other), mainText);
            EXPECT_GE (knobRepaints.wholeRepaints, 1);
            EXPECT_GE (switchRepaints.wholeRepaints, 1);
            EXPECT_GE (pickerRepaints.wholeRepaints, 1);
        }

        // A closed editor drops out: the switch of the one left still works.
        first.reset();
        // Three rounds left the theme light, so this click turns it dark with one editor still
        // open.
        flip (*second);
        EXPECT_EQ (textColour (*second), zav::currentPalette()[zav::mainText]);
    }

    TEST_F (VornEditorTest, OpenEditorsFollowTheThemeANewEditorReadsFromTheFile)
    {
        auto first = openEditor();
        const auto darkText = first->getLookAndFeel().findColour (juce::Label::textColourId);

        // Another process switched to light and wrote the file; this one opens a second editor.
        ASSERT_TRUE (home.themeFile().replaceWithText ("light"));
        VornProcessor otherProcessor;
        // Opening the editor is what reads the file. The first editor gets no click and no tick
        // here, so the new colours must reach it through the opening of the second.
        std::unique_ptr<juce::AudioProcessorEditor> second (otherProcessor.createEditor());

        ASSERT_TRUE (zav::lightTheme.load());
        const auto lightText = zav::currentPalette()[zav::mainText];
        EXPECT_NE (lightText, darkText);
        EXPECT_EQ (second->getLookAndFeel().findColour (juce::Label::textColourId), lightText);
        EXPECT_EQ (first->getLookAndFeel().findColour (juce::Label::textColourId), lightText);
    }

    TEST_F (VornEditorTest, ClosingSoonAfterAResizeStoresTheWidthOnce)
    {
        struct Case
        {
            int ticksBeforeClosing;
            int writesWhileOpen;
        };

        // Within 30 ticks the editor's teardown writes the width; at 30 the shell already has.
        for (const auto& c : { Case { 0, 0 }, Case { 29, 0 }, Case { 30, 1 } })
        {
            SCOPED_TRACE (c.ticksBeforeClosing);
            // Removes the file of the previous case, so the "1320" checked at the end was written
            // in this one.
            windowSizeFile().deleteFile();
            FileWriteCounter writes (windowSizeFile().getParentDirectory(), windowSizeFile().getFileName());
            ASSERT_TRUE (writes.isWatching());

            auto editor = openEditor();
            // 1320 x 840 is the default 1100 x 700 enlarged by 1.2, so the proportions stay the
            // same.
            editor->setSize (1320, 840);
            ticksPass (*editor, c.ticksBeforeClosing);
            EXPECT_EQ (writes.count(), c.writesWhileOpen);

            editor.reset();
            // The counter was drained above, so this sees the closing alone: one write after 0 or
            // 29 ticks, none after 30. The sum is one in each case.
            EXPECT_EQ (writes.count(), 1 - c.writesWhileOpen);
            EXPECT_EQ (windowSizeFile().loadFileAsString(), "1320");
        }
    }

    TEST_F (VornEditorTest, ClosingWithoutAResizeWritesNothing)
    {
        FileWriteCounter writes (windowSizeFile().getParentDirectory(), windowSizeFile().getFileName());
        openEditor().reset();
        EXPECT_EQ (writes.count(), 0);
        EXPECT_FALSE (windowSizeFile().exists());
    }

    TEST_F (VornEditorTest, OpensShowingTheProgramTheHostChose)
    {
        // The program changes before an editor exists, so the name must come from the processor's
        // state at opening and not from a change message.
        processor.setCurrentProgram (7);
        auto editor = openEditor();
        EXPECT_EQ (contentOf (*editor).header.presetBox.getPresetName(), "Phone");
    }

    TEST_F (VornEditorTest, ClosingTheEditorDismissesEveryMenuItOpened)
    {
        struct Case
        {
            const char* menu;
            std::function<void (VornContent&)> open;
        };

        const auto clickMiddle = [] (TypePicker& picker) {
            picker.mouseUp (widgettest::mouseAt (picker, picker.getWidth() / 2, picker.getHeight() / 2));
        };

        // The header's buttons are opened through their onClick handlers, while the type pickers
        // have to react to a mouse-up inside their bounds.
        const Case cases[] {
            { "preset", [] (VornContent& c) { c.header.presetBox.onClick(); } },
            { "gear", [] (VornContent& c) { c.header.menuButton.onClick(); } },
            { "stage A type", [&] (VornContent& c) { clickMiddle (c.typePickerA); } },
            { "stage B type", [&] (VornContent& c) { clickMiddle (c.typePickerB); } },
        };

        auto& desktop = juce::Desktop::getInstance();
        auto& modal = *juce::ModalComponentManager::getInstance();

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.menu);
            // The editor itself is not put on the desktop, so the one window added later is the
            // menu's. New windows go to the end of the list, which makes this count its index.
            const auto windowsBefore = desktop.getNumComponents();
            auto editor = openEditor();
            c.open (contentOf (*editor));
            ASSERT_EQ (desktop.getNumComponents(), windowsBefore + 1) << "the menu's window";
            // A SafePointer turns null when its component is deleted, so it can still be tested
            // after the editor has gone.
            juce::Component::SafePointer<juce::Component> window (desktop.getComponent (windowsBefore));
            EXPECT_TRUE (window != nullptr && window->isCurrentlyModal());

            editor.reset();
            // At this point the window may be deleted already or just hidden, because JUCE can
            // leave the deletion to a later message.
            EXPECT_TRUE (window == nullptr || ! window->isVisible()) << "closed with the editor";
            EXPECT_EQ (modal.getNumModalComponents(), 0);

            editortest::dispatchPendingMessages();
            EXPECT_EQ (window, nullptr);
            EXPECT_EQ (desktop.getNumComponents(), windowsBefore);
            // Dismissing a menu must not count as choosing an item: the preset and both stage
            // types keep their defaults.
            EXPECT_EQ (processor.presets.getCurrentPresetName(), "Default");
            EXPECT_EQ (plain ("a_type"), 0.0f);
            EXPECT_EQ (plain ("b_type"), 1.0f);
        }
    }

    TEST_F (VornEditorTest, ASecondEditorShowsWhatTheFirstLeft)
    {
        {
            auto first = openEditor();
            auto& content = contentOf (*first);
            content.header.nextButton.onClick(); // the first factory preset after "Default"
            content.header.themeToggle.mouseUp (widgettest::mouseAt (content.header.themeToggle, 5, 5));
            setPlain ("b_on", 1.0f);
            // No tick follows the resize, so the width is stored when the scope ends and the first
            // editor is destroyed.
            first->setSize (880, 560);
        }

        zav::lightTheme = false; // the theme file, not the flag, carries it over
        auto second = openEditor();
        auto& content = contentOf (*second);
        EXPECT_EQ (content.header.presetBox.getPresetName(), processor.presets.getCurrentPresetName());
        EXPECT_NE (processor.presets.getCurrentPresetName(), "Default");
        EXPECT_TRUE (zav::lightTheme.load());
        // Full alpha shows that the new editor read b_on from the processor, where the first one
        // left it switched on.
        EXPECT_EQ (content.typePickerB.getAlpha(), 1.0f);
        EXPECT_EQ (second->getWidth(), 880);
    }
} // namespace
