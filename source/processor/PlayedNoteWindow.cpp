/*
 * Pairs played notes on the audio thread and hands the message thread a trimmed copy for key
 * estimation. hear stamps each three-byte message with the sample clock, noteOff moves a closed
 * note from heldSince into the ring, and copyWindow retries copyOnce until the sequence counter
 * shows no write interfered.
 */
#include "processor/PlayedNoteWindow.h"

#include "engine/WholeCopyRetry.h"

#include <algorithm>

namespace tollvane
{
PlayedNoteWindow::PlayedNoteWindow() noexcept
{
    // -1 marks a key not down; noteOff and copyOnce both test for a negative start.
    for (auto& start : heldSince)
        start.store (-1, std::memory_order_relaxed);
}

void PlayedNoteWindow::listen (const juce::MidiBuffer& host, const juce::MidiBuffer& keyboard, bool captured, int numSamples, juce::int64 windowSamples) noexcept
{
    // A block without MIDI leaves sequence even, so a copy running then is not failed by it.
    if (! host.isEmpty() || ! keyboard.isEmpty())
    {
        sequence.fetch_add (1, std::memory_order_relaxed);
        // Keeps the stores below from being seen before the counter turned odd.
        std::atomic_thread_fence (std::memory_order_release);
        hear (host, captured);
        hear (keyboard, captured);
        sequence.fetch_add (1, std::memory_order_release);
    }

    // Read together with the ring but outside its bracket: a copy that takes a newer clock only
    // counts the keys still down a block longer.
    clock.store (clock.load (std::memory_order_relaxed) + std::max (numSamples, 0), std::memory_order_relaxed);
    reach.store (std::max (windowSamples, (juce::int64) 1), std::memory_order_relaxed);
}

void PlayedNoteWindow::hear (const juce::MidiBuffer& midi, bool captured) noexcept
{
    // The clock before this block's length is added: an event at sample 100 of a block starting at
    // clock 48000 is stamped 48100.
    const auto blockStart = clock.load (std::memory_order_relaxed);

    for (const auto metadata : midi)
    {
        // Raw bytes: a juce::MidiMessage would put a long SysEx on the heap.
        const auto* data = metadata.data;
        if (metadata.numBytes != 3)
            continue;
        const auto kind = data[0] & 0xf0;
        const auto now = blockStart + std::max (metadata.samplePosition, 0);

        if (kind == 0x90 && data[2] != 0)
        {
            noteOn (data[1] & 0x7f, now);
            // Only the latest note-on sets the flag, so one uncaptured note after a capture is
            // enough to raise it.
            notCapturedNoteHeard.store (! captured, std::memory_order_relaxed);
        }
        else if (kind == 0x80 || kind == 0x90)
        {
            noteOff (data[1] & 0x7f, now);
        }
        else if (kind == 0xb0 && (data[1] == 120 || data[1] == 123))
        {
            // All sound off, all notes off: no note-offs follow for the keys still down.
            for (int pitch = 0; pitch < 128; ++pitch)
                noteOff (pitch, now);
        }
    }
}

void PlayedNoteWindow::noteOn (int pitch, juce::int64 now) noexcept
{
    // A key struck again while down ends its previous note here, as the capture does.
    noteOff (pitch, now);
    heldSince[(size_t) pitch].store (now, std::memory_order_relaxed);
}

void PlayedNoteWindow::noteOff (int pitch, juce::int64 now) noexcept
{
    auto& held = heldSince[(size_t) pitch];
    const auto start = held.load (std::memory_order_relaxed);
    // A note-off for a key not down writes nothing, so repeated offs and all-notes-off leave the
    // ring alone.
    if (start < 0)
        return;
    held.store (-1, std::memory_order_relaxed);

    const auto index = written.load (std::memory_order_relaxed);
    // Once capacity is passed the oldest slot is reused: the note with index 2048 lands in slot 0.
    auto& slot = ring[(size_t) (index % capacity)];
    slot.start.store (start, std::memory_order_relaxed);
    slot.end.store (now, std::memory_order_relaxed);
    slot.pitch.store (pitch, std::memory_order_relaxed);
    written.store (index + 1, std::memory_order_relaxed);
}

bool PlayedNoteWindow::copyOnce (std::vector<HeardNote>& out) const
{
    out.clear();
    const auto before = sequence.load (std::memory_order_acquire);
    if ((before & 1) != 0)
        return false;

    const auto now = clock.load (std::memory_order_relaxed);
    const auto from = now - reach.load (std::memory_order_relaxed);
    const auto keep = [&] (juce::int64 start, juce::int64 end, int pitch)
    {
        // Only the part inside the window counts: a note from 1000 to 5000 with now at 10000 and
        // reach 6000 gives from 4000 and 1000 samples heard.
        const auto heard = std::min (end, now) - std::max (start, from);
        if (heard > 0)
            out.push_back ({ pitch, (double) heard });
    };

    const auto total = written.load (std::memory_order_relaxed);
    for (auto i = std::max (total - (juce::int64) capacity, (juce::int64) 0); i < total; ++i)
    {
        const auto& slot = ring[(size_t) (i % capacity)];
        keep (slot.start.load (std::memory_order_relaxed), slot.end.load (std::memory_order_relaxed), slot.pitch.load (std::memory_order_relaxed));
    }
    for (int pitch = 0; pitch < 128; ++pitch)
        if (const auto start = heldSince[(size_t) pitch].load (std::memory_order_relaxed); start >= 0)
            keep (start, now, pitch);

    std::atomic_thread_fence (std::memory_order_acquire);
    // A changed counter means the audio thread wrote during the copy, so it is not whole.
    return sequence.load (std::memory_order_relaxed) == before;
}

bool PlayedNoteWindow::copyWindow (std::vector<HeardNote>& out) const
{
    // At most capacity closed notes and 128 held keys are pushed, so retries do not reallocate.
    out.reserve ((size_t) capacity + 128);
    if (retryUntilWholeCopy ([&]
                             { return copyOnce (out); }))
        return true;
    out.clear();
    return false;
}
} // namespace tollvane
