#pragma once

#include "engine/PreviewNote.h"

#include <array>
#include <atomic>

namespace tollvane
{
// The notes of a capture whose keys are still down, published by the audio thread.
//
// A session can be ended on the message thread before the audio thread's next block has closed
// the held notes; the commit reads them here and ends them where the capture clock stands, exactly
// as the audio thread's own flush will. The audio thread writes inside the capture ring's write
// bursts, so a reader validates a copy of both against the ring's sequence counter.
class CaptureOpenNotes
{
public:
    static constexpr int numPitches = 128;

    CaptureOpenNotes() noexcept { clear(); }

    // Audio thread, inside a write burst.
    void open (int pitch, int startStep, float velocity) noexcept;
    void close (int pitch) noexcept;
    void clear() noexcept;
    // Where a note still held would end if the session stopped now (rounded up to a whole step).
    void setEndStep (int step) noexcept { endStep.store (step, std::memory_order_relaxed); }

    // Message thread: appends every open note, ended at the published end step, and returns the
    // latest end among them (0 when none is open).
    int appendEndedNotes (NoteList& out) const;

private:
    std::array<std::atomic<int>, numPitches> startSteps; // -1 while the key is up
    std::array<std::atomic<float>, numPitches> velocities;
    std::atomic<int> endStep { 0 };
};
} // namespace tollvane
