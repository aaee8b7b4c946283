// What DETECT KEY listens to: the notes played into the plug-in (from the host and from the
// on-screen keyboard, not the preview's own), kept by the audio thread in a fixed window, or the
// capture when that is the source and nothing was played since.
#include "processor/PluginProcessor.h"

#include <algorithm>

namespace
{
// The window reaches back 16 bars at the host tempo, or 32 seconds when that is shorter.
constexpr juce::int64 kListenSteps = 16 * tollvane::kStepsPerBar;
constexpr double kListenSeconds = 32.0;
} // namespace

void QuillfenPluginAudioProcessor::listenToPlayedNotes (const juce::MidiBuffer& hostMidi, int numSamples, juce::int64 samplesPerStep) noexcept
{
    // The keys clicked since the last block; the synthesiser gets them with the host's notes later.
    keyboardMidi.clear();
    keyboardState.processNextMidiBuffer (keyboardMidi, 0, numSamples, true);

    const auto captured = captureEnabled.load() && ! previewPlaying.load();
    const auto window = std::min (kListenSteps * samplesPerStep, (juce::int64) (kListenSeconds * currentSampleRate));

    playedNotes.listen (hostMidi, keyboardMidi, captured, numSamples, window);
}

tollvane::KeyEstimate QuillfenPluginAudioProcessor::estimatePlayedKey() const
{
    std::vector<tollvane::HeardNote> heard;

    // A capture played long ago has left the window, but while it is what the plug-in plays and
    // nothing else was played since, it is still the music the musician means.
    const auto fromCapture = ! captureEnabled.load() && activeNoteSource.load() == 1 && ! capturedRecordedNotes.empty()
                             && ! playedNotes.heardSinceCapture();
    if (fromCapture)
        for (const auto& note : capturedRecordedNotes)
            heard.push_back ({ note.noteNumber, (double) note.lengthSteps });
    else
        playedNotes.copyWindow (heard);

    return tollvane::estimateKey (heard);
}
