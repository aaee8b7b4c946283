#pragma once

#include "engine/KeyDetection.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <vector>

namespace tollvane
{
// The notes played into the plug-in lately, kept by the audio thread for DETECT KEY.
//
// The audio thread pairs note-ons with note-offs (any channel, as the capture pairs them) on its
// own sample clock and keeps the last `capacity` closed notes in a ring, overwriting the oldest;
// keys still down are kept per pitch. Nothing allocates. The writes of a block with MIDI are
// bracketed by two increments of `sequence` (odd while writing) and every shared field is a relaxed
// atomic, so the message thread's copy races harmlessly and the counter tells it whether the copy
// is whole.
class PlayedNoteWindow
{
public:
    // Half a minute of sixteenth-note chords of four notes at 120 BPM fits.
    static constexpr int capacity = 2048;

    PlayedNoteWindow() noexcept;

    // Audio thread, once per block: the notes the block brought (the host's and the on-screen
    // keyboard's), whether the capture recorded them, the block's length and how far back the
    // window reaches. A block without MIDI only moves the clock.
    void listen (const juce::MidiBuffer& host, const juce::MidiBuffer& keyboard, bool captured, int numSamples, juce::int64 windowSamples) noexcept;

    // Message thread: the notes inside the window, each with how long it sounded inside it (keys
    // still down count until now). False when no whole copy could be made; `out` is then empty.
    bool copyWindow (std::vector<HeardNote>& out) const;

    // True when the last note played was not one the capture recorded: the capture is then no
    // longer the latest of what was played.
    bool heardSinceCapture() const noexcept { return notCapturedNoteHeard.load (std::memory_order_relaxed); }

private:
    struct Slot
    {
        std::atomic<juce::int64> start { 0 }, end { 0 };
        std::atomic<int> pitch { 0 };
    };

    void hear (const juce::MidiBuffer& midi, bool captured) noexcept;
    void noteOn (int pitch, juce::int64 now) noexcept;
    void noteOff (int pitch, juce::int64 now) noexcept;
    bool copyOnce (std::vector<HeardNote>& out) const;

    std::array<Slot, capacity> ring;
    std::atomic<juce::int64> written { 0 }; // notes ever closed; the ring holds the last `capacity`
    std::array<std::atomic<juce::int64>, 128> heldSince; // start of the key still down, or -1
    std::atomic<juce::int64> clock { 0 }; // samples since the processor was made, at the block's end
    std::atomic<juce::int64> reach { 0 }; // samples the window reaches back from `clock`
    std::atomic<int> sequence { 0 };
    std::atomic<bool> notCapturedNoteHeard { false };
};
} // namespace tollvane
