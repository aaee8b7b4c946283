// The editor's commands on the real processor: buttons clicked through the message loop, the
// space bar, the knob and combo callbacks, with the editor's timer running.
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

using tollvane::test::EditorHarness;
using Access = EditorTestAccess;

namespace
{
// Reads a parameter in its own units rather than the 0..1 range, so the checks below can compare
// against plain values such as 3 or 80.
float rawValue (QuillfenPluginAudioProcessor& p, const char* id) { return p.apvts.getRawParameterValue (id)->load(); }

void automate (QuillfenPluginAudioProcessor& p, const char* id, float raw)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (raw));
}

// The preview snapshot counter; the tests count regenerations by how far it moves.
int snapshotVersion (QuillfenPluginAudioProcessor& p) { return p.previewSnapshotVersion.load(); }
} // namespace

// While CAPTURE is armed, none of the three ways of starting the preview may set previewPlaying,
// though each still counts as handled.
TEST (EditorCommands, PlayAndSpaceAreRefusedWhileCaptureIsArmed)
{
    EditorHarness h;
    h.click ("captureButton");
    ASSERT_TRUE (h.processor.captureEnabled.load());

    struct Attempt
    {
        const char* name;
        // Both PLAY entries return true unconditionally, so only the space entry really tests what
        // keyPressed reports.
        std::function<bool (EditorHarness&)> press; // returns whether the key counted as handled
    };
    // The first entry calls buttonClicked directly, which reaches the command even when the button
    // itself is disabled; the second goes through a real click.
    const Attempt attempts[] {
        { "PLAY command", [] (EditorHarness& e)
          { e.editor->buttonClicked (&e.button ("playButton")); return true; } },
        { "PLAY click", [] (EditorHarness& e)
          { e.click ("playButton"); return true; } },
        { "space", [] (EditorHarness& e)
          { return e.editor->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)); } },
    };
    for (const auto& attempt : attempts)
    {
        EXPECT_TRUE (attempt.press (h)) << attempt.name;
        EXPECT_FALSE (h.processor.previewPlaying.load()) << attempt.name;
        // A tick between attempts lets the editor's timer run before the next attempt, as it would
        // in a live window.
        EditorHarness::letTimerTick();
    }

    auto& play = h.button ("playButton");
    // The timer has disabled PLAY by now and explains why in its tooltip.
    EXPECT_FALSE (play.isEnabled());
    EXPECT_EQ (play.getTooltip(), "PLAY disabled while CAPTURE is armed");

    // Other keys, and space with a modifier, are not the editor's.
    EXPECT_FALSE (h.editor->keyPressed (juce::KeyPress ('a')));
    // Shift plus space must fall through to the host, just like an unrelated key.
    EXPECT_FALSE (h.editor->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0)));

    // Disarming and letting one tick run re-enables PLAY; after that, space toggles the preview on
    // and then off.
    h.click ("captureButton");
    EditorHarness::letTimerTick();
    EXPECT_TRUE (play.isEnabled());
    EXPECT_TRUE (h.editor->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_TRUE (h.processor.previewPlaying.load());
    EXPECT_TRUE (h.editor->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (h.processor.previewPlaying.load());
}

// Three knob releases and one combo change arrive in a burst; the editor defers the refresh and
// runs it once on the next tick.
TEST (EditorCommands, ABurstOfKnobReleasesAndAComboChangeRegeneratesOnce)
{
    EditorHarness h;
    EditorHarness::letTimerTick();
    // The preview is started first so the test can see that a pattern change stops it.
    h.processor.playPreviewPattern();
    const auto before = snapshotVersion (h.processor);

    // Calling onDragEnd directly stands in for releasing each knob, with no drag before it.
    Access::densitySlider (*h.editor).onDragEnd();
    Access::velocitySlider (*h.editor).onDragEnd();
    Access::variationSlider (*h.editor).onDragEnd();
    // sendNotificationSync fires the combo's callback before setSelectedId returns, so the request
    // is made inside the burst.
    h.combo ("keyBox").setSelectedId (4, juce::sendNotificationSync);

    EXPECT_FALSE (h.processor.previewPlaying.load()) << "a change of the pattern stops the preview";
    EXPECT_EQ (snapshotVersion (h.processor), before) << "the refresh is deferred";
    EditorHarness::letTimerTick();
    // Four requests yield exactly one new version: before + 1.
    EXPECT_EQ (snapshotVersion (h.processor), before + 1);
    EXPECT_EQ (Access::pianoRollNotes (*h.editor), h.processor.getPreviewNotesSnapshot());

    // A refresh requested after the deferred one ran is a new one.
    h.combo ("styleBox").setSelectedId (2, juce::sendNotificationSync);
    // A request made after the deferred refresh has run starts a fresh one, so the version reaches
    // before + 2.
    EditorHarness::letTimerTick();
    EXPECT_EQ (snapshotVersion (h.processor), before + 2);
}

// Clicking bar length index 3 and play type index 1 writes the parameters and moves each radio
// group in a single gesture.
TEST (EditorCommands, ABarLengthOrPlayTypeClickIsOneGestureAndRegenerates)
{
    EditorHarness h;
    EditorHarness::letTimerTick();
    const auto before = snapshotVersion (h.processor);

    h.click (Access::barLengthButton (*h.editor, 3));
    h.click (Access::playTypeButton (*h.editor, 1));
    EditorHarness::letTimerTick();

    // Choice parameters are stored as floats, so they are rounded before being compared with an
    // index.
    EXPECT_EQ (juce::roundToInt (rawValue (h.processor, "fillLength")), 3);
    EXPECT_EQ (juce::roundToInt (rawValue (h.processor, "playMode")), 1);
    // Exactly one button per group is lit: six bar lengths and four play types.
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ (Access::barLengthButton (*h.editor, k).getToggleState(), k == 3) << k;
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ (Access::playTypeButton (*h.editor, k).getToggleState(), k == 1) << k;
    // Index 3 is labelled "8" on a fresh editor, and the preview becomes 128 steps long, which is
    // 8 × 16.
    EXPECT_EQ (h.processor.previewLengthSteps.load(), 128);
    EXPECT_GT (snapshotVersion (h.processor), before);
    EXPECT_EQ (Access::pianoRollLengthSteps (*h.editor), 128);
}

// GENERATE during playback keeps playing, rewinds to sample 0 and regenerates from a new seed.
TEST (EditorCommands, GenerateWhilePlayingRestartsWithANewSeed)
{
    EditorHarness h;
    EditorHarness::letTimerTick();
    h.click ("playButton");
    h.processBlocks (10);
    ASSERT_TRUE (h.processor.previewPlaying.load());
    // The seed offset before the click, so the step that one GENERATE adds can be measured.
    const auto seed = h.processor.patternSeedOffset;
    const auto oldNotes = h.processor.getPreviewNotesSnapshot();

    h.click ("generateButton");

    EXPECT_TRUE (h.processor.previewPlaying.load());
    EXPECT_EQ (h.processor.previewPositionSamples.load(), 0) << "restarted from the loop start";
    // One GENERATE moves the seed offset on by 3.
    EXPECT_EQ (h.processor.patternSeedOffset, seed + 3);
    // The snapshots are compared by content here; the check below compares pointers, so the roll
    // holds the very snapshot the processor published.
    EXPECT_NE (*h.processor.getPreviewNotesSnapshot(), *oldNotes);
    EXPECT_EQ (Access::pianoRollNotes (*h.editor), h.processor.getPreviewNotesSnapshot());
}

// GENERATE sent while armed must end the capture without changing the status text and switch back
// to the pattern.
TEST (EditorCommands, GenerateWhileArmedEndsTheCaptureWithoutAMessage)
{
    EditorHarness h;
    h.click ("captureButton");
    // A note-on with no note-off: it is still held when the session ends.
    h.processBlock ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    h.processBlocks (5);
    const auto status = h.processor.statusText;

    // The timer disables GENERATE while armed; the command itself must still end the session cleanly.
    h.editor->buttonClicked (&h.button ("generateButton"));

    EXPECT_FALSE (h.processor.captureEnabled.load());
    // Source 0 is the value the tests pair with the preview snapshot; 1 is the capture.
    EXPECT_EQ (h.processor.activeNoteSource.load(), 0);
    EXPECT_EQ (h.processor.statusText, status);
    EXPECT_FALSE (h.button ("captureButton").getToggleState());
    EXPECT_FALSE (h.button ("transformButton").getToggleState());
    // The held note still counts as one recorded note.
    EXPECT_EQ (h.processor.capturedRecordedNotes.size(), 1u) << "the held note is kept for a later CAPTURED";
    EXPECT_EQ (Access::pianoRollNotes (*h.editor), h.processor.getPreviewNotesSnapshot());
}

// Each case sets a starting transposition and clicks once. From 60 up and from -24 down the value
// stays put and no notes-off is requested; any real move changes the value by 12 and requests
// notes-off.
TEST (EditorCommands, TranspositionStopsAtItsEndsAndMovesTheKeyboard)
{
    struct Case
    {
        const char* buttonName;
        int from, to;
        bool notesOff;
    };
    const Case cases[] {
        { "transposeUpButton", 60, 60, false },
        { "transposeDownButton", -24, -24, false },
        { "transposeUpButton", 0, 12, true },
        { "transposeDownButton", 0, -12, true },
        { "transposeDownButton", -12, -24, true },
    };

    EditorHarness h;
    EditorHarness::letTimerTick();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.from);
        h.processor.transposeSemitones.store (c.from);
        // The flag is cleared before each case, so every case sees only its own request.
        h.processor.transposeNotesOffRequested.store (false);
        h.click (c.buttonName);
        EXPECT_EQ (h.processor.transposeSemitones.load(), c.to);
        EXPECT_EQ (h.processor.transposeNotesOffRequested.load(), c.notesOff);
        // The keyboard shows the piano roll's range, wherever the transposed notes moved it.
        const auto lowestKey = Access::lowestVisibleNote (*h.editor);
        EXPECT_EQ (Access::keyboard (*h.editor).getRangeStart(), lowestKey);
        // The keyboard starts at the roll's lowest visible note and spans 72 keys, capped at MIDI
        // 127; a lowest key of 60 gives an end of min(132, 127) = 127.
        EXPECT_EQ (Access::keyboard (*h.editor).getRangeEnd(), std::min (lowestKey + 72, 127));
    }
}

TEST (EditorCommands, CaptureOctaveStopsAtTwoOctavesAndTransformsOnlyInTransformMode)
{
    EditorHarness h;
    // Both are set before the capture; with these settings the checks below expect note 60 to move
    // by exactly the octave shift and nothing else.
    automate (h.processor, "variation", 0.0f);
    automate (h.processor, "velocity", 100.0f);

    // Outside transform mode the shift is only stored (the buttons are disabled; the command runs).
    for (int i = 0; i < 5; ++i)
        h.editor->buttonClicked (&h.button ("octaveUpButton"));
    EXPECT_EQ (Access::captureOctaveShift (*h.editor), 24);
    EXPECT_EQ (h.processor.captureTransposeSemitones.load(), 24);
    // With no take yet there is nothing to transform, so the shift is only remembered.
    EXPECT_TRUE (h.processor.capturedNotes.empty());

    h.click ("captureButton");
    h.processBlock ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127) });
    h.processBlock ({ juce::MidiMessage::noteOff (1, 60) });
    h.click ("captureButton");
    EditorHarness::letTimerTick();
    // After the session and one tick, the capture is the source and the octave buttons are
    // enabled.
    ASSERT_EQ (h.processor.activeNoteSource.load(), 1);
    ASSERT_TRUE (h.button ("octaveDownButton").isEnabled());

    // Starting from +24: four steps down give 12, 0, -12, -24; a fifth stays at -24; one step up
    // gives -12. The single note follows, for example 60 - 24 = 36.
    const std::pair<int, int> steps[] { { -12, 12 }, { -12, 0 }, { -12, -12 }, { -12, -24 }, { -12, -24 }, { 12, -12 } };
    for (const auto& [step, shift] : steps)
    {
        h.click (step < 0 ? "octaveDownButton" : "octaveUpButton");
        EXPECT_EQ (Access::captureOctaveShift (*h.editor), shift);
        ASSERT_EQ (h.processor.capturedNotes.size(), 1u);
        EXPECT_EQ (h.processor.capturedNotes[0].noteNumber, 60 + shift);
        EXPECT_EQ (Access::pianoRollNotes (*h.editor), h.processor.getCapturedNotesSnapshot());
    }
}

// Horizontal zoom runs from 0 to 4 and vertical zoom from -2 to 2; a click past either end leaves
// the index where it is.
TEST (EditorCommands, ZoomButtonsStopAtTheirEnds)
{
    struct Case
    {
        const char* buttonName;
        bool vertical;
        int from, to;
    };
    const Case cases[] {
        { "zoomInButton", false, 4, 4 },
        { "zoomInButton", false, 0, 1 },
        { "zoomOutButton", false, 0, 0 },
        { "zoomOutButton", false, 4, 3 },
        { "verticalZoomInButton", true, 2, 2 },
        { "verticalZoomInButton", true, 0, 1 },
        { "verticalZoomOutButton", true, -2, -2 },
        { "verticalZoomOutButton", true, 0, -1 },
    };

    EditorHarness h;
    for (const auto& c : cases)
    {
        // A reference to the editor's own index, so writing it sets each case's starting point.
        auto& index = c.vertical ? Access::verticalZoomIndex (*h.editor) : Access::horizontalZoomIndex (*h.editor);
        index = c.from;
        h.click (c.buttonName);
        EXPECT_EQ (index, c.to) << c.buttonName << " from " << c.from;
    }
}

TEST (EditorCommands, LockHoldsVariationAgainstAutomationWithinOneTick)
{
    EditorHarness h;
    automate (h.processor, "variation", 30.0f);
    auto* variation = h.processor.apvts.getParameter ("variation");
    // getValue is in 0..1, and so is the value LOCK stores.
    const auto locked = variation->getValue();

    h.click ("lockButton");
    EXPECT_TRUE (h.processor.variationLocked.load());
    EXPECT_EQ (h.button ("lockButton").getButtonText(), "UNLOCK");
    EXPECT_FLOAT_EQ (h.processor.lockedVariationValue, locked);

    automate (h.processor, "variation", 80.0f);
    // One direct timerCallback is enough to pull the automated value back to the locked one.
    h.editor->timerCallback();
    EXPECT_FLOAT_EQ (variation->getValue(), locked);

    // The knob's release under LOCK regenerates nothing; the timer pulls the knob back.
    const auto before = snapshotVersion (h.processor);
    Access::variationSlider (*h.editor).setValue (90.0);
    Access::variationSlider (*h.editor).onDragEnd();
    // Moving the knob under LOCK pushes a new value; pumpUntil waits until the timer has restored
    // the locked value.
    EXPECT_TRUE (EditorHarness::pumpUntil ([&]
                                           { return variation->getValue() == locked; }));
    EditorHarness::letTimerTick();
    EXPECT_EQ (snapshotVersion (h.processor), before);
    // The knob is back at 30, the value that was locked.
    EXPECT_NEAR (Access::variationSlider (*h.editor).getValue(), 30.0, 1e-3);

    h.click ("lockButton");
    EXPECT_FALSE (h.processor.variationLocked.load());
    EXPECT_EQ (h.button ("lockButton").getButtonText(), "LOCK");
    // After UNLOCK, automation sticks again.
    automate (h.processor, "variation", 80.0f);
    EditorHarness::letTimerTick();
    EXPECT_FLOAT_EQ (rawValue (h.processor, "variation"), 80.0f);
}

TEST (EditorCommands, CapturedStaysTheSourceWhateverWayItsClickFlipsTheButton)
{
    EditorHarness h;
    EditorHarness::letTimerTick(); // CAPTURED is enabled by the first tick

    // No capture yet: refused with a message, which the CAPTURE tooltip shows.
    h.click ("transformButton");
    EditorHarness::letTimerTick();
    // With no take, the refusal leaves the source at 0 and the toggle off, and puts the message in
    // both the status text and the CAPTURE tooltip.
    EXPECT_EQ (h.processor.activeNoteSource.load(), 0);
    EXPECT_FALSE (h.button ("transformButton").getToggleState());
    const juce::String refusal ("No captured MIDI yet. Arm CAPTURE, play notes from DAW, then press CAPTURED.");
    EXPECT_EQ (h.processor.statusText, refusal);
    EXPECT_EQ (h.button ("captureButton").getTooltip(), refusal);

    h.click ("captureButton");
    h.processBlock ({ juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100) });
    h.processBlock ({ juce::MidiMessage::noteOff (1, 64) });
    h.click ("captureButton");
    EditorHarness::letTimerTick();
    // A finished session with one note makes the capture the source and lights CAPTURED.
    ASSERT_TRUE (h.button ("transformButton").getToggleState());

    // This click turns the toggle off; the source stays the capture, and so does the button.
    h.click ("transformButton");
    EXPECT_EQ (h.processor.activeNoteSource.load(), 1);
    EXPECT_TRUE (h.button ("transformButton").getToggleState());
    // The roll still shows the captured snapshot pointer.
    EXPECT_EQ (Access::pianoRollNotes (*h.editor), h.processor.getCapturedNotesSnapshot());
}

TEST (EditorCommands, ReverseAndLegatoReloadTheShownNotes)
{
    EditorHarness h;
    EditorHarness::letTimerTick();
    // The roll's snapshot pointer before any switch is flipped.
    const auto before = Access::pianoRollNotes (*h.editor);

    h.click ("reverseButton");
    EXPECT_TRUE (h.processor.reverseMidiEnabled.load());
    // Reverse publishes a new snapshot, which the roll picks up immediately.
    EXPECT_NE (Access::pianoRollNotes (*h.editor), before);
    EXPECT_EQ (Access::pianoRollNotes (*h.editor), h.processor.getPreviewNotesSnapshot());

    h.click ("legatoButton");
    EXPECT_TRUE (h.processor.legatoEnabled.load());
    EXPECT_EQ (Access::pianoRollNotes (*h.editor), h.processor.getPreviewNotesSnapshot());

    // The timer shows the processor's switches, whoever set them.
    h.processor.setReverseMidiEnabled (false);
    EditorHarness::letTimerTick();
    EXPECT_FALSE (h.button ("reverseButton").getToggleState());
}

// DETECT KEY sets the button's flashGlow property to 1.0, and each timer callback lowers it by
// 0.1, reaching 0 after ten callbacks.
TEST (EditorCommands, DetectKeyGlowsAndFadesOverTenTicks)
{
    EditorHarness h;
    auto& detect = h.button ("detectKeyButton");
    h.editor->buttonClicked (&detect);
    EXPECT_DOUBLE_EQ ((double) detect.getProperties()["flashGlow"], 1.0);

    // The expected value after each callback is tick / 10: 0.9 first, then 0.8, down to 0.
    for (int tick = 9; tick >= 0; --tick)
    {
        h.editor->timerCallback();
        EXPECT_NEAR ((double) detect.getProperties()["flashGlow"], tick / 10.0, 1e-6);
    }
}

TEST (EditorCommands, LoopAndSettingsToggle)
{
    EditorHarness h;
    h.click ("loopButton");
    EXPECT_TRUE (h.processor.previewLooping.load());
    EXPECT_TRUE (h.button ("loopButton").getToggleState());

    // Opening settings shows the learn rows and hides PLAY; a second click restores PLAY.
    h.click ("settingsButton");
    EXPECT_TRUE (Access::settingsVisible (*h.editor));
    EXPECT_TRUE (Access::learnButton (*h.editor, 0).isVisible());
    EXPECT_FALSE (h.button ("playButton").isVisible());
    h.click ("settingsButton");
    EXPECT_FALSE (Access::settingsVisible (*h.editor));
    EXPECT_TRUE (h.button ("playButton").isVisible());
}
