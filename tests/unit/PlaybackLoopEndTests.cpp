// Notes at or over the loop end, played through processBlock at many host block sizes: what is
// heard must be what the MIDI export holds (notes after the end dropped, crossing notes ended by
// the loop end), whatever the block size.
#include "unit/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using tollvane::test::anyVoicePlays;
using tollvane::test::HostLoop;
using tollvane::test::TimedEvent;

namespace
{
constexpr int kOn = 0x90;
// One step is 6000 samples here, so a one-bar pass of 16 steps is 96000 samples.
constexpr juce::int64 kLoop = 16 * 6000; // 16 steps at 120 BPM and 48 kHz
} // namespace

TEST (PlaybackLoopEnd, NotesAtOrAfterTheEndNeverSoundAndCrossingNotesEndWithThePass)
{
    // 480, 1000 and 96000 divide 96000, so a block boundary falls exactly on the loop end. 512,
    // 441, 13 and 4097 do not, so some block straddles the loop end on most passes.
    const int blockSizes[] = { 512, 480, 441, 1000, 4097, 13, 96000 };
    for (const bool looping : { true, false })
    {
        for (const auto blockSize : blockSizes)
        {
            SCOPED_TRACE ((looping ? "looping, block " : "one pass, block ") + std::to_string (blockSize));
            QuillfenPluginAudioProcessor processor;
            HostLoop loop (processor, 48000.0, blockSize);
            // In a 16-step pattern, pitch 64 starts at step 14 and would run to step 18, so it
            // crosses the loop end. Pitch 67 starts exactly on the end and pitch 69 starts after
            // it, so neither may ever sound.
            tollvane::test::publishPattern (processor,
                                            { { 0, 2, 60, 0.8f }, { 14, 4, 64, 0.8f }, { 16, 2, 67, 0.8f }, { 18, 1, 69, 0.8f } },
                                            16);
            tollvane::test::startPlayback (processor, looping);

            std::vector<TimedEvent> events;
            // Two and a half passes (240000 samples). The block's absolute start is passed to
            // eventsOf so that event samples are on the playback clock.
            for (juce::int64 clock = 0; clock < 5 * kLoop / 2; clock += blockSize)
            {
                for (const auto& e : tollvane::test::eventsOf (loop.process(), clock))
                    events.push_back (e);
                // Voices are checked after every block, so a voice that started without leaving an
                // event in the output would still fail the test.
                ASSERT_FALSE (anyVoicePlays (processor, 67) || anyVoicePlays (processor, 69)) << "at " << clock;
            }

            int crossingStarts = 0;
            for (size_t i = 0; i < events.size(); ++i)
            {
                ASSERT_NE (events[i].pitch, 67) << events[i];
                ASSERT_NE (events[i].pitch, 69) << events[i];
                if (events[i].pitch != 64 || events[i].status != kOn)
                    continue;

                ++crossingStarts;
                // The end of the pass the note started in. For example, a note-on at 84000 gives
                // (0 + 1) × 96000 = 96000, and one at 180000 gives 192000.
                const auto passEnd = (events[i].sample / kLoop + 1) * kLoop;
                // The next event on pitch 64 must be a note-off, not a second note-on, and it must
                // land no later than that pass end.
                auto next = std::find_if (events.begin() + (long) i + 1, events.end(), [] (const TimedEvent& e)
                                          { return e.pitch == 64; });
                ASSERT_NE (next, events.end()) << "no note-off for " << events[i];
                EXPECT_NE (next->status, kOn) << "the crossing note was not ended before " << *next;
                EXPECT_LE (next->sample, passEnd) << "the crossing note ended after its pass";
            }
            // Looping starts the crossing note at 84000 and 180000; its third start, at 276000,
            // lies past the 240000 run. One pass starts it only once.
            if (looping)
                EXPECT_GE (crossingStarts, 2);
            else
                EXPECT_EQ (crossingStarts, 1);
        }
    }
}
