// The block callback on its own thread while the message thread changes everything it reads.
// Run under ThreadSanitizer (make unit-tsan) this proves the hand-over is free of data races.
#include "unit/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using tollvane::NoteList;

namespace
{
// Builds `notes` entries whose four values cycle with the index, so each length gives a
// differently shaped pattern; index 17 yields { 1, 3, firstPitch + 17, 0.84f }, and the third
// value stays within firstPitch..firstPitch + 23.
NoteList patternOfLength (int notes, int firstPitch)
{
    NoteList list;
    for (int i = 0; i < notes; ++i)
        list.push_back ({ i % 16, 1 + i % 3, firstPitch + i % 24, 0.5f + 0.02f * (float) (i % 20) });
    return list;
}

// The host's audio thread: blocks with a few input notes and controllers each.
class AudioThread
{
public:
    // The worker starts `run` as soon as it is built; `worker` is declared after `processor` and
    // `stop`, so both are initialised before the new thread reads them.
    explicit AudioThread (QuillfenPluginAudioProcessor& p)
        : processor (p), worker ([this]
                                 { run(); }) {}

    ~AudioThread() { stopAndJoin(); }

    // A second call, as from the destructor after the test's own call, finds the thread no longer
    // joinable and only stores the flag again.
    void stopAndJoin()
    {
        stop.store (true);
        if (worker.joinable())
            worker.join();
    }

    std::atomic<long> blocks { 0 };
    std::atomic<bool> outputStayedFinite { true };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);

        for (int block = 0; ! stop.load(); ++block)
        {
            midi.clear();
            // Each block sends a note-on cycling through pitches 50..61, a note-off six steps
            // further round that cycle at sample 128 and a controller numbered 20..22; block 3
            // sends on 53, off 59 and CC 20 with value 3.
            midi.addEvent (juce::MidiMessage::noteOn (1, 50 + block % 12, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, 50 + (block + 6) % 12), 128);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 20 + block % 3, block % 128), 64);
            buffer.clear();
            processor.processBlock (buffer, midi);

            // The flag is only ever cleared, so one non-finite sample in any block fails the check
            // at the end.
            for (int channel = 0; channel < 2; ++channel)
                for (int s = 0; s < buffer.getNumSamples(); ++s)
                    if (! std::isfinite (buffer.getSample (channel, s)))
                        outputStayedFinite.store (false);
            blocks.fetch_add (1);
        }
    }

    QuillfenPluginAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::thread worker;
};
} // namespace

TEST (ProcessBlockThreading, MessageThreadChangesRaceNothingOnTheAudioThread)
{
    QuillfenPluginAudioProcessor processor;
    // Prepared and given a 24-note, 16-step pattern before the audio thread exists, so its first
    // blocks already have something to play.
    processor.prepareToPlay (48000.0, 256);
    tollvane::test::publishPattern (processor, patternOfLength (24, 48), 16);

    AudioThread audio (processor);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto elapsed = [&start]
    { return Clock::now() - start; };

    // Bounded: about a second and a half, or longer only until the audio thread has run a while.
    for (int i = 0; (elapsed() < std::chrono::milliseconds (1500) || audio.blocks.load() < 200) && elapsed() < std::chrono::seconds (30); ++i)
    {
        // Even iterations republish a pattern of 1..40 notes over 16, 32, 48 or 64 steps; odd ones
        // change two parameters and regenerate the preview.
        if (i % 2 == 0)
        {
            tollvane::test::publishPattern (processor, patternOfLength (1 + i % 40, 36 + i % 30), 16 * (1 + i % 4));
        }
        else
        {
            tollvane::test::setParameter (processor, "fillLength", (float) (i % 3));
            tollvane::test::setParameter (processor, "density", (float) (i % 101));
            processor.regeneratePreviewPattern();
        }

        // Case k runs only when i mod 12 is k, so i's parity is fixed per case: even cases always
        // follow a republish, odd cases a parameter change.
        switch (i % 12)
        {
            case 0:
                tollvane::test::startPlayback (processor, i % 24 == 0);
                break;
            case 1:
                processor.setReverseMidiEnabled (! processor.reverseMidiEnabled.load());
                break;
            case 2:
                processor.setLegatoEnabled (! processor.legatoEnabled.load());
                break;
            case 3:
                processor.transposeSemitones.store (i % 7 - 3);
                processor.transposeNotesOffRequested.store (true);
                break;
            case 4:
                processor.setMidiCaptureEnabled (true);
                break;
            case 5:
                // Here i is 5 + 12k, odd and never a multiple of 9, so the source is always set to
                // 1 and the captured list cycles through 5, 8 and 2 notes.
                processor.capturedSourceSnapshot.publish (std::make_shared<const NoteList> (patternOfLength (i % 9, 60)));
                processor.rebuildCapturedProcessedSnapshot();
                processor.activeNoteSource.store (i % 2);
                break;
            case 6:
                processor.stopPreviewPattern();
                break;
            case 7:
                processor.setMidiCaptureEnabled (false);
                break;
            case 8:
                // With i = 8 + 12k the stored number is always 22, a controller the audio thread
                // sends every third block, while i % 5 visits slots 3, 0, 2, 4, 1.
                processor.learnedCcNumbers[(size_t) (i % 5)].store (20 + i % 3);
                processor.learnedCcPending[(size_t) (i % 5)].exchange (false);
                break;
            case 9:
                // With i = 9 + 12k, bypass alternates 0 and 1 on successive visits while playMode
                // is always 1.
                tollvane::test::setParameter (processor, "audioBypass", (float) ((i / 12) % 2));
                tollvane::test::setParameter (processor, "playMode", (float) (i % 4));
                break;
            case 10:
                processor.keyboardState.noteOn (1, 72 + i % 5, 0.8f);
                processor.previewLooping.store (! processor.previewLooping.load());
                break;
            default:
                processor.keyboardState.allNotesOff (1);
                processor.syncCapturedMidiFromRealtime (false);
                break;
        }

        // What the editor polls.
        const auto progress = processor.previewProgress.load();
        ASSERT_GE (progress, 0.0f);
        ASSERT_LE (progress, 1.0f);
        ASSERT_LE (processor.captureRing.size(), tollvane::CaptureRing::capacity);
        // Loaded only so that these reads overlap the audio thread's writes, where ThreadSanitizer
        // can see them.
        juce::ignoreUnused (processor.ccEventCounter.load(), processor.captureElapsedSteps.load(), processor.midiInputActivity.load());
        // DETECT KEY reads the window the blocks are writing (or the capture, when it is the source).
        if (i % 3 == 0)
            ASSERT_LE (processor.estimatePlayedKey().pitchClasses, 12);

        if (i % 4 == 0)
            std::this_thread::yield();
    }

    audio.stopAndJoin();
    EXPECT_TRUE (audio.outputStayedFinite.load());
    // The loop runs until at least 200 blocks have been processed, unless the 30-second cap ends
    // it first.
    EXPECT_GE (audio.blocks.load(), 200);
}
