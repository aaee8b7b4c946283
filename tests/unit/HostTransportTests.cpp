// The preview following the host's transport: a stand-in play head drives the processor, and the
// note events must land on the samples an independent model of the loop computes.
#include "processor/HostTransport.h"
#include "unit/HostSongSupport.h"

#include <gtest/gtest.h>

#include <limits>

using tollvane::NoteList;
using tollvane::test::TimedEvent;

using namespace tollvane::test::song;

// Each tempo, block size and start plays 2.2 passes of the 32-step loop and then stops for two
// blocks. At 120 BPM a sixteenth is 60 / 120 / 4 × 48000 = 6000 samples, so that is 2.2 × 32 ×
// 6000 = 422400 samples, rounded up to whole blocks.
TEST (HostTransport, NotesLandOnTheSamplesOfTheSongPosition)
{
    // Start positions in quarter notes: the song's start, the middle of the second bar, and inside
    // the note at step 5 (which therefore does not sound until the next pass).
    const double starts[] = { 0.0, 6.0, 1.375 };
    // At 97.3 BPM a sixteenth is about 7399.8 samples, so step starts fall between samples and
    // rely on the model's rounding up. Blocks of 441 put loop boundaries at offsets inside blocks.
    for (const auto bpm : { 120.0, 97.3, 174.0 })
        for (const auto blockSize : { 64, 441, 512, 4096 })
            for (const auto start : starts)
            {
                SCOPED_TRACE (juce::String (bpm) + " BPM, blocks of " + juce::String (blockSize) + ", from quarter " + juce::String (start));
                // A fresh Song per combination, so neither the processor's state nor the model's
                // sounding notes carry over from the previous case.
                Song song (blockSize);
                // Two passes and a bit: every wrap, the inner bar line and the early cut.
                song.play (start, bpm, (juce::int64) (2.2 * kLoopSteps * samplesPerSixteenth (bpm)));
                // The model ends its sounding notes at the stop's first sample; the two blocks
                // give the processor room to send its note-offs.
                song.stop (2);
                // Events on the same sample may come in either order, so both lists are put in one
                // order (sample, note-offs first, pitch) before comparing.
                EXPECT_EQ (sorted (song.played), sorted (song.reference.expected));
                // Checks both the preview synth's voices and the output note flags, so a note left
                // on by either path fails the case.
                EXPECT_FALSE (song.anythingSounds());
            }
}

// A seek passes a position, so the model ends the notes sounding at the jump; a call with no
// position while playing continues them. After a stop the head is not playing, so the next call
// without a position counts as a restart.
TEST (HostTransport, FollowsSeeksStopsAndTempoChanges)
{
    for (const auto blockSize : { 64, 441, 4096 })
    {
        SCOPED_TRACE (blockSize);
        Song song (blockSize);
        // With blocks of 441 this plays ceil(40000 / 441) = 91 blocks, 40131 samples, because play
        // rounds up to whole blocks.
        song.play (0.0, 120.0, 40000);
        song.play (1.25, 120.0, 30000); // a seek back onto the start of step 5: that note sounds at once
        song.play (std::nullopt, 174.0, 50000); // the tempo changes, the song runs on
        // Quarter 7.5 is step 30, where note 71 starts and runs over the loop end, so the seek
        // also covers the early cut.
        song.play (7.5, 174.0, 30000); // a loop region wrapping back onto step 30
        song.stop (3);
        // The head's samples into its segment do not advance while stopped, so the song resumes at
        // the position where the stop left it.
        song.play (std::nullopt, 97.3, 60000); // starts again where it stopped
        song.stop (2);
        EXPECT_EQ (sorted (song.played), sorted (song.reference.expected));
        EXPECT_FALSE (song.anythingSounds());
    }
}

// The comparison here is unsorted, so the note-off must come before the note-on on the jump
// sample.
TEST (HostTransport, ASeekEndsSoundingNotesAndSoundsTheNoteStartingThere)
{
    Song song (512);
    // At 6000 samples a sixteenth, sample 10240 lies in step 1, inside note 60, which lasts until
    // 12000.
    song.play (0.0, 120.0, 512 * 20); // notes 60 (steps 0-1) and nothing else sounding at 10240
    ASSERT_TRUE (song.processor.outputNoteActive[60]);
    song.played.clear();
    // The seek takes effect at the first sample of the next block, which is the clock's current
    // value.
    const auto jumpAt = song.clock;
    // Quarter 1.25 is step 5 exactly, so note 64 starts on the jump sample. Its 3 steps (18000
    // samples) outlast this 512-sample block, so no note-off is expected.
    song.play (1.25, 120.0, 512);
    const std::vector<TimedEvent> expected { { jumpAt, kOff, 60, 0 }, { jumpAt, kOn, 64, velocityByte (0.6f) } };
    EXPECT_EQ (song.played, expected);
}

// Traced for 3/4 at position 13: a bar is 12 sixteenths, so the host bar is 12 to 24. It is the
// second bar, so it plays the loop's second 16-step bar from step 16, limited to 16 + 12 = 28. For
// 7/8 at -3, the bar -14 to 0 is bar -1, which maps to the loop's second bar.
TEST (HostTransport, TheLoopsBarsFollowTheHostsBars)
{
    using Signature = juce::AudioPlayHead::TimeSignature;
    struct Case
    {
        const char* name;
        Signature signature;
        int loopSteps;
        double position; // sixteenths
        tollvane::LoopRun expected;
    };
    const Case cases[] = {
        { "4/4: the song's sixteenth modulo the loop", { 4, 4 }, 32, 45.5, { 32.0, 64.0, 0.0, 32.0, false } },
        { "3/4: the second host bar plays the loop's second bar", { 3, 4 }, 32, 13.0, { 12.0, 24.0, 16.0, 28.0, false } },
        { "3/4: the third host bar is the loop's first again", { 3, 4 }, 32, 25.0, { 24.0, 36.0, 0.0, 12.0, false } },
        { "6/8 is twelve sixteenths too", { 6, 8 }, 16, 12.5, { 12.0, 24.0, 0.0, 12.0, false } },
        { "5/4: the loop's bar, then a rest to the bar line", { 5, 4 }, 16, 17.0, { 16.0, 20.0, 16.0, 16.0, true } },
        { "7/8 before a song's start", { 7, 8 }, 32, -3.0, { -14.0, 0.0, 16.0, 30.0, false } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        tollvane::HostBlockPosition grid;
        // Bar length in sixteenths: 16 × numerator / denominator. That gives 12 for both 3/4 and
        // 6/8, 14 for 7/8 and 20 for 5/4.
        grid.barLength = 16.0 * c.signature.numerator / c.signature.denominator;
        const auto run = tollvane::loopRunAt (grid, c.position, c.loopSteps);
        EXPECT_DOUBLE_EQ (run.hostStart, c.expected.hostStart);
        EXPECT_DOUBLE_EQ (run.hostEnd, c.expected.hostEnd);
        EXPECT_DOUBLE_EQ (run.loopStart, c.expected.loopStart);
        EXPECT_DOUBLE_EQ (run.loopLimit, c.expected.loopLimit);
        EXPECT_EQ (run.rest, c.expected.rest);
    }
}

// Shows the same mapping end to end through the processor with a pattern of its own, instead of
// through the model.
TEST (HostTransport, InThreeFourEachBarStartsTheLoopsNextBar)
{
    Song song (441);
    // Set before play so that the very first block already reports 3/4.
    song.head.signature = juce::AudioPlayHead::TimeSignature { 3, 4 };
    // Step 12's note never sounds. Bar one stops at step 12, and bar two starts at the loop's step
    // 16.
    tollvane::test::publishPattern (song.processor, { { 0, 1, 60, 0.8f }, { 10, 4, 62, 0.8f }, { 12, 1, 64, 0.8f }, { 16, 1, 65, 0.8f } }, 32);
    song.play (0.0, 120.0, (juce::int64) (26 * samplesPerSixteenth (120.0)));
    song.stop (1);

    // 6000 samples a sixteenth: bar 1 plays the loop's first bar up to its twelfth step (the note
    // at 10 cut 25 ms before), bar 2 the loop's second bar, bar 3 the first again.
    const std::vector<TimedEvent> expected {
        { 0, kOn, 60, 102 },
        { 6000, kOff, 60, 0 },
        { 60000, kOn, 62, 102 },
        { 72000 - 1200, kOff, 62, 0 },
        { 72000, kOn, 65, 102 },
        { 78000, kOff, 65, 0 },
        { 144000, kOn, 60, 102 },
        { 150000, kOff, 60, 0 },
    };
    EXPECT_EQ (sorted (song.played), sorted (expected));
    EXPECT_FALSE (song.anythingSounds());
}

// Each case must produce exactly the events of a plain processor under a fixed-tempo head, with
// playback started at block 10. It must also never report following the host.
TEST (HostTransport, WithoutAPositionToFollowThePreviewPlaysAsBefore)
{
    struct Case
    {
        const char* name;
        bool follow, reportsPosition, playing;
    };
    const Case cases[] = {
        { "setting off, song playing", false, true, true },
        { "setting on, no position reported", true, false, true },
        { "setting on, song stopped", true, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto runBlocks = [] (QuillfenPluginAudioProcessor& processor, juce::AudioPlayHead* head)
        {
            processor.setPlayHead (head);
            tollvane::test::HostLoop loop (processor);
            tollvane::test::publishPattern (processor, kLoop, kLoopSteps);
            std::vector<TimedEvent> events;
            for (int i = 0; i < 50; ++i)
            {
                if (i == 10)
                    tollvane::test::startPlayback (processor, true);
                const auto blockEvents = tollvane::test::eventsOf (loop.process(), i * 512);
                events.insert (events.end(), blockEvents.begin(), blockEvents.end());
            }
            return events;
        };

        SongPlayHead head;
        // The head reports quarter 3 at 120 BPM, a position that would be followed if the case
        // allowed it.
        head.startSegment (3.0, 120.0);
        head.reportsPosition = c.reportsPosition;
        head.playing = c.playing;
        QuillfenPluginAudioProcessor following, plain;
        following.followHostTransport.store (c.follow);
        tollvane::test::FixedTempoPlayHead fixed (120.0);
        const auto expected = runBlocks (plain, &fixed);
        // Without this, an empty reference would let any silent output pass the comparison.
        ASSERT_FALSE (expected.empty());
        EXPECT_EQ (runBlocks (following, &head), expected);
        EXPECT_FALSE (following.followingHost.load());
    }
}

// The head returns whatever position info the case sets. Four 4096-sample blocks must return, and
// followingHost must say whether the position was still usable.
TEST (HostTransport, AHostsNonsenseNeitherHangsNorCrashes)
{
    struct Hostile : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override { return info; }
        PositionInfo info;
    };
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        double ppq, bpm, barStart;
        int numerator, denominator;
        juce::int64 barCount;
        // Only the position's own value decides this in these cases. A NaN or negative tempo, an
        // odd metre or a huge bar count still follow.
        bool follows; // a position still worth following
    };
    const Case cases[] = {
        { "a position a double cannot resolve", 1.0e300, 120.0, 0.0, 4, 4, 0, false },
        { "an infinite position", inf, 120.0, 0.0, 4, 4, 0, false },
        { "no number for a position", nan, 120.0, 0.0, 4, 4, 0, false },
        { "no number for a tempo, a zero metre", 3.0, nan, 0.0, 0, 0, 0, true },
        { "a tempo past any song, a bar of 1/32", 3.0, 1.0e12, 2.5, 1, 32, 1, true },
        { "a bar line and a bar count from nowhere", 3.0, 120.0, -1.0e200, 5, 4, std::numeric_limits<juce::int64>::max(), true },
        { "a negative tempo before the song", -8.0, -50.0, -8.0, 7, 8, -3, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuillfenPluginAudioProcessor processor;
        Hostile head;
        head.info.setIsPlaying (true);
        head.info.setPpqPosition (c.ppq);
        head.info.setBpm (c.bpm);
        head.info.setPpqPositionOfLastBarStart (c.barStart);
        head.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { c.numerator, c.denominator });
        head.info.setBarCount (c.barCount);
        processor.setPlayHead (&head);
        processor.followHostTransport.store (true);
        tollvane::test::HostLoop loop (processor, kSampleRate, 4096);
        tollvane::test::publishPattern (processor, kLoop, kLoopSteps);
        for (int i = 0; i < 4; ++i)
            loop.process();
        EXPECT_EQ (processor.followingHost.load(), c.follows);
    }
}

// Four stopped blocks of 512 samples (2048 samples) keep the audition inside note 60, which lasts
// 12000 samples. Quarter 8 is step 32, the start of the loop's second pass, so the takeover ends
// 60 and starts it again on the same sample.
TEST (HostTransport, TheSongTakesOverFromAnAuditionAndPlayWorksAgainWhenItStops)
{
    Song song (512);
    song.head.playing = false;
    tollvane::test::startPlayback (song.processor, false);
    for (int i = 0; i < 4; ++i)
        song.processBlock();
    ASSERT_TRUE (song.processor.outputNoteActive[60]);

    song.head.startSegment (8.0, 120.0);
    song.head.playing = true;
    song.played.clear();
    const auto takeover = song.clock;
    song.processBlock();
    EXPECT_FALSE (song.processor.previewPlaying.load()) << "the audition ended";
    EXPECT_TRUE (song.processor.followingHost.load());
    // 0.8 × 127 = 101.6 rounds to 102.
    const std::vector<TimedEvent> expected { { takeover, kOff, 60, 0 }, { takeover, kOn, 60, 102 } }; // bar 3 starts the loop's second pass
    EXPECT_EQ (song.played, expected);

    song.stop (1);
    EXPECT_FALSE (song.processor.followingHost.load());
    EXPECT_FALSE (song.anythingSounds());

    song.played.clear();
    tollvane::test::startPlayback (song.processor, false);
    song.processBlock();
    ASSERT_FALSE (song.played.empty());
    // The first event falls on the first sample of the block just played, and the note at step 0
    // comes first, so the audition did not resume from the song's position.
    EXPECT_EQ (song.played.front(), (TimedEvent { song.clock - 512, kOn, 60, 102 })) << "PLAY auditions from step 0";
}

TEST (HostTransport, TheSettingIsSavedAsAnOptionalAttribute)
{
    const auto stateOf = [] (bool follows)
    {
        QuillfenPluginAudioProcessor processor;
        processor.followHostTransport.store (follows);
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        return blob;
    };

    for (const auto follows : { true, false })
    {
        SCOPED_TRACE (follows);
        QuillfenPluginAudioProcessor restored;
        // The restored processor starts with the opposite value, so a match proves the load set it
        // rather than left it.
        restored.followHostTransport.store (! follows);
        const auto blob = stateOf (follows);
        restored.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (restored.followHostTransport.load(), follows);

        // Off writes the state exactly as before: no attribute at all; on adds one to the root.
        const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->hasAttribute ("followHostTransport"), follows);
        EXPECT_EQ (xml->getTagName(), "PARAMETERS");
    }

    // Once restored on, turned off and saved again, the state says off.
    QuillfenPluginAudioProcessor processor;
    const auto on = stateOf (true);
    processor.setStateInformation (on.getData(), (int) on.getSize());
    processor.followHostTransport.store (false);
    juce::MemoryBlock again;
    processor.getStateInformation (again);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (again.getData(), (int) again.getSize());
    EXPECT_FALSE (xml->hasAttribute ("followHostTransport"));
}
