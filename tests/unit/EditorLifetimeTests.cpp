// Opening and closing the editor many times in one process, on screen, with the message loop and
// the editor's timer running: nothing may outlive the editor or touch it once it is gone (the
// sanitizer tree checks leaks and use after free).
#include "support/BareXServer.h"
#include "support/EditorTestAccess.h"

#include <gtest/gtest.h>

TEST (EditorLifetime, OpensAndClosesTwoHundredTimesWithTheTimerRunning)
{
    tollvane::test::ignoreXErrorsLikeAnApplication();
    QuillfenPluginAudioProcessor processor;
    auto* messageManager = juce::MessageManager::getInstance();

    for (int i = 0; i < 200; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        ASSERT_TRUE (editor->isShowing()) << i;
        // Every tenth editor lives long enough for its 83 ms timer to tick and its window to paint.
        messageManager->runDispatchLoopUntil (i % 10 == 0 ? 120 : 5);
        editor.reset();
        messageManager->runDispatchLoopUntil (1);
    }
    // Deferred work queued by the editors runs after they are gone.
    messageManager->runDispatchLoopUntil (50);
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}
