// The preview driven by the host's transport, on the audio thread: it plays while the host's song
// plays, at the song's position, and ends its notes when the song stops or is no longer followed.
#include "processor/BlockTiming.h"
#include "processor/PluginProcessor.h"

tollvane::HostTransportReading QuillfenPluginAudioProcessor::readFollowedTransport() const noexcept
{
    if (! followHostTransport.load())
        return {};
    return tollvane::readHostTransport (&carriedPlayHead, currentSampleRate);
}

void QuillfenPluginAudioProcessor::followHostBlock (juce::MidiBuffer& midi, int numSamples, const tollvane::HostTransportReading& host) noexcept
{
    const auto drives = host.hasPosition && host.playing;
    if (! drives)
    {
        if (hostFollow.following)
            tollvane::endActiveNotes (outputNoteActive, 0, midi);
        hostFollow.following = false;
        followingHost.store (false);
        return;
    }

    const auto playsCapture = activeNoteSource.load() == 1;
    auto& snapshot = playsCapture ? capturedProcessedSnapshot : previewProcessedSnapshot;
    const auto steps = playsCapture ? capturedLengthSteps.load() : previewLengthSteps.load();

    float progress = 0.0f;
    {
        tollvane::NoteSnapshot::RealtimeRead read (snapshot);
        progress = tollvane::scheduleHostBlock (read.notes(), steps, host.position, numSamples, tollvane::earlyCutSamples (currentSampleRate), transposeSemitones.load(), hostFollow, outputNoteActive, midi);
    }
    previewProgress.store (progress);
    followingHost.store (true);
}
