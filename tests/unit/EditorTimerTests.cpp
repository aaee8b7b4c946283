// The editor's 83 ms tick on the real processor: the capture session as the user sees it, host
// automation shown without being written back, the playhead-following scroll, and what a tick
// repaints.
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

using tollvane::NoteList;
using tollvane::PreviewNote;
using tollvane::test::EditorHarness;
using Access = EditorTestAccess;

namespace
{
// Sets a parameter the way a host does, converting the raw value into the 0 to 1 range first. The
// id must name an existing parameter.
void automate (QuillfenPluginAudioProcessor& p, const char* id, float raw)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (raw));
}

// Feeds audio blocks until the capture clock stands at `step`, with `events` played at the start
// of the steps they are keyed by.
void captureUntil (EditorHarness& h, int step, const std::map<int, std::vector<juce::MidiMessage>>& events = {})
{
    // Runs one block at a time until the processor's own capture counter reaches step.
    while (h.processor.captureElapsedSteps.load() < step)
    {
        const auto now = h.processor.captureElapsedSteps.load();
        // An event list is sent only in the block that starts its step. That block is found by the
        // capture position being a whole multiple of kBlockSize * kBlocksPerStep samples. The
        // other blocks of the step get no MIDI, so each chord is played only once.
        const auto startsStep = h.processor.capturePositionSamples % (EditorHarness::kBlockSize * EditorHarness::kBlocksPerStep) == 0;
        const auto found = events.find (now);
        h.processBlock (startsStep && found != events.end() ? found->second : std::vector<juce::MidiMessage> {});
    }
}

// A note-on for each pitch, in the given order, on channel 1 at velocity 127.
std::vector<juce::MidiMessage> chordOn (std::initializer_list<int> pitches)
{
    std::vector<juce::MidiMessage> messages;
    for (auto pitch : pitches)
        messages.push_back (juce::MidiMessage::noteOn (1, pitch, (juce::uint8) 127));
    return messages;
}

// The matching note-offs for the given pitches, on channel 1.
std::vector<juce::MidiMessage> chordOff (std::initializer_list<int> pitches)
{
    std::vector<juce::MidiMessage> messages;
    for (auto pitch : pitches)
        messages.push_back (juce::MidiMessage::noteOff (1, pitch));
    return messages;
}
} // namespace

TEST (EditorTimer, CaptureTooltipCountsTheBarsOfTheSession)
{
    EditorHarness h;
    // One click starts the capture. The button is kept so its tooltip can be read after each tick.
    h.click ("captureButton");
    auto& capture = h.button ("captureButton");

    // Pairs of elapsed steps and the bars shown. The count is 16 steps a bar, rounded up: 1 to 16
    // steps show 1, 17 shows 2, and 241 shows 16. At 0 steps the count is 0. Capture must still be
    // on at 255.
    const std::pair<int, int> cases[] { { 0, 0 }, { 1, 1 }, { 16, 1 }, { 17, 2 }, { 32, 2 }, { 33, 3 }, { 240, 15 }, { 241, 16 }, { 255, 16 } };
    for (const auto& [step, bars] : cases)
    {
        captureUntil (h, step);
        // Calling the tick directly makes the tooltip match exactly this step.
        h.editor->timerCallback();
        EXPECT_EQ (capture.getTooltip(), "Read from DAW active (" + juce::String (bars) + "/16 bars). Press CAPTURE to stop.") << step;
        EXPECT_TRUE (h.processor.captureEnabled.load()) << step;
    }

    // The pattern controls stay disabled for the whole session.
    for (const auto* name : { "generateButton", "transformButton", "copyButton", "dragMidiButton" })
        EXPECT_FALSE (h.button (name).isEnabled()) << name;
    // The key box and the first bar-length button stay locked as well.
    EXPECT_FALSE (h.combo ("keyBox").isEnabled());
    EXPECT_FALSE (Access::barLengthButton (*h.editor, 0).isEnabled());
}

TEST (EditorTimer, CaptureStopsAtSixteenBarsWithTheChordStillHeld)
{
    EditorHarness h;
    h.click ("captureButton");
    // A note at step 2, released at step 3, and a three-note chord struck at step 250 that is
    // still held when step 256 arrives.
    captureUntil (h, 256, { { 2, { juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127) } }, { 3, chordOff ({ 36 }) }, { 250, chordOn ({ 60, 64, 67 }) } });

    // The tick comes a little later: what is played past the 16th bar is not recorded.
    h.processBlock (chordOff ({ 60 }));
    // After step 256, one chord note is released and a new note is struck. The expected list shows
    // neither: the chord still ends at 256, and pitch 72 is missing.
    h.processBlock (chordOn ({ 72 }));
    h.processBlocks (4);
    // Further blocks leave the counter at 256, so the clock holds at its limit.
    ASSERT_EQ (h.processor.captureElapsedSteps.load(), 256);

    // Lets the message loop run until the editor's tick has ended the capture.
    ASSERT_TRUE (EditorHarness::pumpUntil ([&]
                                           { return ! h.processor.captureEnabled.load(); }));

    // The held chord is closed at the 16-bar end, 250 + 6 = 256. Velocity 127 is stored as 1.0.
    const NoteList expected { { 2, 1, 36, 1.0f }, { 250, 6, 60, 1.0f }, { 250, 6, 64, 1.0f }, { 250, 6, 67, 1.0f } };
    EXPECT_EQ (h.processor.capturedRecordedNotes, expected);
    EXPECT_EQ (*h.processor.getCapturedNotesSnapshot(), expected);
    EXPECT_EQ (h.processor.capturedLengthSteps.load(), 256);
    EXPECT_EQ (h.processor.statusText, "Capture complete: reached 16 bars");
    // Source 1 is the capture. The roll shares the very same snapshot pointer, shows the 256-step
    // length, and turns the transform toggle on.
    EXPECT_EQ (h.processor.activeNoteSource.load(), 1);
    EXPECT_EQ (Access::pianoRollNotes (*h.editor), h.processor.getCapturedNotesSnapshot());
    EXPECT_EQ (Access::pianoRollLengthSteps (*h.editor), 256);
    EXPECT_FALSE (h.button ("captureButton").getToggleState());
    EXPECT_TRUE (h.button ("transformButton").getToggleState());

    // The audio thread's own flush comes later and changes nothing.
    h.processBlocks (3);
    EditorHarness::letTimerTick();
    EXPECT_EQ (*h.processor.getCapturedNotesSnapshot(), expected);
    EXPECT_EQ (h.button ("captureButton").getTooltip(), "Capture complete: reached 16 bars");
    EXPECT_TRUE (h.button ("generateButton").isEnabled());
}

TEST (EditorTimer, CaptureStopsAtSixteenBarsWithoutNotesAndTheGeneratedPatternReturns)
{
    EditorHarness h;
    h.click ("captureButton");
    captureUntil (h, 256);

    ASSERT_TRUE (EditorHarness::pumpUntil ([&]
                                           { return ! h.processor.captureEnabled.load(); }));
    // With no notes, the status says so and the source returns to 0. The roll then points at the
    // generated preview again, and transform is off.
    EXPECT_EQ (h.processor.statusText, "Capture reached 16 bars with no MIDI notes detected");
    EXPECT_EQ (h.processor.activeNoteSource.load(), 0);
    EXPECT_EQ (Access::pianoRollNotes (*h.editor), h.processor.getPreviewNotesSnapshot());
    EXPECT_FALSE (h.button ("transformButton").getToggleState());
}

TEST (EditorTimer, StoppingACaptureKeepsTheChordStillHeldAndCountsItsBars)
{
    struct Case
    {
        int stopStep;
        const char* message;
    };
    // 16 steps is exactly one bar; 17 counts as two.
    const Case cases[] { { 16, "Capture stopped: 1 bar(s) captured" }, { 17, "Capture stopped: 2 bar(s) captured" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stopStep);
        EditorHarness h;
        h.click ("captureButton");
        // A two-note chord struck at step 4 and held until the stop.
        captureUntil (h, c.stopStep, { { 4, chordOn ({ 48, 55 }) } });

        // Stopped before the audio thread has run again: the keys are still down.
        h.click ("captureButton");
        // The stop closes held notes at the stop step. For example, from step 4 to a stop at 16
        // gives length 12.
        const NoteList expected { { 4, c.stopStep - 4, 48, 1.0f }, { 4, c.stopStep - 4, 55, 1.0f } };
        EXPECT_EQ (h.processor.capturedRecordedNotes, expected);
        EXPECT_EQ (h.processor.statusText, c.message);
        EXPECT_EQ (h.processor.activeNoteSource.load(), 1);

        // The audio thread and a tick then publish the same notes to the snapshot and the roll.
        h.processBlocks (3);
        EditorHarness::letTimerTick();
        EXPECT_EQ (*h.processor.getCapturedNotesSnapshot(), expected);
        EXPECT_EQ (*Access::pianoRollNotes (*h.editor), expected);
    }
}

TEST (EditorTimer, PreviewAndCaptureExcludeEachOther)
{
    EditorHarness h;
    // Starting the preview disables capture on the next tick, with a tooltip saying why, and PLAY
    // shows another label. Stopping restores both.
    h.click ("playButton");
    EditorHarness::letTimerTick();
    auto& capture = h.button ("captureButton");
    EXPECT_FALSE (capture.isEnabled());
    EXPECT_EQ (capture.getTooltip(), "Capture disabled while internal PLAY preview is running");
    EXPECT_EQ (h.button ("playButton").getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xe2\x8f\xb9")));

    h.click ("playButton");
    EditorHarness::letTimerTick();
    EXPECT_TRUE (capture.isEnabled());
    EXPECT_EQ (capture.getTooltip(), "Read from DAW: capture incoming MIDI. Auto-stops after 16 bars.");
    EXPECT_EQ (h.button ("playButton").getButtonText(), "PLAY");
}

TEST (EditorTimer, AutomatedSwingAndHumanizeMoveTheKnobsWithoutBeingWrittenBack)
{
    struct Case
    {
        const char* id;
        float automated;
        int position;
    };
    // Raw values paired with the knob position expected. For swing, 29 gives 0, 46.5 gives 1 and
    // 50 gives 2. For humanize, 72.5 gives 1 and 90 gives 2.
    const Case cases[] { { "swing", 50.0f, 2 }, { "swing", 29.0f, 0 }, { "swing", 46.5f, 1 }, { "humanize", 72.5f, 1 }, { "humanize", 90.0f, 2 } };

    EditorHarness h;
    for (const auto& c : cases)
    {
        automate (h.processor, c.id, c.automated);
        EditorHarness::letTimerTick();
        auto& knob = juce::String (c.id) == "swing" ? Access::swingSlider (*h.editor) : Access::humanizeSlider (*h.editor);
        EXPECT_EQ (juce::roundToInt (knob.getValue()), c.position) << c.id << " " << c.automated;
        // The raw value must keep the automated number, so moving the knob on a tick writes
        // nothing back.
        EXPECT_FLOAT_EQ (h.processor.apvts.getRawParameterValue (c.id)->load(), c.automated) << c.id;
    }
    EXPECT_EQ (Access::swingSlider (*h.editor).getTextFromValue (2.0), "TRIPLET");

    // The user's turn of the knob does write the position's value.
    Access::swingSlider (*h.editor).setValue (0.0, juce::sendNotificationSync);
    // When the user sets swing position 0, the parameter is written as raw 20.
    EXPECT_FLOAT_EQ (h.processor.apvts.getRawParameterValue ("swing")->load(), 20.0f);
}

TEST (EditorTimer, AutomatedChoicesLightTheirButtons)
{
    EditorHarness h;
    // Raw choice indices: the tick must light bar-length button 5 and play-type button 3, and turn
    // button 0 off.
    automate (h.processor, "fillLength", 5.0f);
    automate (h.processor, "playMode", 3.0f);
    EditorHarness::letTimerTick();
    EXPECT_TRUE (Access::barLengthButton (*h.editor, 5).getToggleState());
    EXPECT_FALSE (Access::barLengthButton (*h.editor, 0).getToggleState());
    EXPECT_TRUE (Access::playTypeButton (*h.editor, 3).getToggleState());
}

TEST (EditorTimer, ThePlayheadScrollJumpsPastTheRightMarginAndReturnsOnStop)
{
    EditorHarness h;
    h.click (Access::barLengthButton (*h.editor, 2)); // four bars: 64 steps
    EditorHarness::letTimerTick();
    ASSERT_EQ (Access::pianoRollLengthSteps (*h.editor), 64);
    Access::horizontalZoomIndex (*h.editor) = 2; // factor 2: 32 steps in view

    h.processor.playPreviewPattern();
    auto& scroll = Access::scrollSteps (*h.editor);
    // Pairs of head position in steps and the scroll expected. The view shows 32 steps with a
    // right margin of 0.18 * 32 = 5.76, so the view jumps once the head passes 26.24: 26.2 stays
    // at 0, 26.3 jumps. At 40 the head is inside the new view, so the scroll holds. At 60 the
    // scroll clamps to 32, the last view.
    const std::pair<float, float> heads[] { { 8.0f, 0.0f }, { 26.2f, 0.0f }, { 26.3f, 26.3f - 11.2f }, { 40.0f, 26.3f - 11.2f }, { 60.0f, 32.0f } };
    for (const auto& [head, expected] : heads)
    {
        h.processor.previewProgress.store (head / 64.0f);
        h.editor->timerCallback();
        EXPECT_NEAR (scroll, expected, 1e-3) << head;
    }

    h.processor.stopPreviewPattern();
    EditorHarness::letTimerTick();
    // Stopping the preview brings the scroll back to the start.
    EXPECT_EQ (scroll, 0.0f);
}

TEST (EditorTimer, AnIdleTickRepaintsNothingAndAPlayingTickOnlyThePianoRoll)
{
    EditorHarness h;
    EditorHarness::letTimerTick();
    // The first tick settles the state. After that, two idle ticks must add no repaint areas.
    h.window->repaints.clear();

    h.editor->timerCallback();
    h.editor->timerCallback();
    EXPECT_TRUE (h.window->repaints.empty()) << h.window->repaints.size() << " areas, the first " << h.window->repaints.front().toString();

    h.click ("playButton");
    h.processBlocks (2);
    h.editor->timerCallback(); // the state change: PLAY's text, CAPTURE disabled, the lamp
    h.window->repaints.clear();

    // The preview's own notes keep the lamp lit; only the playhead moves.
    h.processor.midiInputActivity.store (8);
    h.processBlocks (2);
    h.processor.midiInputActivity.store (8);
    h.editor->timerCallback();

    const auto roll = Access::pianoRollBounds (*h.editor);
    ASSERT_FALSE (h.window->repaints.empty());
    for (const auto& area : h.window->repaints)
        EXPECT_TRUE (roll.contains (area)) << area.toString();
}

TEST (EditorTimer, MidiNotesLightTheLampForEightTicks)
{
    EditorHarness h;
    h.processBlock ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    // A note-on sets the activity to 8, and each tick lowers it by one, down to 0.
    ASSERT_EQ (h.processor.midiInputActivity.load(), 8);
    for (int tick = 7; tick >= 0; --tick)
    {
        h.editor->timerCallback();
        EXPECT_EQ (h.processor.midiInputActivity.load(), tick);
    }
}

TEST (EditorTimer, ASourceChangeOnTheSettingsPageShowsNoTransformButtonsOverIt)
{
    EditorHarness h;
    EditorHarness::letTimerTick();
    h.click ("settingsButton");

    // What an automatic capture stop does while the page is open.
    h.processor.activeNoteSource.store (1);
    EditorHarness::letTimerTick();
    for (const auto* name : { "transposeDownButton", "transposeUpButton", "octaveDownButton", "octaveUpButton" })
        EXPECT_FALSE (h.button (name).isVisible()) << name;

    // Closing the page shows all four transform buttons.
    h.click ("settingsButton");
    EXPECT_TRUE (h.button ("octaveDownButton").isVisible());
    EXPECT_TRUE (h.button ("octaveUpButton").isVisible());
    EXPECT_TRUE (h.button ("transposeDownButton").isVisible()) << "TRN applies to a capture too";
}
