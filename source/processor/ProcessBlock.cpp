// The audio thread's block: tempo, MIDI learn, silence requests, internal playback, capture, the
// keyboard state and the output. It takes no lock of ours, waits on nothing and allocates nothing
// (beyond what the host's MIDI buffer may need to grow).
#include "processor/BlockTiming.h"
#include "processor/PluginProcessor.h"
#include "processor/PreviewPlayback.h"
#include "processor/SynthPlayMode.h"

#include <cmath>

namespace
{
constexpr int kNumMidiChannels = 16;

bool holdsAudibleNoteOn (const juce::MidiBuffer& midi) noexcept
{
    for (const auto metadata : midi)
    {
        const auto* data = metadata.data;
        if (metadata.numBytes >= 3 && (data[0] & 0xf0) == 0x90 && data[2] != 0)
            return true;
    }
    return false;
}

bool isPedal (int controller) noexcept { return controller == 64 || controller == 66 || controller == 67; }

// What the synthesiser and the keyboard state get: channel messages only, pedals left out. Both
// read each event through a juce::MidiMessage, which keeps anything longer than 8 bytes (SysEx) on
// the heap; and juce::Synthesiser holds released voices while a sustain or sostenuto pedal is down,
// which would occupy all twelve voices for good and drop every later note, the preview's included.
void copyVoiceMessages (const juce::MidiBuffer& from, juce::MidiBuffer& to) noexcept
{
    to.clear();
    for (const auto metadata : from)
    {
        const auto* data = metadata.data;
        if (metadata.numBytes < 1 || metadata.numBytes > 3 || data[0] < 0x80 || data[0] >= 0xf0)
            continue;
        if ((data[0] & 0xf0) == 0xb0 && metadata.numBytes == 3 && isPedal (data[1]))
            continue;
        to.addEvent (data, metadata.numBytes, metadata.samplePosition);
    }
}
} // namespace

void QuillfenPluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    // PLAY requests the rewind before starting the run, STOP after ending it. The run is read first,
    // so a block that sees a new PLAY also takes its rewind; and a block that takes a rewind reads
    // the run again, so it never plays on from the rewound clock for a run a STOP has ended.
    auto run = previewPlaying.token();
    if (previewRewindRequested.exchange (false))
    {
        previewPositionSamples.store (0, std::memory_order_relaxed);
        previewProgress.store (0.0f);
        run = previewPlaying.token();
    }

    const auto bypass = audioBypassValue != nullptr && audioBypassValue->load() >= 0.5f;
    updateSynthPlayMode();

    carriedPlayHead.beginBlock (getPlayHead(), currentSampleRate, numSamples);
    hostBpm = tollvane::tempoFromPlayHead (&carriedPlayHead);
    const auto samplesPerStep = tollvane::samplesPerStepFor (hostBpm, currentSampleRate);

    feedMidiLearn (midiMessages);

    if (previewNotesOffRequested.exchange (false))
        silencePreviewSynth (true);
    if (transposeNotesOffRequested.exchange (false))
        silencePreviewSynth (true);
    // The keyboard keeps its keys: the user may still be holding them when bypass is left.
    if (bypass && ! wasBypassed)
        silencePreviewSynth (false);

    listenToPlayedNotes (midiMessages, numSamples, samplesPerStep); // before the preview adds its own

    // While the host's song plays and is followed, it drives the preview; an audition ends.
    const auto host = readFollowedTransport();
    const auto hostDrives = host.hasPosition && host.playing;
    if (hostDrives && PreviewRunFlag::plays (run))
        previewPlaying.endPassStartedAt (run);
    previewMidi.clear();
    if (tollvane::sendsMidi (edition))
        watchPlayedLists();
    if (! hostDrives && PreviewRunFlag::plays (run))
        playPreviewBlock (previewMidi, numSamples, samplesPerStep, run);
    midiMessages.addEvents (previewMidi, 0, numSamples, 0);

    if (holdsAudibleNoteOn (midiMessages))
        midiInputActivity.store (8);

    // MIDI learn above saw everything, pedals and SysEx included. The on-screen keyboard's notes,
    // taken out while listening, join the host's: the capture records them as it does the host's.
    copyVoiceMessages (midiMessages, voiceMidi);
    keyboardState.processNextMidiBuffer (voiceMidi, 0, numSamples, true);
    voiceMidi.addEvents (keyboardMidi, 0, -1, 0);

    handleCaptureResetRequest();
    if (captureEnabled.load() && ! previewPlaying.load())
        recordCaptureBlock (voiceMidi, numSamples, samplesPerStep);
    flushCaptureIfStopped (samplesPerStep);
    // After the capture, which records what is played in, not the preview's own notes: the song's
    // notes go to the synthesiser, the keyboard display and the block's MIDI as PLAY's do.
    followMidi.clear();
    followHostBlock (followMidi, numSamples, host);
    if (! followMidi.isEmpty())
    {
        keyboardState.processNextMidiBuffer (followMidi, 0, numSamples, false);
        voiceMidi.addEvents (followMidi, 0, numSamples, 0);
        midiMessages.addEvents (followMidi, 0, numSamples, 0);
    }

    if (tollvane::sendsMidi (edition))
    {
        // The notes go out as MIDI instead of through the synthesiser: silence, or the track's audio.
        previewMidi.addEvents (followMidi, 0, numSamples, 0);
        writeMidiOutput (midiMessages);
        if (! bypass)
            buffer.clear();
    }
    else if (bypass)
        midiMessages.clear(); // the track's audio stays in the buffer untouched
    else
        renderSynthOutput (buffer, voiceMidi);

    wasBypassed = bypass;
}

void QuillfenPluginAudioProcessor::updateSynthPlayMode() noexcept
{
    if (playModeValue != nullptr)
        gCurrentPlayModeForSynth.store (std::clamp (juce::roundToInt (playModeValue->load()), 0, 3));
}

void QuillfenPluginAudioProcessor::feedMidiLearn (const juce::MidiBuffer& midi) noexcept
{
    for (const auto metadata : midi)
    {
        if (metadata.numBytes < 3 || (metadata.data[0] & 0xf0) != 0xb0)
            continue;

        const auto controller = (int) metadata.data[1];
        const auto rawValue = (int) metadata.data[2];
        lastCcNumber.store (controller);
        lastCcValue.store (rawValue);
        const auto value = std::min (rawValue, 127);
        ccEventCounter.fetch_add (1);

        for (size_t slot = 0; slot < (size_t) numLearnSlots; ++slot)
        {
            if (learnedCcNumbers[slot].load() != controller)
                continue;
            learnedCcValues[slot].store ((float) value / 127.0f);
            learnedCcPending[slot].store (true);
        }
    }
}

void QuillfenPluginAudioProcessor::silencePreviewSynth (bool resetKeyboard) noexcept
{
    for (int channel = 1; channel <= kNumMidiChannels; ++channel)
        previewSynth.allNotesOff (channel, true);
    outputNoteActive.fill (false);
    sentNotesNeedRelease = true;
    if (resetKeyboard)
        keyboardState.reset();
}

void QuillfenPluginAudioProcessor::playPreviewBlock (juce::MidiBuffer& midi, int numSamples, juce::int64 samplesPerStep, PreviewRunFlag::Token run) noexcept
{
    const auto playsCapture = activeNoteSource.load() == 1;
    auto& snapshot = playsCapture ? capturedProcessedSnapshot : previewProcessedSnapshot;
    const auto stepsTotal = playsCapture ? capturedLengthSteps.load() : previewLengthSteps.load();

    tollvane::PlaybackWindow window;
    window.blockStart = previewPositionSamples.load (std::memory_order_relaxed);
    window.numSamples = numSamples;
    window.samplesPerStep = samplesPerStep;
    window.loopLength = tollvane::loopLengthSamples (samplesPerStep, stepsTotal);
    window.earlyCut = tollvane::earlyCutSamples (currentSampleRate);
    window.transpose = transposeSemitones.load();
    window.looping = previewLooping.load();

    {
        tollvane::NoteSnapshot::RealtimeRead read (snapshot);
        tollvane::schedulePlaybackEvents (read.notes(), window, outputNoteActive, midi);
    }

    const auto advance = tollvane::advancePlayback (window.blockStart, numSamples, window.loopLength, window.looping);
    previewPositionSamples.store (advance.position, std::memory_order_relaxed);
    previewProgress.store (advance.progress);

    // The next block silences the synthesiser through the ordinary stop request. A PLAY or STOP
    // made while this block ran has already decided what comes next.
    if (advance.finished && previewPlaying.endPassStartedAt (run))
        previewNotesOffRequested.store (true);
}

void QuillfenPluginAudioProcessor::renderSynthOutput (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    buffer.clear();
    previewSynth.renderNextBlock (buffer, midi, 0, numSamples);

    // Gentle saturation keeps twelve voices at full velocity inside ±1.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        for (int i = 0; i < numSamples; ++i)
            samples[i] = std::tanh ((samples[i] * 0.5f) * 0.85f);
    }
}
