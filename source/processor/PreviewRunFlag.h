#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// Whether the preview plays, read and set like an atomic bool. Every set also counts a change, so
// the audio thread can end a one-shot pass only if no PLAY or STOP arrived while its block ran: a
// plain store from the audio thread would cancel a PLAY made during the pass's last block.
class PreviewRunFlag
{
public:
    using Token = juce::uint32; // bit 0: playing; the bits above count the changes

    bool load (std::memory_order order = std::memory_order_seq_cst) const noexcept { return plays (word.load (order)); }

    void store (bool playing, std::memory_order = std::memory_order_seq_cst) noexcept
    {
        auto current = word.load();
        while (! word.compare_exchange_weak (current, ((current + 2u) & ~1u) | (playing ? 1u : 0u)))
        {
        }
    }

    PreviewRunFlag& operator= (bool playing) noexcept
    {
        store (playing);
        return *this;
    }

    // Audio thread: the state at the start of a block, and the end of the pass played from it.
    Token token() const noexcept { return word.load(); }
    static bool plays (Token token) noexcept { return (token & 1u) != 0; }

    // Stops playback if nothing changed it since `seen` was taken; false when a PLAY or STOP came first.
    bool endPassStartedAt (Token seen) noexcept { return word.compare_exchange_strong (seen, seen & ~1u); }

private:
    std::atomic<Token> word { 0 };
};
