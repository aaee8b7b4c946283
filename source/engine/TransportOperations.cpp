// The message thread's side of the preview transport. The audio thread plays once `previewPlaying`
// is set, and at the start of its next block takes the rewind and silence requests made here.
// Position and progress are also cleared here at once for the display; a block already running may
// still store its advance, and the rewind request clears it again before the next block plays.
#include "processor/PluginProcessor.h"

void QuillfenPluginAudioProcessor::playPreviewPattern()
{
    // A capture in progress is heard as far as it has been recorded.
    syncCapturedMidiFromRealtime (false);

    // The rewind is requested before playing is set: a block that sees the new run sees the rewind too.
    previewPositionSamples.store (0, std::memory_order_relaxed);
    previewProgress.store (0.0f);
    previewRewindRequested.store (true);
    previewPlaying.store (true);
    statusText = "Playing full piano roll";
}

void QuillfenPluginAudioProcessor::stopPreviewPattern()
{
    stopPreviewAndSilence();
    statusText = "Playback stopped";
}

void QuillfenPluginAudioProcessor::stopPreviewAndSilence() noexcept
{
    // The run ends before the rewind is requested: a block that takes the rewind sees the end.
    previewPlaying.store (false);
    previewNotesOffRequested.store (true);
    previewPositionSamples.store (0, std::memory_order_relaxed);
    previewProgress.store (0.0f);
    previewRewindRequested.store (true);
}
