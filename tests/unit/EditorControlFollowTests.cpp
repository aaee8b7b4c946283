// What plays, shows and exports follows the controls whatever moved them, and the controls show
// what the processor holds: automation and learned controllers regenerate the loop once settled,
// the bypass switch brackets its changes in gestures, the bar-length row and TRN tell the truth
// on a capture, OCT counts from the stored shift, and Ctrl+Z steps through generated loops.
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using tollvane::test::EditorHarness;
using Access = EditorTestAccess;

namespace
{
// Converts a raw value in the parameter's own units to its 0..1 range and sets it with
// setValueNotifyingHost, the same path host automation takes, so the processor's parameter
// listeners see the change.
void automate (QuillfenPluginAudioProcessor& p, const char* id, float raw)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (raw));
}

// The loop a processor makes from scratch with `otherId` at `otherRaw`, then `id` at `raw`.
tollvane::NoteList loopWith (const char* id, float raw, int seedOffset = 0, const char* otherId = nullptr, float otherRaw = 0.0f)
{
    // A fresh processor, so the expected loop depends only on the values and seed given here and
    // not on anything the harness's processor has already done.
    QuillfenPluginAudioProcessor reference;
    // `otherId` is applied before `id`, so if both name the same parameter, `raw` is the value
    // that counts.
    if (otherId != nullptr)
        automate (reference, otherId, otherRaw);
    automate (reference, id, raw);
    // Set after the parameters and before the rebuild, so the regenerated loop uses this seed.
    reference.patternSeedOffset = seedOffset;
    reference.regeneratePreviewPattern();
    // Dereferences the snapshot and returns the notes by value, so callers compare note lists
    // rather than snapshot handles.
    return *reference.getPreviewNotesSnapshot();
}

// Builds a left-button event at `position`, with one timestamp used for both the event and the
// press and a click count of 1. Tests pass it straight to a component's mouseDown, mouseDrag or
// mouseUp, so no real pointer is involved.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> position, juce::Point<float> downPosition, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, downPosition, now, 1, dragged);
}

// Records one note into a capture of about `steps` steps and makes it the source.
void captureAPhrase (EditorHarness& h, int steps)
{
    // The first click starts recording; the note-on sent next is middle C (60) at velocity 110.
    h.click ("captureButton");
    h.processBlock ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110) });
    // Runs blocks until the capture has counted `steps` steps, but never more than 3 * steps + 30
    // blocks, so a capture that stops counting cannot hang the test. For example, steps 4 allows
    // at most 42 blocks.
    for (int block = 0; block < 3 * steps + 30 && h.processor.captureElapsedSteps.load() < steps; ++block)
        h.processBlock();
    // The note-off comes before the second click, so the recorded note has an end inside the
    // capture.
    h.processBlock ({ juce::MidiMessage::noteOff (1, 60) });
    h.click ("captureButton");
    // The second click has stopped the capture; one timer tick lets the editor catch up with the
    // new source before the caller checks it.
    EditorHarness::letTimerTick();
}

// commandModifier is Ctrl on Windows and Linux and Cmd on macOS, so one KeyPress matches the
// platform's undo. kRedo is the same chord with Shift added.
const juce::KeyPress kUndo ('z', juce::ModifierKeys::commandModifier, 0);
const juce::KeyPress kRedo ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0);
} // namespace

TEST (EditorControlFollow, HostAutomationOfEveryPatternControlRegeneratesTheLoop)
{
    struct Case
    {
        const char* id;
        float raw;
    };
    // Raw values are in each parameter's own units. fillLength is an index: 1, 2 and 3 give 2, 4
    // and 8 bars in the tests below.
    const Case cases[] { { "density", 5.0f }, { "variation", 90.0f }, { "swing", 55.0f }, { "humanize", 100.0f }, { "fillLength", 3.0f }, { "playMode", 3.0f }, { "key", 9.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EditorHarness h;
        automate (h.processor, "fillLength", 2.0f); // four bars, long enough for every control to show
        h.processor.regeneratePreviewPattern();
        EditorHarness::letTimerTick();
        // Built in the same order as the harness sees it, fillLength 2 first and then the case, so
        // only the case's value separates `expected` from the current loop.
        const auto expected = loopWith (c.id, c.raw, 0, "fillLength", 2.0f);
        // Without this, a case whose value equals the default would pass without any regeneration.
        ASSERT_NE (*h.processor.getPreviewNotesSnapshot(), expected) << "the case must change the loop";

        automate (h.processor, c.id, c.raw);
        // Regeneration does not happen inside `automate`, so the test pumps until the snapshot
        // matches, failing if it never does.
        EXPECT_TRUE (EditorHarness::pumpUntil ([&]
                                               { return *h.processor.getPreviewNotesSnapshot() == expected; }));
        EditorHarness::letTimerTick();
        // Checked after a further timer tick, since the roll takes up a new snapshot only when the
        // editor's timer runs.
        EXPECT_EQ (Access::pianoRollNotes (*h.editor), h.processor.getPreviewNotesSnapshot()) << "the roll shows what plays";
    }
}

TEST (EditorControlFollow, AutomatedBarLengthLightsTheLengthThatPlays)
{
    EditorHarness h;
    EditorHarness::letTimerTick();
    // At 16 steps a bar, 8 bars is 128 steps; the wait below is on exactly that count.
    automate (h.processor, "fillLength", 3.0f); // 8 bars
    EditorHarness::pumpUntil ([&]
                              { return h.processor.previewLengthSteps.load() == 128; });
    EditorHarness::letTimerTick();

    EXPECT_EQ (h.processor.previewLengthSteps.load(), 128);
    EXPECT_EQ (Access::pianoRollLengthSteps (*h.editor), 128);
    // Six buttons, index k standing for 2^k bars (k = 3 gives 8 bars), and only the one that plays
    // is lit.
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ (Access::barLengthButton (*h.editor, k).getToggleState(), k == 3) << k;
}

TEST (EditorControlFollow, LearnedControllersRegenerateTheLoopAndTheCaptureTransform)
{
    EditorHarness h;
    // Learn buttons sit on the settings page, which must be open before they can be clicked.
    h.click ("settingsButton");
    for (const auto& [slot, number] : { std::pair { 0, 74 }, std::pair { 2, 75 } })
    {
        // Arms learning on the slot; the next controller message the processor sees is taken as
        // that slot's CC number.
        h.click (Access::learnButton (*h.editor, (size_t) slot));
        h.processBlock ({ juce::MidiMessage::controllerEvent (1, number, 64) });
        EditorHarness::letTimerTick();
        ASSERT_EQ (h.processor.learnedCcNumbers[(size_t) slot].load(), number);
    }
    // Closes the page again so the rest of the test runs on the main page.
    h.click ("settingsButton");

    // DENSITY on CC 74: the generated loop follows it.
    h.processBlock ({ juce::MidiMessage::controllerEvent (1, 74, 0) });
    // CC value 0 is expected to land density at its raw 0.
    const auto thin = loopWith ("density", 0.0f);
    EXPECT_TRUE (EditorHarness::pumpUntil ([&]
                                           { return *h.processor.getPreviewNotesSnapshot() == thin; }));

    // VELOCITY on CC 75, with the capture as the source: the capture's transform follows it
    // (without variation it adds no notes, so every note takes the lowest velocity).
    automate (h.processor, "variation", 0.0f);
    EditorHarness::letTimerTick();
    // Variation is set to 0 first, so the transform adds no notes and every captured note is
    // subject to the velocity check.
    captureAPhrase (h, 4);
    ASSERT_EQ (h.processor.activeNoteSource.load(), 1);
    h.processBlock ({ juce::MidiMessage::controllerEvent (1, 75, 0) });
    // Reads capturedNotes directly and requires it to be non-empty, because std::all_of on an
    // empty range returns true and would pass vacuously.
    const auto quietest = [&]
    {
        const auto& notes = h.processor.capturedNotes;
        return ! notes.empty() && std::all_of (notes.begin(), notes.end(), [] (const auto& n)
                                               { return n.velocity == 0.05f; });
    };
    EXPECT_TRUE (EditorHarness::pumpUntil (quietest));
    EditorHarness::letTimerTick();
    // The roll must show the capture's snapshot, not the generated loop, while the capture is the
    // source.
    EXPECT_EQ (Access::pianoRollNotes (*h.editor), h.processor.getCapturedNotesSnapshot());
}

TEST (EditorControlFollow, WithNoEditorOpenAutomationStillRegeneratesTheLoop)
{
    EditorHarness h;
    // Closing the editor before automating shows that the regeneration does not depend on an open
    // editor.
    h.close();
    const auto expected = loopWith ("fillLength", 1.0f);

    automate (h.processor, "fillLength", 1.0f);
    EXPECT_TRUE (EditorHarness::pumpUntil ([&]
                                           { return *h.processor.getPreviewNotesSnapshot() == expected; }));
    // fillLength 1 is 2 bars, so 32 steps at 16 steps a bar.
    EXPECT_EQ (h.processor.previewLengthSteps.load(), 32);

    // The editor opened later shows that loop, lit as it plays.
    h.open();
    EditorHarness::letTimerTick();
    EXPECT_EQ (*Access::pianoRollNotes (*h.editor), expected);
    // Button 1 is the 2-bar button, lit by the newly opened editor without any click.
    EXPECT_TRUE (Access::barLengthButton (*h.editor, 1).getToggleState());
}

TEST (EditorControlFollow, RegeneratesOnceAfterTheValueSettlesAndNeverDuringAKnobDrag)
{
    EditorHarness h;
    EditorHarness::letTimerTick();
    auto& follower = h.processor.parameterFollower;
    // previewSnapshotVersion rises once for each rebuild, so it counts rebuilds exactly.
    const auto version = [&]
    { return h.processor.previewSnapshotVersion.load(); };

    // A sweep: each tick that saw a move waits; the first quiet tick rebuilds once.
    const auto before = version();
    // Each value is followed by one follower tick that has seen a move, so none of the three ticks
    // rebuilds.
    for (float density : { 10.0f, 20.0f, 30.0f })
    {
        automate (h.processor, "density", density);
        follower.followSettledParameters();
        EXPECT_EQ (version(), before) << density;
    }
    // The first tick without a new move rebuilds once, from the last value, 30.
    follower.followSettledParameters();
    EXPECT_EQ (version(), before + 1);
    EXPECT_EQ (*h.processor.getPreviewNotesSnapshot(), loopWith ("density", 30.0f));
    // A further quiet tick with nothing new must leave the version at before + 1.
    follower.followSettledParameters();
    EXPECT_EQ (version(), before + 1) << "nothing changed since";

    // A knob held by the mouse: automation arriving meanwhile waits for the release.
    auto& knob = Access::velocitySlider (*h.editor);
    const juce::Point<float> centre { knob.getWidth() * 0.5f, knob.getHeight() * 0.5f };
    // Pressing the velocity knob holds it; swing is automated next, a different parameter, yet it
    // still waits.
    knob.mouseDown (mouseAt (knob, centre, centre, false));
    automate (h.processor, "swing", 55.0f);
    for (int tick = 0; tick < 3; ++tick)
        follower.followSettledParameters();
    EXPECT_EQ (version(), before + 1) << "not while the drag is in progress";

    knob.mouseUp (mouseAt (knob, centre, centre, false));
    follower.followSettledParameters(); // the move seen while held counts as a move: one quiet tick first
    EXPECT_EQ (version(), before + 1);
    follower.followSettledParameters();
    EXPECT_EQ (version(), before + 2);
    // loopWith applies swing first and then density, giving the same values the harness now holds.
    EXPECT_EQ (*h.processor.getPreviewNotesSnapshot(), loopWith ("density", 30.0f, 0, "swing", 55.0f));

    // A window closed while a knob is held holds nothing back.
    auto& held = Access::densitySlider (*h.editor);
    held.mouseDown (mouseAt (held, centre, centre, false));
    // Closes the editor while this knob is still pressed, with no mouse-up ever sent to it.
    h.close();
    automate (h.processor, "density", 50.0f);
    follower.followSettledParameters();
    follower.followSettledParameters();
    // Two ticks: the first sees the density move and the second is quiet and rebuilds, as in the
    // sweep above.
    EXPECT_EQ (*h.processor.getPreviewNotesSnapshot(), loopWith ("density", 50.0f, 0, "swing", 55.0f));
}

TEST (EditorControlFollow, TheEditorsOwnChangesAreNotRegeneratedTwice)
{
    EditorHarness h;
    EditorHarness::letTimerTick();
    const auto before = h.processor.previewSnapshotVersion.load();

    // Bar length 4 bars (button 2), clicked in the editor.
    h.click (Access::barLengthButton (*h.editor, 2));
    EditorHarness::letTimerTick();
    // sendNotificationSync runs the combo's change listener before this call returns.
    h.combo ("styleBox").setSelectedId (3, juce::sendNotificationSync);
    for (int tick = 0; tick < 4; ++tick)
        EditorHarness::letTimerTick();

    // One rebuild for each of the two edits; the extra timer ticks must not make the follower
    // rebuild them again.
    EXPECT_EQ (h.processor.previewSnapshotVersion.load(), before + 2);
}

TEST (EditorBypassSwitch, EveryChangeIsBracketedInAGesture)
{
    // Records every change and gesture edge of one parameter, and counts changes that arrive while
    // no gesture is open.
    struct GestureLog : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override
        {
            ++changes;
            // Adds 1 only when a change arrives outside a begin/end pair.
            changesOutsideAGesture += open ? 0 : 1;
        }
        void parameterGestureChanged (int, bool starting) override
        {
            // Tracks whether a gesture is open; the end callback passes starting = false, which
            // closes it.
            open = starting;
            (starting ? begins : ends) += 1;
        }
        bool open = false;
        int changes = 0, changesOutsideAGesture = 0, begins = 0, ends = 0;
    };

    EditorHarness h;
    auto* parameter = h.processor.apvts.getParameter ("audioBypass");
    GestureLog log;
    parameter->addListener (&log);

    auto& slider = Access::bypassSlider (*h.editor);
    // Two points 2 px in from the left and right edges, both at mid-height.
    const juce::Point<float> left { 2.0f, slider.getHeight() * 0.5f }, right { slider.getWidth() - 2.0f, slider.getHeight() * 0.5f };
    // A click, then a flick back and forth.
    slider.mouseDown (mouseAt (slider, left, left, false));
    slider.mouseUp (mouseAt (slider, left, left, false));
    slider.mouseDown (mouseAt (slider, right, right, false));
    slider.mouseDrag (mouseAt (slider, left, right, true));
    slider.mouseDrag (mouseAt (slider, right, right, true));
    slider.mouseUp (mouseAt (slider, right, right, true));
    // Removed here because `log` is declared after `h` and is destroyed before it, which would
    // leave the parameter holding a dangling listener.
    parameter->removeListener (&log);

    EXPECT_EQ (log.changes, 3);
    EXPECT_EQ (log.changesOutsideAGesture, 0);
    EXPECT_EQ (log.begins, 3);
    EXPECT_EQ (log.ends, 3);
    // The last gesture ended, so none is left open.
    EXPECT_FALSE (log.open);
}

TEST (EditorCaptureControls, OctaveCountsFromTheStoredShiftAfterReopening)
{
    EditorHarness h;
    // With variation at 0 the capture keeps only the played note, so the first captured note is
    // the one checked at the end.
    automate (h.processor, "variation", 0.0f);
    captureAPhrase (h, 4);
    ASSERT_EQ (h.processor.activeNoteSource.load(), 1);
    h.click ("octaveUpButton");
    h.click ("octaveUpButton");
    // Two octave steps of 12 semitones each: 24.
    ASSERT_EQ (h.processor.captureTransposeSemitones.load(), 24);

    h.close();
    h.open();
    EditorHarness::letTimerTick();
    // The editor was reopened, so OCT must count from the processor's stored 24 and not from 0; at
    // 24, up changes nothing.
    h.click ("octaveUpButton");
    EXPECT_EQ (h.processor.captureTransposeSemitones.load(), 24) << "already at the top";
    h.click ("octaveDownButton");
    EXPECT_EQ (h.processor.captureTransposeSemitones.load(), 12);
    ASSERT_FALSE (h.processor.capturedNotes.empty());
    // The played note 60 plus the remaining 12-semitone shift gives 72.
    EXPECT_EQ (h.processor.capturedNotes.front().noteNumber, 72);
}

TEST (EditorCaptureControls, TranspositionStaysUsableOnACaptureAndShowsItsValue)
{
    EditorHarness h;
    captureAPhrase (h, 4);
    auto& up = h.button ("transposeUpButton");
    EXPECT_TRUE (up.isVisible());
    EXPECT_TRUE (up.isEnabled());

    // Set before the capture became the source, it is shown and can be taken back.
    h.processor.transposeSemitones.store (-12);
    EditorHarness::letTimerTick();
    EXPECT_TRUE (up.getTooltip().contains ("-12 semitones")) << up.getTooltip();
    EXPECT_TRUE (h.button ("octaveUpButton").getTooltip().contains ("TRN adds -12 semitones")) << h.button ("octaveUpButton").getTooltip();

    // One click is expected to take -12 to 0.
    h.click (up);
    EditorHarness::letTimerTick();
    EXPECT_EQ (h.processor.transposeSemitones.load(), 0);
    EXPECT_TRUE (up.getTooltip().contains ("untransposed")) << up.getTooltip();
}

TEST (EditorCaptureControls, BarLengthShowsTheCapturesLengthAndTakesNoClicks)
{
    EditorHarness h;
    EditorHarness::letTimerTick();
    ASSERT_TRUE (Access::barLengthButton (*h.editor, 0).getToggleState()) << "1 bar by default";
    // Records about 20 steps; the capture then reports 32 steps, which is 2 bars at 16 steps a
    // bar.
    captureAPhrase (h, 20);
    ASSERT_EQ (h.processor.capturedLengthSteps.load(), 32);

    for (size_t k = 0; k < 6; ++k)
    {
        auto& button = Access::barLengthButton (*h.editor, k);
        // Button 1 (2 bars) is lit to match the capture, and every button is disabled while the
        // capture plays.
        EXPECT_EQ (button.getToggleState(), k == 1) << k;
        EXPECT_FALSE (button.isEnabled()) << k;
        EXPECT_TRUE (button.getTooltip().contains ("capture plays its own 2 bar")) << button.getTooltip();
    }

    // Automation of the bar length while the capture plays lights nothing new.
    automate (h.processor, "fillLength", 2.0f);
    for (int tick = 0; tick < 3; ++tick)
        EditorHarness::letTimerTick();
    EXPECT_TRUE (Access::barLengthButton (*h.editor, 1).getToggleState());
    EXPECT_FALSE (Access::barLengthButton (*h.editor, 2).getToggleState());

    // GENERATE returns to the generated loop and its length.
    h.click ("generateButton");
    EditorHarness::letTimerTick();
    // After GENERATE, the 4 bars automated during the capture is what lights, enabled and with no
    // tooltip.
    EXPECT_TRUE (Access::barLengthButton (*h.editor, 2).getToggleState());
    EXPECT_TRUE (Access::barLengthButton (*h.editor, 2).isEnabled());
    EXPECT_EQ (Access::barLengthButton (*h.editor, 2).getTooltip(), "");
}

TEST (EditorPatternHistory, UndoAndRedoStepThroughGeneratedLoopsLikeABrowser)
{
    EditorHarness h;
    EditorHarness::letTimerTick();
    EXPECT_TRUE (h.button ("generateButton").getTooltip().contains ("+Z steps back"));
    // Uses density's current raw value, so each expected loop differs only by seed.
    const auto loopAt = [&] (int seed)
    { return loopWith ("density", h.processor.apvts.getRawParameterValue ("density")->load(), seed); };

    // seeds[0] is the loop present on opening; three GENERATE clicks make four entries, 0 to 3.
    std::vector<int> seeds { h.processor.patternSeedOffset };
    for (int i = 0; i < 3; ++i)
    {
        h.click ("generateButton");
        seeds.push_back (h.processor.patternSeedOffset);
    }

    struct Step
    {
        const juce::KeyPress* key;
        size_t expectedEntry;
    };
    // Starting at entry 3: undo to 2, 1, 0; undo again stays at 0; redo to 1, 2; undo back to 1.
    const Step steps[] { { &kUndo, 2 }, { &kUndo, 1 }, { &kUndo, 0 }, { &kUndo, 0 }, { &kRedo, 1 }, { &kRedo, 2 }, { &kUndo, 1 } };
    for (const auto& step : steps)
    {
        // keyPressed returns true even when there is nowhere left to step, so the key is still
        // taken by the editor.
        EXPECT_TRUE (h.editor->keyPressed (*step.key));
        EXPECT_EQ (h.processor.patternSeedOffset, seeds[step.expectedEntry]);
        EXPECT_EQ (*h.processor.getPreviewNotesSnapshot(), loopAt (seeds[step.expectedEntry]));
        EXPECT_EQ (Access::pianoRollNotes (*h.editor), h.processor.getPreviewNotesSnapshot());
    }

    // GENERATE after stepping back drops the loops ahead and never brings one of them back.
    h.click ("generateButton");
    const auto fresh = h.processor.patternSeedOffset;
    EXPECT_EQ (std::count (seeds.begin(), seeds.end(), fresh), 0);
    EXPECT_TRUE (h.editor->keyPressed (kRedo));
    EXPECT_EQ (h.processor.patternSeedOffset, fresh) << "nothing ahead any more";
    EXPECT_TRUE (h.editor->keyPressed (kUndo));
    // Undo from the new loop returns to entry 1, the one it was generated from.
    EXPECT_EQ (h.processor.patternSeedOffset, seeds[1]);

    // Z alone is not the editor's; a capture as the source gives way to the generated loop.
    EXPECT_FALSE (h.editor->keyPressed (juce::KeyPress ('z')));
    captureAPhrase (h, 4);
    ASSERT_EQ (h.processor.activeNoteSource.load(), 1);
    // Redo with the capture as source does not step the history; it switches back to the generated
    // loop at `fresh`.
    EXPECT_TRUE (h.editor->keyPressed (kRedo));
    EXPECT_EQ (h.processor.activeNoteSource.load(), 0);
    EXPECT_EQ (h.processor.patternSeedOffset, fresh);
}
