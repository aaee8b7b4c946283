// The capture ring's sequence lock: what a copy may return while the audio thread writes.
#include "engine/CaptureRing.h"

#include <gtest/gtest.h>

#include <thread>

using tollvane::CaptureRing;
using tollvane::NoteList;

TEST (CaptureRing, DropsNotesOnceFull)
{
    auto ring = std::make_unique<CaptureRing>();
    ring->beginWrite();
    for (int i = 0; i < CaptureRing::capacity; ++i)
        ASSERT_TRUE (ring->append ({ i, 1, 60, 0.5f }));
    EXPECT_FALSE (ring->append ({ -1, 1, 61, 0.5f }));
    ring->endWrite();

    NoteList copy;
    EXPECT_TRUE (ring->copyTo (copy));
    ASSERT_EQ ((int) copy.size(), CaptureRing::capacity);
    EXPECT_EQ (copy.back().startStep, CaptureRing::capacity - 1);
}

TEST (CaptureRing, MakesNoCopyWhileABurstStaysOpen)
{
    auto ring = std::make_unique<CaptureRing>();
    ring->beginWrite();
    ring->append ({ 0, 1, 60, 0.5f });
    ring->endWrite();

    ring->beginWrite();
    ring->append ({ 1, 1, 62, 0.5f });

    NoteList copy { { 9, 9, 9, 0.9f } };
    EXPECT_FALSE (ring->copyTo (copy));
    EXPECT_TRUE (copy.empty());

    ring->endWrite();
    EXPECT_TRUE (ring->copyTo (copy));
    EXPECT_EQ (copy.size(), 2u);
}

namespace
{
// The writer encodes enough in every note to tell a published state from a torn one:
// startStep = the slot's index, lengthSteps = the count at the end of the note's burst,
// noteNumber = how many clears came before it. Every fourth burst starts a new session as the
// audio thread's reset does, overwriting the slots a reader may be copying.
void writeEncodedBurst (CaptureRing& ring, int burst, int& clears)
{
    ring.beginWrite();
    if (burst % 4 == 0)
    {
        ring.clear();
        ++clears;
    }
    const auto first = ring.size();
    const auto last = first + 200 + (burst % 7) * 300;
    for (int index = first; index < last; ++index)
        ring.append ({ index, last, clears, 0.5f });
    ring.endWrite();
}

bool slotsHoldTheirIndices (const NoteList& copy)
{
    for (size_t i = 0; i < copy.size(); ++i)
        if (copy[i].startStep != (int) i)
            return false;
    return true;
}

// A state the writer published: notes of one session, ending exactly where a burst ended.
bool isPublishedState (const NoteList& copy)
{
    if (copy.empty())
        return true;
    if (! slotsHoldTheirIndices (copy) || copy.back().lengthSteps != (int) copy.size())
        return false;
    for (const auto& n : copy)
        if (n.noteNumber != copy.front().noteNumber)
            return false;
    return true;
}
} // namespace

TEST (CaptureRing, CopiesTakenDuringWritesAreStatesTheWriterPublished)
{
    auto ring = std::make_unique<CaptureRing>();
    constexpr int copies = 2000;

    // The writer starts a burst each time the reader announces a copy, so bursts land inside
    // copies far more often than free-running threads would manage.
    std::atomic<int> copyRequests { 0 };
    std::atomic<int> burstsStarted { 0 };
    std::atomic<bool> readerDone { false };

    std::thread writer ([&]
                        {
                            int clears = 0;
                            for (int burst = 1; ! readerDone.load();)
                            {
                                if (copyRequests.load() < burst)
                                {
                                    std::this_thread::yield();
                                    continue;
                                }
                                burstsStarted.store (burst);
                                writeEncodedBurst (*ring, burst++, clears);
                            } });

    int lastClears = -1;
    int lastSize = 0;
    NoteList copy;
    for (int iteration = 1; iteration <= copies; ++iteration)
    {
        while (burstsStarted.load() < iteration - 1)
            std::this_thread::yield();
        copyRequests.store (iteration);

        const auto checked = ring->copyTo (copy);

        // Even the unchecked fallback reads only values the writer stored.
        ASSERT_TRUE (slotsHoldTheirIndices (copy)) << "iteration " << iteration;
        if (! checked || copy.empty())
            continue;

        ASSERT_TRUE (isPublishedState (copy)) << "iteration " << iteration << ", " << copy.size() << " notes";

        // Copies follow the writer forwards: never an older session, never a shrunken ring.
        const auto clears = copy.front().noteNumber;
        ASSERT_TRUE (clears > lastClears || (clears == lastClears && (int) copy.size() >= lastSize));
        lastClears = clears;
        lastSize = (int) copy.size();
    }

    readerDone.store (true);
    writer.join();
}
