/*
 * Tests NoteSnapshot, which holds a shared, immutable note list that a writer replaces with
 * publish and readers take with load or a scoped RealtimeRead. It also tests the four snapshots
 * the processor owns. The tests require that load never yields null, that a RealtimeRead keeps its
 * list alive while newer lists are published, and that a reader thread never sees a partly built
 * list.
 */
#include "engine/NoteSnapshot.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <thread>

using tollvane::NoteList;
using tollvane::NoteSnapshot;

namespace
{
// Builds count notes with consecutive starts from firstStart and pitches cycling through 60 to 71,
// so any list can be checked against its first note.
tollvane::NoteListPtr listOf (int firstStart, int count)
{
    NoteList notes;
    for (int i = 0; i < count; ++i)
        notes.push_back ({ firstStart + i, 1, 60 + (i % 12), 0.5f });
    return std::make_shared<const NoteList> (std::move (notes));
}
} // namespace

TEST (NoteSnapshot, StartsEmptyAndNeverPublishesNull)
{
    NoteSnapshot snapshot;
    ASSERT_NE (snapshot.load(), nullptr);
    EXPECT_TRUE (snapshot.load()->empty());

    snapshot.publish (listOf (0, 3));
    // After a null publish, load returns an empty list rather than the earlier three notes.
    snapshot.publish (nullptr);
    ASSERT_NE (snapshot.load(), nullptr);
    EXPECT_TRUE (snapshot.load()->empty());
}

TEST (NoteSnapshot, ARealtimeReadKeepsItsListWhileTheWriterMovesOn)
{
    NoteSnapshot snapshot;
    snapshot.publish (listOf (100, 4));

    NoteSnapshot::RealtimeRead read (snapshot);
    const auto* borrowed = &read.notes();

    // The writer drops every reference of its own; the borrowed list must stay intact (ASan
    // reports a use after free here if it does not).
    for (int i = 0; i < 50; ++i)
        snapshot.publish (listOf (i, 8));

    ASSERT_EQ (borrowed->size(), 4u);
    EXPECT_EQ ((*borrowed)[3].startStep, 103);
    EXPECT_EQ (snapshot.load()->front().startStep, 49);
}

TEST (NoteSnapshot, AReaderAlwaysSeesACompleteListUnderContention)
{
    NoteSnapshot snapshot;
    std::atomic<bool> done { false };

    std::thread reader ([&]
                        {
        while (! done.load())
        {
            NoteSnapshot::RealtimeRead read (snapshot);
            // A failed assertion below returns from the lambda and ends the reader thread; the
            // writer still sets done and joins.
            const auto& notes = read.notes();
            // Every published list is a run of consecutive starts with its length in the first note.
            for (size_t i = 1; i < notes.size(); ++i)
                ASSERT_EQ (notes[i].startStep, notes[0].startStep + (int) i);
        } });

    for (int i = 0; i < 20000; ++i)
        snapshot.publish (listOf (i, 1 + i % 32));

    done = true;
    reader.join();
}

TEST (ProcessorSnapshots, ConstructionPublishesListsAndARebuildFromEmptyStillCounts)
{
    QuillfenPluginAudioProcessor processor;
    for (auto* snapshot : { &processor.previewSourceSnapshot, &processor.previewProcessedSnapshot, &processor.capturedSourceSnapshot, &processor.capturedProcessedSnapshot })
        EXPECT_NE (snapshot->load(), nullptr);

    processor.previewSourceSnapshot.publish (nullptr);
    const auto version = processor.previewSnapshotVersion.load();
    // Rebuilding from an empty source still publishes, raising the version by exactly one.
    processor.rebuildPreviewProcessedSnapshot();

    ASSERT_NE (processor.getPreviewNotesSnapshot(), nullptr);
    EXPECT_TRUE (processor.getPreviewNotesSnapshot()->empty());
    EXPECT_EQ (processor.previewSnapshotVersion.load(), version + 1);
}
