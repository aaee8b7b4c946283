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

// A host on a high-density screen asks the plug-in's view for a content scale (VST3's
// IPlugViewContentScaleSupport): the view grows to that many physical pixels and shrinks back,
// while the editor inside keeps its logical 980 x 700.
TEST (Vst3Host, EditorFollowsTheHostsContentScale)
{
    tollvane::test::ignoreXErrorsLikeAnApplication();
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr) << "could not load " << TOLLVANE_VST3_PATH;
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    const struct
    {
        float scale;
        int width, height;
    } steps[] = { { 2.0f, 1960, 1400 }, { 1.5f, 1470, 1050 }, { 1.0f, 980, 700 } };
    for (const auto& step : steps)
    {
        editor->setScaleFactor (step.scale);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        EXPECT_EQ (editor->getWidth(), step.width) << step.scale;
        EXPECT_EQ (editor->getHeight(), step.height) << step.scale;
    }
    editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}
