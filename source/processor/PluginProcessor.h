#pragma once

#include "engine/CaptureOpenNotes.h"
#include "engine/CaptureRing.h"
#include "engine/CaptureTake.h"
#include "engine/KeyDetection.h"
#include "engine/NoteSnapshot.h"
#include "engine/PreviewNote.h"
#include "processor/CarriedPlayHead.h"
#include "processor/HostTransport.h"
#include "processor/PatternParameterFollower.h"
#include "processor/PlayedNoteWindow.h"
#include "processor/PluginEdition.h"
#include "processor/PreviewRunFlag.h"
#include "processor/SentMidiNotes.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <optional>

namespace tollvane::workstate
{
struct Reading;
}

class QuillfenPluginAudioProcessor : public juce::AudioProcessor
{
public:
    using PreviewNote = tollvane::PreviewNote;
    using NoteListPtr = tollvane::NoteListPtr;

    explicit QuillfenPluginAudioProcessor (tollvane::PluginEdition edition = tollvane::PluginEdition::instrument);
    ~QuillfenPluginAudioProcessor() override;

    // Which plug-in this is: the instrument, or the edition that sends its notes out as MIDI.
    const tollvane::PluginEdition edition;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //============================================================================== engine, message thread
    void regeneratePreviewPattern();
    void rebuildPreviewProcessedSnapshot();
    void rebuildCapturedProcessedSnapshot();
    static std::vector<PreviewNote> applyMidiModifiers (const std::vector<PreviewNote>& notes, int lengthSteps, bool reverse, bool legato);
    void setReverseMidiEnabled (bool enabled);
    void setLegatoEnabled (bool enabled);

    void setMidiCaptureEnabled (bool enabled);
    void syncCapturedMidiFromRealtime (bool commit);
    void applyTransformToCapture();
    // True when the latest session ended without a note and the take from before it was kept.
    bool captureKeptPreviousTake() const noexcept { return keptPreviousTake; }

    // LOCK: holds "variation" at its current normalised value (the editor's timer pulls it back).
    void setVariationLocked (bool locked);

    NoteListPtr getPreviewNotesSnapshot() const;
    NoteListPtr getCapturedNotesSnapshot() const;

    bool writePreviewMidiToFile (const juce::File& file) const;
    bool writePreviewMidiToStream (juce::OutputStream& stream) const;
    void copyPreviewMidiToClipboard() const;
    void playPreviewPattern();
    void stopPreviewPattern();

    // DETECT KEY: the key of what was played lately (KeyListening.cpp).
    tollvane::KeyEstimate estimatePlayedKey() const;

    //============================================================================== shared state
    juce::AudioProcessorValueTreeState apvts;

    juce::String statusText { "Ready" };

    std::vector<PreviewNote> previewNotes;
    int previewNotesLengthSteps = 16;
    tollvane::NoteSnapshot previewSourceSnapshot;
    tollvane::NoteSnapshot previewProcessedSnapshot;
    std::atomic<int> previewLengthSteps { 16 };

    juce::Synthesiser previewSynth;
    juce::MidiKeyboardState keyboardState;

    PreviewRunFlag previewPlaying;
    std::atomic<float> previewProgress { 0.0f };
    std::atomic<bool> previewLooping { false };
    std::atomic<bool> previewNotesOffRequested { false };
    // PLAY, STOP and a state restore rewind the clock; the audio thread, the only writer of the
    // position while blocks run, takes the request at the start of its next block.
    std::atomic<bool> previewRewindRequested { false };
    std::atomic<int> previewSnapshotVersion { 0 };
    // Counts every new list the preview may play, the loop's or the capture's.
    std::atomic<int> playedListsVersion { 0 };
    double currentSampleRate = 44100.0;
    std::atomic<juce::int64> previewPositionSamples { 0 };
    int patternSeedOffset = 0;
    std::atomic<int> transposeSemitones { 0 };
    std::atomic<bool> transposeNotesOffRequested { false };
    std::array<bool, 128> outputNoteActive {};
    std::atomic<float>* audioBypassValue = nullptr;
    bool wasBypassed = false;
    std::atomic<int> midiInputActivity { 0 };
    std::atomic<int> activeNoteSource { 0 };

    std::atomic<bool> captureEnabled { false };
    std::vector<PreviewNote> capturedNotes;
    std::vector<PreviewNote> capturedRecordedNotes;
    tollvane::NoteSnapshot capturedSourceSnapshot;
    tollvane::NoteSnapshot capturedProcessedSnapshot;
    std::atomic<int> capturedLengthSteps { 16 };
    std::atomic<int> captureElapsedSteps { 0 };
    juce::int64 capturePositionSamples = 0;
    // Ring notes, their count and the sequence counter that guards them.
    tollvane::CaptureRing captureRing;
    // Keys still down, so that ending a session does not wait for the audio thread to close them.
    tollvane::CaptureOpenNotes captureOpenNotes;
    std::array<juce::int64, 128> captureNoteOnSample {};
    std::array<float, 128> captureNoteOnVelocity {};
    std::array<bool, 128> captureNoteHeld {};
    std::atomic<bool> captureChanged { true };
    std::atomic<bool> captureResetRequested { false };
    bool captureRecording = false;

    std::atomic<bool> variationLocked { false };
    float lockedVariationValue = -1.0f; // normalised "variation" held while locked; -1 when not
    std::atomic<int> captureTransposeSemitones { 0 };
    std::atomic<bool> reverseMidiEnabled { false };
    std::atomic<bool> legatoEnabled { false };

    static constexpr int numLearnSlots = 5; // density, variation, velocity, swing, humanize
    std::array<std::atomic<int>, numLearnSlots> learnedCcNumbers;
    std::array<std::atomic<float>, numLearnSlots> learnedCcValues;
    std::array<std::atomic<bool>, numLearnSlots> learnedCcPending;
    std::atomic<int> ccEventCounter { 0 };
    std::atomic<int> lastCcNumber { -1 };
    std::atomic<int> lastCcValue { 0 };
    double hostBpm = 120.0;

    // The settings page's "Follow host transport" (saved with the state), and whether the host's
    // song drives the preview right now: it plays and reports a position.
    std::atomic<bool> followHostTransport { tollvane::sendsMidi (edition) };
    std::atomic<bool> followingHost { false };

    // Rebuilds the loop when automation or a controller moved a parameter; after the tree it listens to.
    PatternParameterFollower parameterFollower { *this };

private:
    // Sets every parameter to the value the tree holds and tells the host (after a restore).
    void announceEveryParameter();
    // Stops the preview, rewinds it and silences what it started, from the message thread.
    void stopPreviewAndSilence() noexcept;

    // Block processing on the audio thread (ProcessBlock.cpp).
    void updateSynthPlayMode() noexcept;
    void feedMidiLearn (const juce::MidiBuffer& midi) noexcept;
    void silencePreviewSynth (bool resetKeyboard) noexcept;
    void playPreviewBlock (juce::MidiBuffer& midi, int numSamples, juce::int64 samplesPerStep, PreviewRunFlag::Token run) noexcept;
    void renderSynthOutput (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept;

    // Following the host's transport on the audio thread (HostFollowPlayback.cpp).
    tollvane::HostTransportReading readFollowedTransport() const noexcept;
    // The host's play head, carried on between the blocks in which it reports (LV2).
    tollvane::CarriedPlayHead carriedPlayHead;
    void followHostBlock (juce::MidiBuffer& midi, int numSamples, const tollvane::HostTransportReading& host) noexcept;
    tollvane::HostFollowState hostFollow;
    std::atomic<float>* playModeValue = nullptr; // raw "playMode", looked up once at construction
    // The block's channel messages for the synthesiser and the keyboard state, reserved ahead.
    juce::MidiBuffer voiceMidi;
    // The notes the host's song plays in this block, kept apart so that the capture never records them.
    juce::MidiBuffer followMidi;
    static constexpr int voiceMidiReservedBytes = 64 * 1024;
    // What the preview plays in this block, free-running or following the song, before it joins
    // the host's buffer (the instrument) or becomes the plug-in's MIDI output (the MIDI edition).
    juce::MidiBuffer previewMidi;

    // The MIDI edition's output (MidiOutput.cpp): the preview's notes, every one of them ended.
    void watchPlayedLists() noexcept;
    void writeMidiOutput (juce::MidiBuffer& midiMessages) noexcept;
    void releaseSentNotes (juce::MidiBuffer& midiMessages) noexcept;
    tollvane::SentMidiNotes sentNotes;
    // Set where the preview forgets what it started (a stop, a new list, a bypass): the notes
    // already sent are ended at the start of the next output.
    bool sentNotesNeedRelease = false;
    // From the message thread: releaseResources and a restored state end what was sent.
    std::atomic<bool> sentNotesReleaseRequested { false };
    int lastPlayedListsVersion = 0;
    int lastPlayedSource = 0;

    // Listening for DETECT KEY on the audio thread (KeyListening.cpp): the host's notes of the block
    // and the on-screen keyboard's, which it takes into `keyboardMidi`.
    void listenToPlayedNotes (const juce::MidiBuffer& hostMidi, int numSamples, juce::int64 samplesPerStep) noexcept;
    tollvane::PlayedNoteWindow playedNotes;
    juce::MidiBuffer keyboardMidi;
    static constexpr int keyboardMidiReservedBytes = 4096;

    // Capture on the audio thread (CaptureRecording.cpp).
    void resetCaptureState() noexcept;
    void handleCaptureResetRequest() noexcept;
    void recordCaptureBlock (const juce::MidiBuffer& midi, int numSamples, juce::int64 samplesPerStep) noexcept;
    void flushCaptureIfStopped (juce::int64 samplesPerStep) noexcept;
    void closeCapturedNote (int pitch, juce::int64 endSample, juce::int64 samplesPerStep, bool raisesLength) noexcept;

    // Message thread (CaptureCommit.cpp): the ring plus the notes still held, ended where the capture stands.
    bool copyCaptureWithOpenNotes (tollvane::NoteList& out); // false when no whole copy could be made

    // Message thread (CaptureOperations.cpp, TransformOperations.cpp, PluginProcessor.cpp).
    tollvane::CaptureTake currentCaptureTake() const;
    void installCaptureTake (const tollvane::CaptureTake& take);
    void saveWorkInto (juce::XmlElement& root) const;
    void restoreWork (const tollvane::workstate::Reading& work);
    // The inputs of the variation that made `capturedNotes`; none while they are the recording.
    std::optional<tollvane::CaptureTransformInputs> capturedVariation;
    // The take before the running session, kept in case the session records nothing.
    std::optional<tollvane::CaptureTake> takeBeforeSession;
    bool keptPreviousTake = false;
    // Whether the capture lists follow the ring: from a session's start until a restored or kept
    // take replaces them (the ring then holds nothing of the take, and a sync would empty it).
    bool captureFollowsRing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillfenPluginAudioProcessor)
};
