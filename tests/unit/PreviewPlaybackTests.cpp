// Internal playback scheduling driven directly: which events land at which sample offsets.
#include "processor/BlockTiming.h"
#include "processor/PreviewPlayback.h"
#include "unit/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using tollvane::NoteList;
using tollvane::test::TimedEvent;

namespace
{
// 120 BPM at 48 kHz: 6000 samples a step, 96000 a one-bar pass, a 1200-sample early cut.
constexpr juce::int64 kStep = 6000;
// 96000 samples, the loop length used by every window here.
constexpr juce::int64 kBar = 16 * kStep;

// Builds the window for one host block of the one-bar pattern at 120 BPM and 48 kHz. Only the
// block position, its size, looping and transposition vary between tests.
tollvane::PlaybackWindow windowAt (juce::int64 blockStart, int numSamples, bool looping, int transpose = 0)
{
    tollvane::PlaybackWindow window;
    window.blockStart = blockStart;
    window.numSamples = numSamples;
    window.samplesPerStep = kStep;
    window.loopLength = kBar;
    window.earlyCut = tollvane::earlyCutSamples (48000.0);
    window.transpose = transpose;
    window.looping = looping;
    return window;
}

// Status bytes on MIDI channel 1, as they appear in TimedEvent.
constexpr int kOn = 0x90, kOff = 0x80;
} // namespace

TEST (PreviewPlayback, ConvertsTheTempoToWholeSamplesPerStep)
{
    struct Case
    {
        double bpm, sampleRate;
        juce::int64 samplesPerStep;
    };
    // 48000 × 60 / 120 / 4 gives 6000 samples a step, and 90 BPM gives 8000. An absurd tempo still
    // yields at least one sample a step, so step arithmetic never divides by zero.
    const Case cases[] = {
        { 120.0, 48000.0, 6000 },
        { 120.0, 44100.0, 5512 }, // 5512.5 truncated
        { 90.0, 48000.0, 8000 },
        { 1e9, 48000.0, 1 }, // never below one sample
    };
    for (const auto& c : cases)
        EXPECT_EQ (tollvane::samplesPerStepFor (c.bpm, c.sampleRate), c.samplesPerStep) << c.bpm << " BPM at " << c.sampleRate;

    // 25 ms of samples: 48000 × 0.025 = 1200, and 44100 × 0.025 = 1102.5, truncated to 1102.
    EXPECT_EQ (tollvane::earlyCutSamples (48000.0), 1200);
    EXPECT_EQ (tollvane::earlyCutSamples (44100.0), 1102);
}

TEST (PreviewPlayback, PlacesEventsAtTheirSampleInsideTheBlock)
{
    struct Case
    {
        const char* name;
        NoteList notes;
        juce::int64 blockStart;
        int numSamples;
        bool looping;
        int transpose;
        std::vector<TimedEvent> expected; // offsets within the block
    };

    // Traces for these cases. Step 4 starts at 24000, which is 23552 + 448, and velocity 0.8 × 127
    // = 101.6 rounds to 102. The step-0 note ends at 6000, the exclusive end of the block at 5488,
    // so its note-off is clamped to offset 511. The crossing note is cut at 96000 − 1200 = 94800,
    // which is 94720 + 80. The next pass starts at 96000, which is 95744 + 256. Velocity 0.5 × 127
    // = 63.5 gives 64, and 0.2 gives 25.
    const Case cases[] = {
        { "note-on of step 4 in the block starting at 23552", { { 4, 2, 60, 0.8f } }, 23552, 512, false, 0, { { 448, kOn, 60, 102 } } },
        { "its note-off at 36000", { { 4, 2, 60, 0.8f } }, 35840, 512, false, 0, { { 160, kOff, 60, 0 } } },
        { "a note-off on the block end goes to the last sample", { { 0, 1, 60, 0.8f } }, 5488, 512, false, 0, { { 511, kOff, 60, 0 } } },
        { "and again at the start of the next block", { { 0, 1, 60, 0.8f } }, 6000, 512, false, 0, { { 0, kOff, 60, 0 } } },
        { "note crossing the loop end is cut 25 ms early", { { 15, 2, 62, 0.8f } }, 94720, 512, true, 0, { { 80, kOff, 62, 0 } } },
        { "no early cut when playing once", { { 15, 2, 62, 0.8f } }, 94720, 512, false, 0, {} },
        { "next pass starts inside the straddling block", { { 0, 1, 64, 1.0f } }, 95744, 512, true, 0, { { 256, kOn, 64, 127 } } },
        { "one-shot does not start a second pass", { { 0, 1, 64, 1.0f } }, 95744, 512, false, 0, {} },
        { "transposition above 127 clamps", { { 0, 1, 120, 0.5f } }, 0, 512, false, 10, { { 0, kOn, 127, 64 } } },
        { "transposition below 0 clamps", { { 0, 1, 5, 0.5f } }, 0, 512, false, -10, { { 0, kOn, 0, 64 } } },
        { "velocity above 1 clamps", { { 0, 1, 60, 1.7f } }, 0, 512, false, 0, { { 0, kOn, 60, 127 } } },
        { "velocity 0.2 rounds down", { { 0, 1, 60, 0.2f } }, 0, 512, false, 0, { { 0, kOn, 60, 25 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The per-pitch sounding flags start all false, so each case sees only the events its own
        // block schedules.
        tollvane::ActiveNotes active {};
        juce::MidiBuffer midi;
        tollvane::schedulePlaybackEvents (c.notes, windowAt (c.blockStart, c.numSamples, c.looping, c.transpose), active, midi);
        EXPECT_EQ (tollvane::test::eventsOf (midi), c.expected);
    }
}

// The early cut sends a note-off but keeps the pitch marked. Only a block that contains the pass
// end, 95744 to 96256 here, sends a second note-off at offset 256 and clears the mark.
TEST (PreviewPlayback, CutsSoundingPitchesExactlyAtTheLoopBoundaryOnlyWhenABlockStraddlesIt)
{
    const NoteList notes { { 15, 2, 62, 0.8f } };

    tollvane::ActiveNotes active {};
    active[62] = true; // started at 90000, still sounding after the early cut
    juce::MidiBuffer midi;
    tollvane::schedulePlaybackEvents (notes, windowAt (94720, 512, true), active, midi);
    EXPECT_TRUE (active[62]) << "the early cut leaves the pitch marked";

    midi.clear();
    tollvane::schedulePlaybackEvents (notes, windowAt (95744, 512, true), active, midi);
    EXPECT_EQ (tollvane::test::eventsOf (midi), (std::vector<TimedEvent> { { 256, kOff, 62, 0 } }));
    EXPECT_FALSE (active[62]);

    // A block that ends exactly on the pass end sends nothing at the boundary.
    active[62] = true;
    midi.clear();
    // This block covers 95520 to 96000 and excludes its end sample, so the boundary lies outside
    // it and the mark survives.
    tollvane::schedulePlaybackEvents (notes, windowAt (kBar - 480, 480, true), active, midi);
    EXPECT_TRUE (tollvane::test::eventsOf (midi).empty());
    EXPECT_TRUE (active[62]);
}

// The marks are cleared by note-offs, not by the block. Pitch 60 ends at 6000, inside the block
// from 5632 to 6144. Pitch 67 runs to 24000, so it stays marked.
TEST (PreviewPlayback, TracksWhichPitchesItLeftSounding)
{
    const NoteList notes { { 0, 1, 60, 0.8f }, { 0, 4, 67, 0.8f } };
    tollvane::ActiveNotes active {};
    juce::MidiBuffer midi;

    tollvane::schedulePlaybackEvents (notes, windowAt (0, 512, true), active, midi);
    EXPECT_TRUE (active[60] && active[67]);

    tollvane::schedulePlaybackEvents (notes, windowAt (5632, 512, true), active, midi);
    EXPECT_FALSE (active[60]);
    EXPECT_TRUE (active[67]);
}

// The returned position is the block end, for example 47488 + 512 = 48000, which gives progress
// 0.5. A one-shot block whose end reaches 96000 reports finished with position and progress at 0.
// Looping keeps 96256 as the position and wraps only the progress, to 256 / 96000. At 4096 passes
// the position comes back as 512, the offset into the pass.
TEST (PreviewPlayback, AdvancesTheClockAndEndsAOneShotPass)
{
    struct Case
    {
        const char* name;
        juce::int64 blockStart;
        bool looping;
        juce::int64 position;
        float progress;
        bool finished;
    };
    const Case cases[] = {
        { "one-shot, halfway", 47488, false, 48000, 0.5f, false },
        { "one-shot, block reaching the end", 95744, false, 0, 0.0f, true },
        { "one-shot, block ending exactly on the end", kBar - 512, false, 0, 0.0f, true },
        { "looping wraps the progress", 95744, true, 96256, 256.0f / 96000.0f, false },
        { "looping folds back after 4096 passes", kBar * 4096, true, 512, 512.0f / 96000.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto advance = tollvane::advancePlayback (c.blockStart, 512, kBar, c.looping);
        EXPECT_EQ (advance.position, c.position);
        EXPECT_FLOAT_EQ (advance.progress, c.progress);
        EXPECT_EQ (advance.finished, c.finished);
    }
}
