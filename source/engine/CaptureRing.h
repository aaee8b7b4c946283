#pragma once

#include "engine/PreviewNote.h"

#include <array>
#include <atomic>

namespace tollvane
{
// Notes closed by the audio thread during a capture, copied out by the message thread.
//
// The audio thread appends without allocating; each write burst is bracketed by two increments of
// `sequence` (odd while writing), and `count` is published with a release store after each append.
// Every field of a slot is a relaxed atomic, so a copy racing with a write reads stale or new
// values, never undefined ones; the sequence check tells the reader whether its copy is whole.
class CaptureRing
{
public:
    static constexpr int capacity = 16384;

    CaptureRing() noexcept;

    // Audio thread.
    void beginWrite() noexcept;
    void endWrite() noexcept;
    bool append (const PreviewNote& note) noexcept; // false when full: the note is dropped
    void clear() noexcept;

    // Message thread: up to five checked copies, then one unchecked copy while no write is under
    // way; `out` keeps the last copy made (empty if none was made). Returns true when `out` is known
    // to be a list the writer published, false when it comes from the unchecked fallback.
    bool copyTo (NoteList& out) const;

    // Message thread, for a copy that must be whole: a failed copy means a write pass was under way,
    // and a pass lasts one audio block at most, so this backs off (a yield, then pauses growing to
    // 4 ms) and tries again. Gives up only after about two seconds, when the audio thread must have
    // stopped inside a pass. Returns true with `out` holding a whole copy, or false.
    bool copyWhole (NoteList& out) const;

    int size() const noexcept { return count.load (std::memory_order_acquire); }
    int sequenceValue() const noexcept { return sequence.load (std::memory_order_acquire); }

private:
    struct Slot
    {
        std::atomic<int> startStep { 0 };
        std::atomic<int> lengthSteps { 1 };
        std::atomic<int> noteNumber { 60 };
        std::atomic<float> velocity { 0.8f };
    };

    void copyUnchecked (NoteList& out) const;

    std::array<Slot, capacity> slots;
    std::atomic<int> count { 0 };
    std::atomic<int> sequence { 0 };
};
} // namespace tollvane
