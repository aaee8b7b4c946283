#pragma once

#include "processor/PreviewPlayback.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace tollvane
{
// The notes the MIDI edition has sent downstream and not yet ended, one flag per pitch on
// channel 1. Everything it sends passes through here, so each note-on it sends gets exactly one
// note-off, whatever the preview's own bookkeeping did (a stop, a regenerated loop, a bypass).
class SentMidiNotes
{
public:
    // Copies the note-ons and note-offs of `played` to `out` on channel 1, in order: a note-on for
    // a pitch still sounding ends it first (as the preview synthesiser retriggers it); a note-off
    // for a pitch not sounding is dropped. Allocates nothing unless `out` has to grow.
    void forward (const juce::MidiBuffer& played, juce::MidiBuffer& out) noexcept;

    // A note-off at `offset` for every pitch sounding: only what was sent, never "all notes off",
    // which some instruments take as a panic.
    void releaseAll (juce::MidiBuffer& out, int offset) noexcept;

    bool anySounding() const noexcept;

private:
    ActiveNotes sounding {};
};
} // namespace tollvane
