#pragma once

#include "engine/PreviewNote.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace tollvane
{
// One audio block of internal playback, on the playback's own sample clock.
struct PlaybackWindow
{
    juce::int64 blockStart = 0;
    int numSamples = 0;
    juce::int64 samplesPerStep = 1;
    juce::int64 loopLength = 1; // samples in one pass, at least one
    juce::int64 earlyCut = 0; // how long before the loop end crossing notes are cut
    int transpose = 0;
    bool looping = false;
};

// Pitches whose note-on playback emitted and whose note-off it has not emitted yet.
using ActiveNotes = std::array<bool, 128>;

// The pitch a note plays at under `transpose`, and its note-on and note-off on channel 1.
int playedPitch (const PreviewNote& note, int transpose) noexcept;
void addNoteOn (juce::MidiBuffer& midi, int pitch, float velocity, int offset) noexcept;
void addNoteOff (juce::MidiBuffer& midi, int pitch, int offset) noexcept;

// Ends every pitch in `active` at `offset` with a note-off on channel 1.
void endActiveNotes (ActiveNotes& active, int offset, juce::MidiBuffer& midi) noexcept;

// Adds the note-ons and note-offs that `notes` produce inside the window to `midi` (channel 1),
// and keeps `active` up to date. Allocates nothing unless `midi` has to grow.
void schedulePlaybackEvents (const NoteList& notes, const PlaybackWindow& window, ActiveNotes& active, juce::MidiBuffer& midi) noexcept;

// Where the playback clock stands after a block, and whether a one-shot pass ended in it.
struct PlaybackAdvance
{
    juce::int64 position = 0;
    float progress = 0.0f;
    bool finished = false;
};

PlaybackAdvance advancePlayback (juce::int64 blockStart, int numSamples, juce::int64 loopLength, bool looping) noexcept;
} // namespace tollvane
