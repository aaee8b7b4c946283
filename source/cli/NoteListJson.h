#pragma once

#include "engine/PreviewNote.h"

#include <string>

namespace tollvane::cli
{
// The loop as JSON: its length in steps, the transposition the exports apply, and the notes as
// the plug-in holds them. Velocities are printed with nine significant digits, enough for the
// float to read back exactly.
std::string noteListToJson (const NoteList& notes, int lengthSteps, int transposeSemitones);
} // namespace tollvane::cli
