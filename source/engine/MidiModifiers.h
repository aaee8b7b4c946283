#pragma once

#include "engine/PreviewNote.h"

namespace tollvane
{
// Reverse mirrors every note inside the loop; legato stretches each note to the next later onset.
// Returns a new list in time order; without either flag, the input sorted, lengths untouched.
NoteList applyMidiModifiers (const NoteList& notes, int lengthSteps, bool reverse, bool legato);
} // namespace tollvane
