// The message thread's side of the preview transport. The audio thread plays from
// `previewPositionSamples` once `previewPlaying` is set, and silences the synthesiser once when it
// finds `previewNotesOffRequested`.
#include "processor/PluginProcessor.h"

void QuillfenPluginAudioProcessor::playPreviewPattern()
{
    // A capture in progress is heard as far as it has been recorded.
    syncCapturedMidiFromRealtime (false);

    // Rewind before starting, so the first block played starts at the loop start.
    previewPositionSamples.store (0, std::memory_order_relaxed);
    previewPlaying.store (true, std::memory_order_release);
    previewProgress.store (0.0f);
    statusText = "Playing full piano roll";
}

void QuillfenPluginAudioProcessor::stopPreviewPattern()
{
    previewPlaying.store (false, std::memory_order_release);
    previewNotesOffRequested.store (true, std::memory_order_release);
    previewPositionSamples.store (0, std::memory_order_relaxed);
    previewProgress.store (0.0f);
    statusText = "Playback stopped";
}
