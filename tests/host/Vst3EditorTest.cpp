#include "HostedPlugin.h"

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
