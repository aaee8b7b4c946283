/*
 * Keeps, for each MIDI pitch, the start step and velocity of a held note in relaxed atomics, plus
 * one shared end step. appendEndedNotes turns the held ones into notes ending there. The ordering
 * for readers comes from the capture ring's write-burst fences, not from these loads.
 */
#include "engine/CaptureOpenNotes.h"

#include <algorithm>

namespace tollvane
{
void CaptureOpenNotes::open (int pitch, int startStep, float velocity) noexcept
{
    // pitch must lie in 0 to 127; it indexes both arrays unchecked.
    velocities[(size_t) pitch].store (velocity, std::memory_order_relaxed);
    startSteps[(size_t) pitch].store (startStep, std::memory_order_relaxed);
}

void CaptureOpenNotes::close (int pitch) noexcept { startSteps[(size_t) pitch].store (-1, std::memory_order_relaxed); }

void CaptureOpenNotes::clear() noexcept
{
    for (auto& start : startSteps)
        start.store (-1, std::memory_order_relaxed);
    for (auto& velocity : velocities)
        velocity.store (0.8f, std::memory_order_relaxed);
    endStep.store (0, std::memory_order_relaxed);
}

int CaptureOpenNotes::appendEndedNotes (NoteList& out) const
{
    const auto end = endStep.load (std::memory_order_relaxed);
    auto latestEnd = 0;

    for (int pitch = 0; pitch < numPitches; ++pitch)
    {
        const auto start = startSteps[(size_t) pitch].load (std::memory_order_relaxed);
        if (start < 0)
            continue;

        // The same length rule as a note closed by its note-off: at least one step.
        const auto length = std::max (end - start, 1);
        out.push_back ({ start, length, pitch, velocities[(size_t) pitch].load (std::memory_order_relaxed) });
        latestEnd = std::max (latestEnd, start + length);
    }

    return latestEnd;
}
} // namespace tollvane
