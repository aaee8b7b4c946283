// The processor's block driven as a host drives it: tempo, playback, requests, learn, bypass.
#include "processor/SynthPlayMode.h"
#include "unit/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using tollvane::NoteList;
using tollvane::test::activeVoices;
using tollvane::test::anyVoicePlays;
using tollvane::test::at;
using tollvane::test::FixedTempoPlayHead;
using tollvane::test::HostLoop;
using tollvane::test::TimedEvent;

namespace
{
// Status bytes on MIDI channel 1.
constexpr int kOn = 0x90, kOff = 0x80;

// Runs blocks from the loop start until the playback clock passes `endSample`, collecting the
// playback's events on that clock.
std::vector<TimedEvent> playbackEventsUntil (HostLoop& loop, juce::int64 endSample)
{
    // The clock starts at 0, so callers must have just started playback. Each block advances it by
    // the buffer's sample count, and the last block starts before endSample.
    std::vector<TimedEvent> events;
    for (juce::int64 blockStart = 0; blockStart < endSample; blockStart += loop.buffer.getNumSamples())
        for (const auto& e : tollvane::test::eventsOf (loop.process(), blockStart))
            events.push_back (e);
    return events;
}

float peakOf (const juce::AudioBuffer<float>& buffer)
{
    // The largest absolute sample over every channel of the whole buffer.
    return buffer.getMagnitude (0, buffer.getNumSamples());
}

// Renders blocks for `seconds` and returns the peak of the last block.
float peakAfter (HostLoop& loop, double seconds)
{
    // Truncated to whole blocks. For example, 0.3 s at 512 samples is 28.125 blocks, so 28 are
    // run.
    const auto blocks = (int) (seconds * 48000.0 / loop.buffer.getNumSamples());
    for (int i = 0; i < blocks; ++i)
        loop.process();
    return peakOf (loop.buffer);
}
} // namespace

// Thirteen simultaneous note-ons on twelve voices. Pitch 60 arrives last and finds no free voice.
// It is dropped, while pitch 48 keeps its voice.
TEST (ProcessBlock, BuildsTwelveVoicesThatNeverStealANote)
{
    QuillfenPluginAudioProcessor processor;
    HostLoop loop (processor);
    ASSERT_EQ (processor.previewSynth.getNumVoices(), 12);
    ASSERT_EQ (processor.previewSynth.getNumSounds(), 1);

    std::vector<juce::MidiMessage> chord;
    for (int pitch = 48; pitch < 61; ++pitch) // thirteen keys
        chord.push_back (at (juce::MidiMessage::noteOn (1, pitch, (juce::uint8) 127), 0));
    loop.process (chord);

    EXPECT_EQ (activeVoices (processor), 12);
    EXPECT_FALSE (anyVoicePlays (processor, 60)) << "the thirteenth note is dropped, not stolen";
    EXPECT_TRUE (anyVoicePlays (processor, 48));

    // Twelve voices at full velocity over 50 blocks must stay finite and within ±1 on both
    // channels and still be audible.
    for (int i = 0; i < 50; ++i)
    {
        loop.process();
        for (int channel = 0; channel < 2; ++channel)
            for (int s = 0; s < loop.buffer.getNumSamples(); ++s)
            {
                const auto x = loop.buffer.getSample (channel, s);
                ASSERT_TRUE (std::isfinite (x));
                ASSERT_LE (std::abs (x), 1.0f);
            }
    }
    EXPECT_GT (peakOf (loop.buffer), 0.01f);
}

TEST (ProcessBlock, TakesTheTempoFromThePlayHeadOrFallsBackTo120Bpm)
{
    struct Case
    {
        const char* name;
        std::optional<FixedTempoPlayHead> playHead;
        double expectedBpm;
        juce::int64 samplesPerStep;
    };
    // Tempos 0 and 1 are rejected like a missing tempo. 140 BPM gives 48000 × 60 / 140 / 4 =
    // 5142.86, truncated to 5142.
    const Case cases[] = {
        { "no play head", std::nullopt, 120.0, 6000 },
        { "no position", FixedTempoPlayHead (90.0, FixedTempoPlayHead::Report::noPosition), 120.0, 6000 },
        { "position without a tempo", FixedTempoPlayHead (90.0, FixedTempoPlayHead::Report::positionWithoutTempo), 120.0, 6000 },
        { "tempo 0", FixedTempoPlayHead (0.0), 120.0, 6000 },
        { "tempo 1", FixedTempoPlayHead (1.0), 120.0, 6000 },
        { "tempo 140", FixedTempoPlayHead (140.0), 140.0, 5142 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuillfenPluginAudioProcessor processor;
        auto playHead = c.playHead;
        // The play head is copied into a local so that the processor gets a non-const pointer that
        // stays valid for the whole iteration.
        processor.setPlayHead (playHead ? &*playHead : nullptr);
        HostLoop loop (processor);
        tollvane::test::publishPattern (processor, { { 1, 1, 60, 0.8f } }, 16);
        tollvane::test::startPlayback (processor, false);

        // The step-1 note starts at one step and ends at two steps. Running 512 samples past its
        // note-off makes sure the block containing it has been processed.
        const auto events = playbackEventsUntil (loop, 2 * c.samplesPerStep + 512);
        EXPECT_EQ (processor.hostBpm, c.expectedBpm);
        ASSERT_EQ (events.size(), 2u);
        EXPECT_EQ (events[0], (TimedEvent { c.samplesPerStep, kOn, 60, 102 }));
        EXPECT_EQ (events[1], (TimedEvent { 2 * c.samplesPerStep, kOff, 60, 0 }));
    }
}

TEST (ProcessBlock, LoopsSampleAccuratelyWithTheEarlyCutAndTheBoundaryCut)
{
    QuillfenPluginAudioProcessor processor;
    HostLoop loop (processor);
    tollvane::test::publishPattern (processor, { { 0, 1, 64, 0.8f }, { 15, 2, 62, 0.8f } }, 16);
    tollvane::test::startPlayback (processor, true);

    // Pitch 64 fills step 0. Pitch 62 starts at step 15 (90000) and would run past the loop end,
    // so it receives the early cut at 94800 and the boundary note-off at 96000.
    const std::vector<TimedEvent> onePass {
        { 0, kOn, 64, 102 },
        { 6000, kOff, 64, 0 },
        { 90000, kOn, 62, 102 },
        { 94800, kOff, 62, 0 }, // 25 ms before the pass ends
        { 96000, kOff, 62, 0 }, // still marked as sounding at the boundary
    };
    std::vector<TimedEvent> expected;
    for (juce::int64 pass = 0; pass < 2; ++pass)
        for (auto e : onePass)
            expected.push_back ({ e.sample + pass * 96000, e.status, e.pitch, e.velocity });
    // 192000 is also a block boundary (375 × 512): no block straddles the pass end, so only the
    // early cut releases the second pass's crossing note.
    expected.erase (expected.end() - 1);
    expected.push_back ({ 192000, kOn, 64, 102 });

    // Blocks start at 0, 512 and so on up to 192000, so the run ends at 192512. The progress is
    // therefore 512 / 96000 into the third pass.
    EXPECT_EQ (playbackEventsUntil (loop, 192000 + 1), expected);
    EXPECT_TRUE (processor.previewPlaying.load());
    EXPECT_NEAR (processor.previewProgress.load(), (192512 % 96000) / 96000.0f, 1e-6f);
}

TEST (ProcessBlock, EndsAOneShotPassAndSilencesTheSynthInTheNextBlock)
{
    QuillfenPluginAudioProcessor processor;
    HostLoop loop (processor);
    // The note fills all 16 steps, so playback has audible content right up to the pattern end.
    tollvane::test::publishPattern (processor, { { 0, 16, 60, 0.8f } }, 16);
    tollvane::test::startPlayback (processor, false);

    // A key held on the host's track keeps a voice sounding past the pattern end.
    loop.process ({ at (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100), 0) });
    // One 512-sample block has already run with the held key, so the clock counts the samples
    // processed so far.
    juce::int64 clock = 512;
    while (processor.previewPlaying.load())
    {
        loop.process();
        clock += 512;
        // Guards against a pass that never finishes, which would otherwise loop forever.
        ASSERT_LT (clock, 200000);
    }

    // 96256 is the end of the block from 95744, the first block whose end is at or past 96000.
    EXPECT_EQ (clock, 96256) << "stops in the first block whose end reaches the pattern length";
    EXPECT_TRUE (processor.previewNotesOffRequested.load());
    EXPECT_EQ (processor.previewPositionSamples.load(), 0);
    EXPECT_EQ (processor.previewProgress.load(), 0.0f);
    EXPECT_TRUE (processor.keyboardState.isNoteOn (1, 72));

    // Ending the pass only raises the notes-off request. The following block releases the host's
    // held key 72 as well as the pattern voices.
    loop.process();
    EXPECT_FALSE (processor.previewNotesOffRequested.load());
    EXPECT_FALSE (processor.keyboardState.isNoteOn (1, 72));
    EXPECT_EQ (processor.previewProgress.load(), 0.0f);
    EXPECT_LT (peakAfter (loop, 0.3), 1e-4f) << "the held voice was released with tail-off";
    EXPECT_EQ (activeVoices (processor), 0);
}

TEST (ProcessBlock, SilenceRequestsActOnceAndResetTheKeyboard)
{
    // Pointers to members, so that both request flags run through the same checks.
    std::atomic<bool> QuillfenPluginAudioProcessor::*const requests[] = {
        &QuillfenPluginAudioProcessor::previewNotesOffRequested,
        &QuillfenPluginAudioProcessor::transposeNotesOffRequested,
    };

    for (auto request : requests)
    {
        QuillfenPluginAudioProcessor processor;
        HostLoop loop (processor);
        loop.process ({ at (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0) });
        // Set by hand so that the test can observe the request clearing it.
        processor.outputNoteActive[60] = true;

        (processor.*request).store (true);
        loop.process();
        EXPECT_FALSE ((processor.*request).load());
        EXPECT_FALSE (processor.keyboardState.isNoteOn (1, 60));
        EXPECT_FALSE (processor.outputNoteActive[60]);
        EXPECT_LT (peakAfter (loop, 0.3), 1e-4f);

        // Consumed: a key struck afterwards sounds on.
        loop.process ({ at (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0) });
        // Had the request stayed set, this later key would also be silenced.
        EXPECT_GT (peakAfter (loop, 0.1), 1e-3f);
    }
}

TEST (ProcessBlock, FeedsLearnedControllersIntoTheirMailboxes)
{
    QuillfenPluginAudioProcessor processor;
    HostLoop loop (processor);
    // Two slots share CC 74. Slots set to −1 match no controller.
    const int learned[] = { 74, 74, -1, 10, -1 };
    for (size_t slot = 0; slot < 5; ++slot)
        processor.learnedCcNumbers[slot].store (learned[slot]);

    const auto& out = loop.process ({ at (juce::MidiMessage::controllerEvent (5, 74, 127), 0),
                                      at (juce::MidiMessage::controllerEvent (1, 10, 0), 10),
                                      at (juce::MidiMessage::controllerEvent (16, 3, 64), 20) });

    // Controller 74 on channel 5, controller 10 on channel 1, and controller 3 on channel 16. The
    // channel plays no part in slot matching.
    EXPECT_EQ (out.getNumEvents(), 3) << "control changes stay in the buffer";
    EXPECT_EQ (processor.ccEventCounter.load(), 3);
    EXPECT_EQ (processor.lastCcNumber.load(), 3);
    EXPECT_EQ (processor.lastCcValue.load(), 64);

    // CC 74 at 127 fills slots 0 and 1 with 127 / 127 = 1.0, and CC 10 at 0 fills slot 3 with 0.0.
    // CC 3 matches no slot but is still counted and reported as the last controller.
    const bool pending[] = { true, true, false, true, false };
    const float values[] = { 1.0f, 1.0f, 0.0f, 0.0f, 0.0f };
    for (size_t slot = 0; slot < 5; ++slot)
    {
        EXPECT_EQ (processor.learnedCcPending[slot].load(), pending[slot]) << "slot " << slot;
        EXPECT_EQ (processor.learnedCcValues[slot].load(), values[slot]) << "slot " << slot;
    }

    // A malformed data byte above 127 counts as 127.
    const juce::uint8 malformed[] { 0xb3, 10, 200 };
    loop.midi.clear();
    loop.midi.addEvent (malformed, 3, 0);
    // processBlock is called directly, so the raw bytes reach the processor unchanged.
    processor.processBlock (loop.buffer, loop.midi);
    EXPECT_EQ (processor.learnedCcValues[3].load(), 1.0f);
}

TEST (ProcessBlock, ReportsInputNoteActivityAndStoresThePlayModeForTheVoices)
{
    QuillfenPluginAudioProcessor processor;
    HostLoop loop (processor);

    // A note-on with velocity 0 is followed by a note-off in the same block.
    loop.process ({ at (juce::MidiMessage (0x90, 60, 0), 0), at (juce::MidiMessage::noteOff (1, 60), 1) });
    EXPECT_EQ (processor.midiInputActivity.load(), 0) << "a velocity-0 note-on is a note-off";

    // A real note-on at offset 7 on channel 3 must change the activity value, which the test
    // expects to be 8.
    loop.process ({ at (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 1), 7) });
    EXPECT_EQ (processor.midiInputActivity.load(), 8);

    // The parameter reaches gCurrentPlayModeForSynth only after the next block has run.
    tollvane::test::setParameter (processor, "playMode", 3.0f);
    loop.process();
    EXPECT_EQ (gCurrentPlayModeForSynth.load(), 3);
    tollvane::test::setParameter (processor, "playMode", 2.0f);
    loop.process();
    EXPECT_EQ (gCurrentPlayModeForSynth.load(), 2);
}

TEST (ProcessBlock, BypassPassesTheTrackAudioThroughAndSilencesSoundingVoicesOnce)
{
    QuillfenPluginAudioProcessor processor;
    HostLoop loop (processor);
    // The 4-step pattern note is marked as sounding after the first block, and key 72 holds a
    // second voice.
    tollvane::test::publishPattern (processor, { { 0, 4, 60, 1.0f } }, 16);
    tollvane::test::startPlayback (processor, true);
    loop.process ({ at (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100), 0) });
    ASSERT_TRUE (processor.outputNoteActive[60]);

    tollvane::test::setParameter (processor, "audioBypass", 1.0f);
    for (int block = 0; block < 3; ++block)
    {
        // The left channel is a sine that continues across blocks and the right is a constant, so
        // any processing would show as a difference.
        juce::AudioBuffer<float> input (2, 512);
        for (int s = 0; s < 512; ++s)
        {
            input.setSample (0, s, 0.9f * std::sin (0.05f * (float) (s + block * 512)));
            input.setSample (1, s, -0.3f);
        }
        loop.buffer.makeCopyOf (input);
        loop.midi.clear();
        loop.midi.addEvent (juce::MidiMessage::noteOn (1, 50, (juce::uint8) 100), 0);
        processor.processBlock (loop.buffer, loop.midi);

        // The track audio must come back bit for bit, and the incoming note-on must be removed
        // from the MIDI buffer.
        for (int channel = 0; channel < 2; ++channel)
            for (int s = 0; s < 512; ++s)
                ASSERT_EQ (loop.buffer.getSample (channel, s), input.getSample (channel, s));
        EXPECT_TRUE (loop.midi.isEmpty());
        // The pattern's sounding mark is cleared in every bypassed block, not only in the first.
        EXPECT_FALSE (processor.outputNoteActive[60]);
    }
    EXPECT_TRUE (processor.keyboardState.isNoteOn (1, 72)) << "bypass leaves the keyboard alone";

    // Back from bypass, the voices that sounded before it only release; the note played during
    // bypass never reached the synthesiser.
    processor.previewPlaying.store (false);
    tollvane::test::setParameter (processor, "audioBypass", 0.0f);
    // Within 0.3 s every voice from before the bypass has released, including the one for key 72
    // held in the keyboard state.
    EXPECT_LT (peakAfter (loop, 0.3), 1e-4f);
    EXPECT_FALSE (anyVoicePlays (processor, 50));
}

TEST (ProcessBlock, PlaysIntoAOneChannelBuffer)
{
    QuillfenPluginAudioProcessor processor;
    // The arguments are sample rate, block size and channel count, so the output buffer has a
    // single channel.
    HostLoop loop (processor, 48000.0, 512, 1);
    loop.process ({ at (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0) });
    EXPECT_GT (peakAfter (loop, 0.05), 1e-3f);
}

TEST (ProcessBlock, VoicesFreeThemselvesSoLongPatternsKeepSounding)
{
    QuillfenPluginAudioProcessor processor;
    HostLoop loop (processor);
    NoteList notes;
    // Thirty-two one-step notes, one per step, on pitches 40 to 71.
    for (int step = 0; step < 32; ++step)
        notes.push_back ({ step, 1, 40 + step, 0.8f });
    tollvane::test::publishPattern (processor, notes, 32);
    tollvane::test::startPlayback (processor, false);

    // Into step 31: thirty-one notes have come and gone on twelve voices.
    for (juce::int64 clock = 0; clock < 31 * 6000 + 1024; clock += 512)
        loop.process();
    EXPECT_TRUE (anyVoicePlays (processor, 71));
}
