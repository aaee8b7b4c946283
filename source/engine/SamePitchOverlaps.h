#pragma once

#include "engine/PreviewNote.h"

namespace tollvane
{
// Synthesisers and hosts pair note-ons with note-offs by pitch, so two notes of one pitch that
// overlap sound as one note, or as none, and a MIDI file holding them has zero-length notes.
// Notes of one pitch that start together become one note, as long and as loud as the larger of
// them, in the place of the first of them; every other note ends at the latest where the next
// note of its pitch starts. The notes keep their order. Pitches are compared as they sound: moved
// by `transposeSemitones` and held inside 0..127, where notes of different pitches may meet; the
// notes keep their own pitches. Neither playback nor export carries a note over the loop end (both
// cut it there), so a note never overlaps the next pass's notes and the loop length plays no part.
NoteList resolveSamePitchOverlaps (const NoteList& notes, int transposeSemitones = 0);
} // namespace tollvane
