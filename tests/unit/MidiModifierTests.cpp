/*
 * Checks applyMidiModifiers, which takes a note list, a loop length in steps and reverse and
 * legato flags, and returns a new list sorted by start and then pitch. It also checks the
 * processor switches that rerun it. Span and spansOf reduce notes to start and length so that most
 * cases compare timing only, and notesAt builds same-pitch notes at velocity 0.8. The switch tests
 * publish a source list, rebuild the processed snapshot, then toggle flags and read the
 * republished snapshot and its version counter.
 */
#include "engine/MidiModifiers.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

using tollvane::applyMidiModifiers;
using tollvane::NoteList;
using tollvane::PreviewNote;

namespace
{
struct Span
{
    int start, length;
    bool operator== (const Span& o) const { return start == o.start && length == o.length; }
};

std::ostream& operator<< (std::ostream& os, const Span& s) { return os << "{" << s.start << "," << s.length << "}"; }

std::vector<Span> spansOf (const NoteList& notes)
{
    std::vector<Span> spans;
    for (const auto& n : notes)
        spans.push_back ({ n.startStep, n.lengthSteps });
    return spans;
}

NoteList notesAt (std::initializer_list<Span> spans, int pitch = 60)
{
    NoteList notes;
    for (const auto& s : spans)
        notes.push_back ({ s.start, s.length, pitch, 0.8f });
    return notes;
}
} // namespace

TEST (MidiModifiers, MirrorsAndStretchesAsAMusicianExpects)
{
    struct Case
    {
        const char* name;
        NoteList input;
        int loop;
        bool reverse, legato;
        std::vector<Span> expected;
    };
    // Reverse mirrors each note in the loop: the start becomes loop minus (start plus length),
    // clamped at 0. So {0,4} in 16 becomes 12, {14,4} gives -2 and so 0, and {20,2} gives -6 and
    // so 0, keeping its length. Legato sets each length to the gap before the next onset, and the
    // last note ends no later than the loop end; a loop of 0 counts as 1 step. With both flags,
    // {0,2},{8,2} reverse to {14,2},{6,2}, are sorted, and the first then stretches to 8.
    const Case cases[] = {
        { "empty, both flags", {}, 16, true, true, {} },
        { "reverse start", notesAt ({ { 0, 4 } }), 16, true, false, { { 12, 4 } } },
        { "reverse note hanging over the end", notesAt ({ { 14, 4 } }), 16, true, false, { { 0, 4 } } },
        { "reverse last step", notesAt ({ { 15, 1 } }), 16, true, false, { { 0, 1 } } },
        { "reverse note past the loop", notesAt ({ { 20, 2 } }), 16, true, false, { { 0, 2 } } },
        { "no flags sorts only", notesAt ({ { 8, 3 }, { 0, 9 } }), 16, false, false, { { 0, 9 }, { 8, 3 } } },
        { "legato single note limited to loop end", notesAt ({ { 10, 12 } }), 16, false, true, { { 10, 6 } } },
        { "legato shortens to next onset", notesAt ({ { 0, 8 }, { 3, 1 } }), 16, false, true, { { 0, 3 }, { 3, 1 } } },
        { "legato zero loop length counts as one", notesAt ({ { 0, 4 } }), 0, false, true, { { 0, 1 } } },
        { "reverse then legato", notesAt ({ { 0, 2 }, { 8, 2 } }), 16, true, true, { { 6, 8 }, { 14, 2 } } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (spansOf (applyMidiModifiers (c.input, c.loop, c.reverse, c.legato)), c.expected) << c.name;
}

TEST (MidiModifiers, LegatoStretchesAChordToTheNextOnsetAndLeavesTheLastChordAlone)
{
    // The three notes at step 0 all stretch to the next onset at 12. At the last onset the 1-step
    // note stays 1, and the 7-step note is only cut to the loop end, 16 minus 12 giving 4.
    const NoteList chords = { { 0, 1, 60, 0.8f }, { 0, 2, 64, 0.8f }, { 0, 1, 67, 0.8f }, { 12, 1, 60, 0.8f }, { 12, 7, 64, 0.8f } };
    const auto result = applyMidiModifiers (chords, 16, false, true);

    ASSERT_EQ (result.size(), 5u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (result[(size_t) i].lengthSteps, 12);
    EXPECT_EQ (result[3].lengthSteps, 1);
    EXPECT_EQ (result[4].lengthSteps, 4);
}

TEST (MidiModifiers, ResultIsInTimeOrderWithPitchBreakingTies)
{
    // Velocities travel with their notes, so the comparison shows whole notes were reordered, not
    // just their starts.
    const NoteList notes = { { 4, 1, 67, 0.5f }, { 4, 1, 60, 0.6f }, { 0, 1, 72, 0.7f } };
    const auto result = applyMidiModifiers (notes, 16, false, false);
    EXPECT_EQ (result, (NoteList { { 0, 1, 72, 0.7f }, { 4, 1, 60, 0.6f }, { 4, 1, 67, 0.5f } }));
}

TEST (MidiModifierSwitches, TogglingRepublishesAndTwiceRestoresTheOriginal)
{
    QuillfenPluginAudioProcessor processor;
    processor.previewLengthSteps = 16;
    processor.previewSourceSnapshot.publish (std::make_shared<const NoteList> (notesAt ({ { 0, 4 }, { 6, 2 } })));
    processor.rebuildPreviewProcessedSnapshot();
    const auto original = *processor.getPreviewNotesSnapshot();
    const auto version = processor.previewSnapshotVersion.load();

    processor.setReverseMidiEnabled (true);
    // In 16 steps {0,4} mirrors to 12 and {6,2} to 8, and the result is re-sorted by start.
    EXPECT_EQ (spansOf (*processor.getPreviewNotesSnapshot()), (std::vector<Span> { { 8, 2 }, { 12, 4 } }));
    processor.setReverseMidiEnabled (true); // already on: nothing new is published
    EXPECT_EQ (processor.previewSnapshotVersion.load(), version + 1);

    processor.setReverseMidiEnabled (false);
    EXPECT_EQ (*processor.getPreviewNotesSnapshot(), original);
    EXPECT_EQ (processor.previewSnapshotVersion.load(), version + 2);

    processor.setLegatoEnabled (true);
    // Legato stretches the first note to the second onset at 6; the last note already ends inside
    // the loop and keeps its 2 steps.
    EXPECT_EQ (spansOf (*processor.getPreviewNotesSnapshot()), (std::vector<Span> { { 0, 6 }, { 6, 2 } }));
    processor.setLegatoEnabled (false);
    EXPECT_EQ (*processor.getPreviewNotesSnapshot(), original);
}

TEST (MidiModifierSwitches, ApplyToTheCaptureToo)
{
    QuillfenPluginAudioProcessor processor;
    processor.capturedLengthSteps = 32;
    processor.capturedSourceSnapshot.publish (std::make_shared<const NoteList> (notesAt ({ { 0, 4 } })));
    processor.rebuildCapturedProcessedSnapshot();

    processor.setReverseMidiEnabled (true);
    // The capture uses its own 32-step length, so {0,4} mirrors to 28.
    EXPECT_EQ (spansOf (*processor.getCapturedNotesSnapshot()), (std::vector<Span> { { 28, 4 } }));
}
