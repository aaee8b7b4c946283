// Capture driven the way a host drives it: MIDI into processBlock on the audio side, session start,
// stop and sync on the message side.
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

using tollvane::NoteList;
using tollvane::PreviewNote;

namespace
{
constexpr juce::int64 kStep = 5512; // samples per step at 44.1 kHz and the fallback 120 BPM
constexpr int kBlockSize = 1000; // deliberately not a divisor of a step

struct TimedMessage
{
    juce::int64 sample;
    juce::MidiMessage message;
};

TimedMessage on (juce::int64 sample, int pitch, int velocity = 100, int channel = 1)
{
    return { sample, juce::MidiMessage::noteOn (channel, pitch, (juce::uint8) velocity) };
}

TimedMessage off (juce::int64 sample, int pitch, int channel = 1)
{
    return { sample, juce::MidiMessage::noteOff (channel, pitch) };
}

PreviewNote note (int start, int length, int pitch = 60, int velocity = 100)
{
    return { start, length, pitch, (float) velocity / 127.0f };
}

// A processor fed by a host whose clock `fed` counts every sample passed through processBlock.
struct CaptureRig
{
    CaptureRig() { processor.prepareToPlay (44100.0, kBlockSize); }

    void feedUntil (juce::int64 endSample, const std::vector<TimedMessage>& messages = {})
    {
        while (fed < endSample)
        {
            const auto numSamples = (int) std::min<juce::int64> (kBlockSize, endSample - fed);
            juce::MidiBuffer midi;
            for (const auto& m : messages)
                if (m.sample >= fed && m.sample < fed + numSamples)
                    midi.addEvent (m.message, (int) (m.sample - fed));

            juce::AudioBuffer<float> audio (2, numSamples);
            audio.clear();
            processor.processBlock (audio, midi);
            fed += numSamples;
        }
    }

    // Ends the session as the editor does: disable (which commits), then the audio thread's next
    // block flushes held notes and the next timer tick picks them up.
    void stopSession()
    {
        processor.setMidiCaptureEnabled (false);
        feedUntil (fed + kBlockSize);
        processor.syncCapturedMidiFromRealtime (false);
    }

    NoteList record (const std::vector<TimedMessage>& messages, juce::int64 endSample)
    {
        processor.setMidiCaptureEnabled (true);
        feedUntil (endSample, messages);
        stopSession();
        return processor.capturedNotes;
    }

    QuillfenPluginAudioProcessor processor;
    juce::int64 fed = 0;
};
} // namespace

TEST (CaptureRecording, RoundsStartsDownAndEndsUpToWholeSteps)
{
    struct Case
    {
        const char* name;
        juce::int64 onSample, offSample;
        PreviewNote expected;
    };
    const Case cases[] = {
        { "one sample long", 0, 1, note (0, 1) },
        { "on and off inside one step", 100, 5000, note (0, 1) },
        { "ends exactly on a step boundary", 0, 2 * kStep, note (0, 2) },
        { "ends one sample past the boundary", 0, 2 * kStep + 1, note (0, 3) },
        { "starts one sample before a boundary", kStep - 1, 2 * kStep, note (0, 2) },
        { "starts on a boundary", kStep, 3 * kStep, note (1, 2) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CaptureRig rig;
        const auto captured = rig.record ({ on (c.onSample, 60), off (c.offSample, 60) }, 4 * kStep);
        EXPECT_EQ (captured, NoteList { c.expected });
        EXPECT_EQ (rig.processor.capturedRecordedNotes, captured);
    }
}

TEST (CaptureRecording, GrowsTheLoopInWholeBarsOnlyPastItsEnd)
{
    struct Case
    {
        const char* name;
        std::vector<TimedMessage> messages;
        int expectedLength;
    };
    const Case cases[] = {
        { "nothing played", {}, 16 },
        { "ends at step 16", { on (0, 60), off (16 * kStep, 60) }, 16 },
        { "ends in step 17", { on (0, 60), off (16 * kStep + 1, 60) }, 32 },
        { "ends at step 32", { on (20 * kStep, 60), off (32 * kStep, 60) }, 32 },
        { "ends in step 33", { on (20 * kStep, 60), off (32 * kStep + 1, 60) }, 48 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CaptureRig rig;
        rig.record (c.messages, 34 * kStep);
        EXPECT_EQ (rig.processor.capturedLengthSteps.load(), c.expectedLength);
    }
}

TEST (CaptureRecording, AKeyStruckTwiceWithoutReleaseGivesTwoNotes)
{
    CaptureRig rig;
    const auto captured = rig.record ({ on (0, 64, 100), on (3 * kStep, 64, 50), off (5 * kStep, 64) }, 6 * kStep);
    EXPECT_EQ (captured, (NoteList { note (0, 3, 64, 100), note (3, 2, 64, 50) }));
}

TEST (CaptureRecording, PairsNotesAcrossEveryChannel)
{
    std::vector<TimedMessage> messages;
    NoteList expected;
    for (int channel = 1; channel <= 16; ++channel)
    {
        // The note-off arrives on another channel: pairing goes by note number alone.
        const auto pitch = 40 + channel;
        messages.push_back (on (channel * kStep, pitch, 90, channel));
        messages.push_back (off ((channel + 2) * kStep, pitch, 17 - channel));
        expected.push_back (note (channel, 2, pitch, 90));
    }

    CaptureRig rig;
    EXPECT_EQ (rig.record (messages, 20 * kStep), expected);
}

TEST (CaptureRecording, PreviewPlaybackPausesTheSessionClockAndKeepsHeldNotesOpen)
{
    CaptureRig rig;
    auto& processor = rig.processor;
    processor.setMidiCaptureEnabled (true);
    rig.feedUntil (2 * kStep, { on (0, 60) });

    // Looping, so the preview cannot end by itself in the middle of the pause.
    processor.previewLooping.store (true);
    processor.previewPlaying.store (true);
    rig.feedUntil (7 * kStep, { on (3 * kStep, 72), off (4 * kStep, 72), off (5 * kStep, 60) });
    EXPECT_EQ (processor.captureElapsedSteps.load(), 2);
    processor.previewPlaying.store (false);

    // Five steps of preview are cut out of the session: step 8 of the host is step 3 of the capture.
    rig.feedUntil (10 * kStep, { off (8 * kStep, 60) });
    rig.stopSession();
    EXPECT_EQ (processor.capturedNotes, NoteList { note (0, 3) });
}

TEST (CaptureRecording, EnablingARunningSessionChangesNothing)
{
    CaptureRig rig;
    auto& processor = rig.processor;
    processor.setMidiCaptureEnabled (true);
    rig.feedUntil (4 * kStep, { on (0, 60), off (2 * kStep, 60) });
    processor.syncCapturedMidiFromRealtime (false);
    const auto lengthBefore = processor.capturedLengthSteps.load();

    processor.setMidiCaptureEnabled (true);
    rig.feedUntil (8 * kStep, { on (5 * kStep, 62), off (6 * kStep, 62) });
    rig.stopSession();

    EXPECT_EQ (processor.capturedNotes, (NoteList { note (0, 2), note (5, 1, 62) }));
    EXPECT_EQ (lengthBefore, 16);
    EXPECT_EQ (processor.captureElapsedSteps.load(), 8);
}

TEST (CaptureRecording, NotesHeldAtStopAreEndedWhereTheSessionStopped)
{
    CaptureRig rig;
    auto& processor = rig.processor;
    processor.setMidiCaptureEnabled (true);
    rig.feedUntil (20 * kStep + 10, { on (0, 48), off (kStep, 48), on (kStep, 50) });
    rig.stopSession();

    // The commit runs before the audio thread's flush and still holds the note whose key is down.
    const NoteList expected { note (0, 1, 48), note (1, 20, 50) };
    EXPECT_EQ (processor.capturedRecordedNotes, expected);
    EXPECT_EQ (processor.capturedNotes, expected);
    EXPECT_EQ (processor.capturedLengthSteps.load(), 32);

    const auto published = processor.getCapturedNotesSnapshot();
    ASSERT_NE (published, nullptr);
    EXPECT_EQ (*published, processor.capturedNotes);
}

// A chord held across the stop, committed before any further block, after the flush, or with
// the flush already done: every stage shows the same notes once each.
TEST (CaptureRecording, AChordHeldAcrossTheStopIsCommittedWholeAndOnce)
{
    enum class Flush
    {
        none,
        afterCommit,
        beforeCommit
    };

    for (const auto flush : { Flush::none, Flush::afterCommit, Flush::beforeCommit })
    {
        SCOPED_TRACE ((int) flush);
        CaptureRig rig;
        auto& processor = rig.processor;
        processor.setMidiCaptureEnabled (true);
        rig.feedUntil (6 * kStep, { on (kStep, 60, 90), on (kStep, 64, 90), on (kStep, 67, 90), on (2 * kStep, 36), off (3 * kStep, 36) });

        if (flush == Flush::beforeCommit)
        {
            // The session is switched off behind the commit's back and the audio thread flushes first.
            processor.captureEnabled.store (false);
            rig.feedUntil (rig.fed + kBlockSize);
        }

        processor.setMidiCaptureEnabled (false);
        processor.syncCapturedMidiFromRealtime (true);

        const NoteList expected { note (1, 5, 60, 90), note (1, 5, 64, 90), note (1, 5, 67, 90), note (2, 1, 36) };
        EXPECT_EQ (processor.capturedRecordedNotes, expected);
        EXPECT_EQ (*processor.getCapturedNotesSnapshot(), expected);

        if (flush == Flush::afterCommit)
        {
            rig.feedUntil (rig.fed + kBlockSize);
            processor.syncCapturedMidiFromRealtime (false);
            EXPECT_EQ (processor.capturedNotes, expected);
            EXPECT_EQ (processor.capturedRecordedNotes, expected);
        }
        EXPECT_EQ (processor.capturedLengthSteps.load(), 16);
    }
}

TEST (CaptureRecording, NothingIsRecordedPastSixteenBars)
{
    constexpr juce::int64 limit = 256 * kStep;
    CaptureRig rig;
    auto& processor = rig.processor;
    processor.setMidiCaptureEnabled (true);
    // Held across the limit, ended after it, and struck after it.
    rig.feedUntil (limit + 3 * kStep, { on (250 * kStep, 60), on (255 * kStep, 62), off (limit + kStep, 62), on (limit + 2 * kStep, 64) });

    EXPECT_EQ (processor.captureElapsedSteps.load(), 256);
    processor.setMidiCaptureEnabled (false);
    const NoteList expected { note (250, 6, 60), note (255, 1, 62) };
    EXPECT_EQ (processor.capturedRecordedNotes, expected);
    EXPECT_EQ (processor.capturedLengthSteps.load(), 256);

    rig.feedUntil (rig.fed + kBlockSize);
    processor.syncCapturedMidiFromRealtime (false);
    EXPECT_EQ (processor.capturedNotes, expected);
    EXPECT_EQ (processor.capturedLengthSteps.load(), 256);
}

TEST (CaptureRecording, AFullRingDropsLaterNotesAndKeepsRecording)
{
    constexpr int capacity = tollvane::CaptureRing::capacity;
    constexpr int played = capacity + 40;

    std::vector<TimedMessage> messages;
    for (int i = 0; i < played; ++i)
    {
        messages.push_back (on (2 * i, i % 128));
        messages.push_back (off (2 * i + 1, i % 128));
    }
    const auto endSample = 2 * (juce::int64) played + kStep;

    CaptureRig rig;
    const auto captured = rig.record (messages, endSample);

    ASSERT_EQ ((int) captured.size(), capacity);
    const auto lastKeptStart = (int) (2 * (juce::int64) (capacity - 1) / kStep);
    EXPECT_EQ (captured.back().startStep, lastKeptStart);
    EXPECT_EQ (rig.processor.captureElapsedSteps.load(), (int) (endSample / kStep));
}

TEST (CaptureRecording, ANewSessionNeverTakesThePreviousRingEvenBeforeTheAudioThreadRuns)
{
    CaptureRig rig;
    auto& processor = rig.processor;
    rig.record ({ on (0, 60), off (20 * kStep, 60) }, 24 * kStep);
    ASSERT_EQ (processor.capturedNotes.size(), 1u);
    // The take as the musician has it differs from the ring: an octave up.
    processor.captureTransposeSemitones.store (12);
    processor.applyTransformToCapture();
    const auto take = processor.capturedNotes;
    const auto shownTake = *processor.getCapturedNotesSnapshot();
    ASSERT_EQ (take[0].noteNumber, 72);

    // Started and stopped again before any block: the commit must not pick up the old ring as a
    // new recording; the session recorded nothing, so the take stays as it was.
    processor.setMidiCaptureEnabled (true);
    EXPECT_TRUE (processor.capturedNotes.empty());
    EXPECT_EQ (processor.capturedLengthSteps.load(), 16);
    processor.setMidiCaptureEnabled (false);
    EXPECT_TRUE (processor.captureKeptPreviousTake());
    EXPECT_EQ (processor.capturedNotes, take);
    EXPECT_EQ (*processor.getCapturedNotesSnapshot(), shownTake);
    EXPECT_EQ (processor.capturedLengthSteps.load(), 32);
}

TEST (CaptureRecording, NotesFromTheOnScreenKeyboardAreRecordedAsTheHostsAre)
{
    // The keyboard's notes enter the block that follows the key press, at its start: the host's
    // notes are played at the same places.
    CaptureRig host;
    const auto fromHost = host.record ({ on (2 * kBlockSize, 64, 102), off (9 * kBlockSize, 64), on (12 * kBlockSize, 67, 102), off (20 * kBlockSize, 67) }, 30 * kBlockSize);
    ASSERT_EQ (fromHost.size(), 2u);

    CaptureRig keys;
    auto& keyboard = keys.processor.keyboardState;
    keys.processor.setMidiCaptureEnabled (true);
    keys.feedUntil (2 * kBlockSize);
    keyboard.noteOn (1, 64, 102.0f / 127.0f);
    keys.feedUntil (9 * kBlockSize);
    keyboard.noteOff (1, 64, 0.0f);
    keys.feedUntil (12 * kBlockSize);
    keyboard.noteOn (1, 67, 102.0f / 127.0f);
    keys.feedUntil (20 * kBlockSize);
    keyboard.noteOff (1, 67, 0.0f);
    keys.feedUntil (30 * kBlockSize);
    keys.stopSession();

    EXPECT_EQ (keys.processor.capturedRecordedNotes, fromHost);
}
