// The commands that choose the note source: GENERATE, CAPTURE, CAPTURED, and the end of a capture
// session, whether the user stops it or it reaches 16 bars.
#include "editor/EditorRules.h"
#include "editor/PluginEditor.h"
#include "rendering/CaptureStatusText.h"

void QuillfenPluginAudioProcessorEditor::generateNewPattern() { showGeneratedLoop (patternHistory.generate (processor.patternSeedOffset)); }

void QuillfenPluginAudioProcessorEditor::showGeneratedLoop (int seedOffset)
{
    transformButton.setToggleState (false, juce::dontSendNotification);
    captureButton.setToggleState (false, juce::dontSendNotification);

    // A running capture ends here without a message: the user asked for the generated pattern.
    if (processor.captureEnabled.load())
        processor.syncCapturedMidiFromRealtime (true);
    processor.captureEnabled.store (false);
    processor.activeNoteSource.store (0);
    captureMessage.clear();

    const auto wasPlaying = processor.previewPlaying.load();
    if (wasPlaying)
        processor.stopPreviewPattern();

    processor.patternSeedOffset = seedOffset;
    processor.regeneratePreviewPattern();

    pianoRollNotes = processor.getPreviewNotesSnapshot();
    pianoRollLengthSteps = std::max (1, processor.previewLengthSteps.load());
    invalidatePianoRoll();

    if (wasPlaying)
        processor.playPreviewPattern();
}

void QuillfenPluginAudioProcessorEditor::toggleCapture()
{
    const auto on = captureButton.getToggleState();
    processor.setMidiCaptureEnabled (on);

    if (on)
    {
        transformButton.setToggleState (true, juce::dontSendNotification);
        processor.activeNoteSource.store (1);
        captureMessage.clear();
    }
    else
    {
        finishCaptureSession (false);
    }
    repaint (pianoRollBounds);
}

void QuillfenPluginAudioProcessorEditor::chooseCapturedSource()
{
    const auto captured = processor.getCapturedNotesSnapshot();

    if (captured != nullptr && ! captured->empty())
    {
        // Whichever way the click flipped the toggle, captured notes become (or stay) the source,
        // and the button says so: only GENERATE or an empty capture returns to the pattern.
        transformButton.setToggleState (true, juce::dontSendNotification);
        processor.activeNoteSource.store (1);
        pianoRollNotes = captured;
        pianoRollLengthSteps = std::max (1, processor.capturedLengthSteps.load());
        invalidatePianoRoll();
        return;
    }

    transformButton.setToggleState (false, juce::dontSendNotification);
    processor.activeNoteSource.store (0);
    showCaptureMessage ("No captured MIDI yet. Arm CAPTURE, play notes from DAW, then press CAPTURED.");
}

void QuillfenPluginAudioProcessorEditor::finishCaptureSession (bool reachedLimit)
{
    // The commit takes the notes whose keys are still down too, ended where the session stopped.
    processor.syncCapturedMidiFromRealtime (true);
    const auto kept = processor.captureKeptPreviousTake();
    const auto captured = processor.capturedProcessedSnapshot.load();
    const auto capturedAnything = ! kept && captured != nullptr && ! captured->empty();

    if (capturedAnything)
        processor.activeNoteSource.store (1);
    else if (! kept)
        processor.activeNoteSource.store (0);

    // A kept take comes back with the source it had before the session.
    transformButton.setToggleState (processor.activeNoteSource.load() == 1, juce::dontSendNotification);
    reloadShownNotes();
    showCaptureMessage (tollvane::pianoroll::sessionEndMessage (reachedLimit, capturedAnything, kept, tollvane::editor::capturedBars (pianoRollLengthSteps)));
    pianoRollCacheKey.lowestNote = -1;
}

void QuillfenPluginAudioProcessorEditor::showCaptureMessage (const juce::String& message)
{
    processor.statusText = message;
    captureMessage = message;
}
