// The message thread's side of MIDI capture: starting and ending sessions, and copying the audio
// thread's ring into the captured note lists and their snapshots.
#include "engine/NoteOrder.h"
#include "processor/PluginProcessor.h"

void QuillfenPluginAudioProcessor::setMidiCaptureEnabled (bool enabled)
{
    const auto running = captureEnabled.load();

    if (enabled && ! running)
    {
        captureResetRequested.store (true);
        captureElapsedSteps.store (0);
        capturedLengthSteps.store (16);
        capturedNotes.clear();
        capturedRecordedNotes.clear();
        capturedSourceSnapshot.publish (std::make_shared<const tollvane::NoteList>());
        rebuildCapturedProcessedSnapshot();
    }
    else if (! enabled && running)
    {
        syncCapturedMidiFromRealtime (true);
    }

    // Stored last and unconditionally, so enabling a running session does not restart it.
    captureEnabled.store (enabled);
}

void QuillfenPluginAudioProcessor::syncCapturedMidiFromRealtime (bool commit)
{
    if (! captureChanged.exchange (false) && ! commit)
        return;

    tollvane::NoteList copied;

    // Until the audio thread has taken the reset request, the ring still holds the previous
    // session; the audio thread clears it inside a write burst after taking the request, so a copy
    // started after the request is seen taken cannot return the old notes as valid.
    // Once a session has ended, the keys still down belong to it although the audio thread has
    // not closed them yet; a commit always takes them, ended where the capture stopped.
    if (! captureResetRequested.load())
    {
        // A commit, or any copy once the session has ended, waits for a whole copy that includes
        // the keys still down; a refresh while recording keeps the last whole copy and tries again
        // at the next poll. Neither ever takes a torn or empty copy for the take.
        const auto takesHeldNotes = commit || ! captureEnabled.load();
        const auto whole = takesHeldNotes ? copyCaptureWithOpenNotes (copied) : captureRing.copyTo (copied);
        if (! whole)
        {
            captureChanged.store (true);
            copied = capturedNotes;
        }
    }

    tollvane::sortByTime (copied);
    capturedNotes = std::move (copied);

    if (commit)
        capturedRecordedNotes = capturedNotes;

    capturedSourceSnapshot.publish (std::make_shared<const tollvane::NoteList> (capturedNotes));
    rebuildCapturedProcessedSnapshot();
}
