#include "HostedPlugin.h"
#include "SamePixels.h"

TEST_F (HostedPluginTest, OpensAndClosesItsEditorOnScreen)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (./scripts/test provides one)";

    ASSERT_TRUE (instance().hasEditor());

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        auto* editor = instance().createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);

        {
            HostWindow window (editor);
            runMessages (400);

            // The hosted view keeps the editor's limits and shape. (While the window manager maps
            // the window it may resize it for a moment; the editor then keeps its smallest size,
            // so the exact size is not looked at here.)
            EXPECT_GE (editor->getWidth(), 660);
            EXPECT_LE (editor->getWidth(), 1760);
            EXPECT_NEAR (editor->getHeight(), editor->getWidth() * 7 / 11, 1);
            EXPECT_TRUE (editor->isShowing());
        }

        runMessages (100);
        EXPECT_EQ (instance().getActiveEditor(), nullptr);
    }
}

namespace
{
    /** The header strip of the plug-in's view as the host window shows it on screen. */
    juce::Image headerOnScreen (HostWindow& window, juce::AudioProcessorEditor& editor)
    {
        runMessages (400); // a few editor ticks, and the paints they ask for
        const auto shot = juce::createSnapshotOfNativeWindow (window.getPeer()->getNativeHandle());
        const auto headerHeight = editor.getHeight() * 92 / 700;
        return shot.getClippedImage (editor.getBounds().withHeight (headerHeight));
    }
} // namespace

// A host may choose a program or restore a state while the editor is open: the preset box then
// shows the new preset's name, as an editor opened afresh on it does.
TEST_F (HostedPluginTest, OpenEditorsPresetBoxFollowsTheHostsProgramAndState)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (./scripts/test provides one)";

    instance().setCurrentProgram (9);
    juce::MemoryBlock stateOfNine;
    instance().getStateInformation (stateOfNine);
    instance().setCurrentProgram (0);

    const auto headerOfAFreshEditor = [this] {
        HostWindow window (instance().createEditorIfNeeded());
        return headerOnScreen (window, *instance().getActiveEditor());
    };

    const std::function<void()> hostActions[] {
        [this] { instance().setCurrentProgram (3); },
        [this, &stateOfNine] { instance().setStateInformation (stateOfNine.getData(), (int) stateOfNine.getSize()); },
    };

    for (const auto& act : hostActions)
    {
        auto* editor = instance().createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        juce::Image before, after;

        {
            HostWindow window (editor);
            before = headerOnScreen (window, *editor);
            act();
            after = headerOnScreen (window, *editor);
        }

        runMessages (100);
        const auto expected = headerOfAFreshEditor();
        runMessages (100);

        EXPECT_FALSE (zavtest::samePixels (before, after)) << "the box kept the old name";
        EXPECT_TRUE (zavtest::samePixels (after, expected)) << "the box does not show what a fresh editor shows";
    }
}
