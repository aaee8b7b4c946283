#pragma once

#include "engine/PreviewNote.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace tollvane
{
constexpr int kMidiTicksPerQuarterNote = 960;
constexpr int kMidiTicksPerStep = kMidiTicksPerQuarterNote / kStepsPerBeat;

// MIDI file time of a step position (a sixteenth note is 240 ticks).
constexpr juce::int64 ticksAtStep (juce::int64 step) noexcept { return step * kMidiTicksPerStep; }

// Appends the loop as one track (notes on channel 1, nothing else) to `file` at 960 ticks per
// quarter note, ending exactly at the loop end so that a clip made from it is one loop long.
// Pitches are moved by `transposeSemitones` and held inside 0..127.
void buildPreviewMidiFile (const NoteList& notes, int lengthSteps, juce::MidiFile& file, int transposeSemitones);
} // namespace tollvane
