// Closing the settings page leaves nothing listening behind it.
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

using tollvane::test::EditorHarness;
using Access = EditorTestAccess;

TEST (SettingsPage, ClosingItCancelsALearnStillListening)
{
    EditorHarness h;
    h.click ("settingsButton");
    auto& learnDensity = Access::learnButton (*h.editor, 0);
    h.click (learnDensity);
    ASSERT_EQ (learnDensity.getButtonText(), "...");

    h.click ("settingsButton");
    ASSERT_FALSE (Access::settingsVisible (*h.editor));
    EXPECT_EQ (Access::learnSlot (*h.editor), -1);

    // The mod wheel arrives later: it binds to nothing.
    h.processBlock ({ juce::MidiMessage::controllerEvent (1, 1, 64) });
    EditorHarness::letTimerTick();
    EXPECT_EQ (h.processor.learnedCcNumbers[0].load(), -1);

    h.click ("settingsButton");
    EXPECT_EQ (learnDensity.getButtonText(), "LEARN") << "the page opens again with nothing listening";
}
