// The message thread's side of MIDI capture: starting and ending sessions, and copying the audio
// thread's ring into the captured note lists and their snapshots.
#include "engine/NoteOrder.h"
#include "processor/PluginProcessor.h"

void QuillfenPluginAudioProcessor::setMidiCaptureEnabled (bool enabled)
{
    const auto running = captureEnabled.load();

    if (enabled && ! running)
    {
        // Kept aside until the session ends: a session that records nothing gives it back.
        takeBeforeSession = currentCaptureTake();
        keptPreviousTake = false;
        captureFollowsRing = true;
        capturedVariation.reset();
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
    if (! captureFollowsRing)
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

    if (commit && copied.empty() && takeBeforeSession.has_value() && ! takeBeforeSession->isEmpty())
    {
        // Nothing was played: the take from before the session comes back, as the active source
        // if it was one.
        const auto previous = std::move (*takeBeforeSession);
        takeBeforeSession.reset();
        installCaptureTake (previous);
        activeNoteSource.store (previous.source);
        keptPreviousTake = true;
        captureFollowsRing = false;
        return;
    }

    tollvane::sortByTime (copied);
    capturedNotes = std::move (copied);
    capturedVariation.reset();

    if (commit)
    {
        capturedRecordedNotes = capturedNotes;
        takeBeforeSession.reset();
    }

    capturedSourceSnapshot.publish (std::make_shared<const tollvane::NoteList> (capturedNotes));
    rebuildCapturedProcessedSnapshot();
}

tollvane::CaptureTake QuillfenPluginAudioProcessor::currentCaptureTake() const
{
    tollvane::CaptureTake take;
    take.recorded = capturedRecordedNotes;
    take.notes = capturedNotes;
    take.variedWith = capturedVariation;
    take.lengthSteps = capturedLengthSteps.load();
    take.source = activeNoteSource.load();
    return take;
}

void QuillfenPluginAudioProcessor::installCaptureTake (const tollvane::CaptureTake& take)
{
    capturedRecordedNotes = take.recorded;
    capturedNotes = take.notes;
    capturedVariation = take.variedWith;
    capturedLengthSteps.store (take.lengthSteps);
    capturedSourceSnapshot.publish (std::make_shared<const tollvane::NoteList> (capturedNotes));
    rebuildCapturedProcessedSnapshot();
}
