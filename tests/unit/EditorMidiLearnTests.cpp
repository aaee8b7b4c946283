// MIDI learn from the settings page: LEARN buttons clicked, controllers played into processBlock,
// the editor's timer turning them into assignments and parameter changes.
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

using tollvane::test::EditorHarness;
using Access = EditorTestAccess;

namespace
{
constexpr const char* kSlotParameters[] { "density", "variation", "velocity", "swing", "humanize" };

struct LearnHarness : EditorHarness
{
    LearnHarness()
    {
        click ("settingsButton");
        letTimerTick();
    }

    juce::TextButton& learn (int slot) { return Access::learnButton (*editor, (size_t) slot); }
    juce::String text (int slot) { return learn (slot).getButtonText(); }

    void controller (int number, int value)
    {
        processBlock ({ juce::MidiMessage::controllerEvent (3, number, value) });
        letTimerTick();
    }

    // Listens on `slot` and completes the learn with a first message of `number`.
    void assign (int slot, int number)
    {
        click (learn (slot));
        controller (number, 64);
    }

    float raw (int slot) { return processor.apvts.getRawParameterValue (kSlotParameters[slot])->load(); }
};
} // namespace

TEST (EditorMidiLearn, ListeningAssigningReassigningAndCancelling)
{
    LearnHarness h;
    EXPECT_EQ (h.text (0), "LEARN");

    h.click (h.learn (0));
    EXPECT_EQ (h.text (0), "...");
    const auto density = h.raw (0);
    h.controller (74, 10);
    EXPECT_EQ (h.text (0), "CC74");
    EXPECT_EQ (h.processor.learnedCcNumbers[0].load(), 74);
    EXPECT_EQ (Access::learnSlot (*h.editor), -1);
    EXPECT_EQ (h.raw (0), density) << "the message that completes a learn does not move the parameter";

    // Listening again and cancelling keeps the assignment.
    h.click (h.learn (0));
    EXPECT_EQ (h.text (0), "...");
    h.click (h.learn (0));
    EXPECT_EQ (h.text (0), "CC74");
    h.controller (20, 5);
    EXPECT_EQ (h.processor.learnedCcNumbers[0].load(), 74) << "nothing listens";

    // Listening on A, then on B: A shows its own text again, and only B learns.
    h.click (h.learn (0));
    h.click (h.learn (2));
    EXPECT_EQ (h.text (0), "CC74");
    EXPECT_EQ (h.text (2), "...");
    h.controller (21, 5);
    EXPECT_EQ (h.text (2), "CC21");
    EXPECT_EQ (h.processor.learnedCcNumbers[0].load(), 74);

    // Reassigning replaces the controller.
    h.assign (0, 75);
    EXPECT_EQ (h.text (0), "CC75");
    EXPECT_EQ (h.processor.learnedCcNumbers[0].load(), 75);
}

TEST (EditorMidiLearn, ChannelModeControllersAreNeverLearned)
{
    // Hosts send 120..127 (all sound off .. poly on) by themselves, on every transport stop.
    LearnHarness h;
    h.click (h.learn (0));
    for (int number = 120; number <= 127; ++number)
    {
        h.controller (number, 0);
        EXPECT_EQ (h.text (0), "...") << number;
        EXPECT_EQ (h.processor.learnedCcNumbers[0].load(), -1) << number;
    }
    h.controller (119, 64);
    EXPECT_EQ (h.text (0), "CC119");

    // A learned slot keeps its value through a stop's burst.
    h.controller (119, 100);
    const auto density = h.raw (0);
    for (int number = 120; number <= 127; ++number)
        h.processBlock ({ juce::MidiMessage::controllerEvent (1, number, 0) });
    EditorHarness::letTimerTick();
    EXPECT_EQ (h.raw (0), density);
    EXPECT_EQ (h.processor.learnedCcNumbers[0].load(), 119);
}

TEST (EditorMidiLearn, ValuesZeroAndOneTwentySevenReachTheParameterEnds)
{
    LearnHarness h;
    for (int slot = 0; slot < 5; ++slot)
        h.assign (slot, 40 + slot);

    for (int slot = 0; slot < 5; ++slot)
    {
        const auto range = h.processor.apvts.getParameter (kSlotParameters[slot])->getNormalisableRange();
        h.controller (40 + slot, 127);
        EXPECT_FLOAT_EQ (h.raw (slot), range.end) << kSlotParameters[slot];
        h.controller (40 + slot, 0);
        EXPECT_FLOAT_EQ (h.raw (slot), range.start) << kSlotParameters[slot];
    }
    // Between the three positions of the swing selector: CC 64 of 0..75.
    h.controller (43, 64);
    EXPECT_NEAR (h.raw (3), 75.0f * 64.0f / 127.0f, 0.01f);
}

TEST (EditorMidiLearn, TwoSlotsOnOneControllerMoveTogether)
{
    LearnHarness h;
    h.assign (0, 30);
    h.assign (2, 30);
    h.controller (30, 127);
    EXPECT_FLOAT_EQ (h.raw (0), 100.0f);
    EXPECT_FLOAT_EQ (h.raw (2), h.processor.apvts.getParameter ("velocity")->getNormalisableRange().end);
}

TEST (EditorMidiLearn, LockBlocksTheVariationSlotOnly)
{
    LearnHarness h;
    h.assign (1, 31);
    h.assign (3, 32);
    const auto variation = h.raw (1);

    // LOCK is hidden behind the page: turned on as a click would, then the command runs.
    h.button ("lockButton").setToggleState (true, juce::dontSendNotification);
    h.editor->buttonClicked (&h.button ("lockButton"));
    ASSERT_TRUE (h.processor.variationLocked.load());

    h.controller (31, 127);
    h.controller (32, 127);
    EXPECT_FLOAT_EQ (h.raw (1), variation);
    EXPECT_FLOAT_EQ (h.raw (3), 75.0f);
}

TEST (EditorMidiLearn, AssignmentsOutliveTheEditorButNotTheProcessor)
{
    {
        LearnHarness h;
        h.assign (4, 90);
        h.close();
        h.open();
        EditorHarness::letTimerTick();
        EXPECT_EQ (Access::learnButton (*h.editor, 4).getButtonText(), "CC90");
        EXPECT_EQ (Access::learnSlot (*h.editor), -1);

        // A listening slot ends with its editor.
        h.click ("settingsButton");
        h.click (h.learn (1));
        h.close();
        h.open();
        EXPECT_EQ (Access::learnButton (*h.editor, 1).getButtonText(), "LEARN");
        h.controller (91, 1);
        EXPECT_EQ (h.processor.learnedCcNumbers[1].load(), -1);
    }

    LearnHarness fresh;
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ (fresh.text (slot), "LEARN") << slot;
}
