// The plug-in's own editor, opened by a host through the VST3 interface.
#include "Vst3HostFixture.h"

#include "../support/BareXServer.h"

#include <gtest/gtest.h>

TEST (Vst3Host, OpensTheFixedSizeEditorInAWindow)
{
    tollvane::test::ignoreXErrorsLikeAnApplication();
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr) << "could not load " << TOLLVANE_VST3_PATH;
    ASSERT_TRUE (plugin->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 980);
    EXPECT_EQ (editor->getHeight(), 700);

    // The host's window shows the plug-in's view for a few timer ticks, then closes.
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_EQ (editor->getWidth(), 980);
    EXPECT_EQ (editor->getHeight(), 700);
    editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}
