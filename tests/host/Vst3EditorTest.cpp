#include "HostedPlugin.h"

namespace
{
    /** Runs the message loop, so that the host embeds and the plug-in paints its view. */
    void runMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** The host's window around a plug-in editor, as a host puts it on screen. */
    class HostWindow : public juce::DocumentWindow
    {
    public:
        explicit HostWindow (juce::AudioProcessorEditor* editor)
            : juce::DocumentWindow ("Host", juce::Colours::black, 0)
        {
            setUsingNativeTitleBar (true);
            setContentOwned (editor, true);
            setTopLeftPosition (0, 0);
            setVisible (true);
        }
    };
} // namespace

TEST_F (HostedPluginTest, OpensAndClosesItsEditorOnScreen)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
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

            // The hosted view takes the size the plug-in's editor asks for.
            EXPECT_EQ (editor->getWidth(), 1100);
            EXPECT_EQ (editor->getHeight(), 700);
            EXPECT_TRUE (editor->isShowing());
        }

        runMessages (100);
        EXPECT_EQ (instance().getActiveEditor(), nullptr);
    }
}
