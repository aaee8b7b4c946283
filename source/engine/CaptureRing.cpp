/*
 * A fixed array of note slots written by one writer inside sequence-counter bursts: beginWrite
 * turns the counter odd, endWrite turns it even again, and append and clear in between publish
 * slots and a count. copyTo retries a copy up to five times until the counter was even and
 * unchanged around it. copyWhole keeps calling copyTo with growing pauses for up to two seconds.
 * append stops at capacity; only clear starts over from the first slot.
 */
#include "engine/CaptureRing.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tollvane
{
CaptureRing::CaptureRing() noexcept = default;

void CaptureRing::beginWrite() noexcept
{
    sequence.fetch_add (1, std::memory_order_relaxed);
    // Keeps the slot stores below from being seen before the counter turned odd.
    std::atomic_thread_fence (std::memory_order_release);
}

// Release, so a reader that sees the even value also sees every slot and count store of the burst.
void CaptureRing::endWrite() noexcept { sequence.fetch_add (1, std::memory_order_release); }

bool CaptureRing::append (const PreviewNote& note) noexcept
{
    const auto index = count.load (std::memory_order_relaxed);
    // When full, the note is dropped and false returned; nothing is overwritten.
    if (index >= capacity)
        return false;

    auto& slot = slots[(size_t) index];
    slot.startStep.store (note.startStep, std::memory_order_relaxed);
    slot.lengthSteps.store (note.lengthSteps, std::memory_order_relaxed);
    slot.noteNumber.store (note.noteNumber, std::memory_order_relaxed);
    slot.velocity.store (note.velocity, std::memory_order_relaxed);
    count.store (index + 1, std::memory_order_release);
    return true;
}

// Old slot contents stay behind but lie past the count, so they are never copied.
void CaptureRing::clear() noexcept { count.store (0, std::memory_order_release); }

void CaptureRing::copyUnchecked (NoteList& out) const
{
    const auto n = std::clamp (count.load (std::memory_order_acquire), 0, capacity);
    out.clear();
    out.reserve ((size_t) n);

    for (int i = 0; i < n; ++i)
    {
        const auto& slot = slots[(size_t) i];
        out.push_back ({ slot.startStep.load (std::memory_order_relaxed),
                         slot.lengthSteps.load (std::memory_order_relaxed),
                         slot.noteNumber.load (std::memory_order_relaxed),
                         slot.velocity.load (std::memory_order_relaxed) });
    }
}

bool CaptureRing::copyTo (NoteList& out) const
{
    // Cleared first, so if the counter stays odd through every attempt the result is an empty list
    // and false.
    out.clear();

    for (int attempt = 0; attempt < 5; ++attempt)
    {
        const auto before = sequence.load (std::memory_order_acquire);
        // An odd counter means a burst is under way; the attempt is spent without copying or
        // waiting.
        if ((before & 1) != 0)
            continue;

        copyUnchecked (out);
        // Keeps the slot loads from being reordered after the second counter read.
        std::atomic_thread_fence (std::memory_order_acquire);

        if (sequence.load (std::memory_order_relaxed) == before)
            return true;
    }

    // A writer kept the counter moving through every attempt: settle for one more copy.
    if ((sequence.load (std::memory_order_acquire) & 1) == 0)
        copyUnchecked (out);
    // False even after the extra copy, which may be torn; a caller that keeps it accepts that.
    return false;
}

bool CaptureRing::copyWhole (NoteList& out) const
{
    using namespace std::chrono;
    // The deadline is checked only after a failed attempt, so a copy that succeeds late still
    // counts.
    const auto giveUpAt = steady_clock::now() + seconds (2);
    auto pause = microseconds (250);

    for (int attempt = 0;; ++attempt)
    {
        if (copyTo (out))
            return true;
        if (steady_clock::now() > giveUpAt)
            return false;

        // The first retry only yields; later ones sleep 250, 500, 1000 and 2000 microseconds, then
        // 4000 each time.
        if (attempt == 0)
        {
            std::this_thread::yield();
            continue;
        }
        std::this_thread::sleep_for (pause);
        pause = std::min (pause * 2, microseconds (4000));
    }
}
} // namespace tollvane
