#pragma once

#include "engine/PreviewNote.h"

namespace tollvane
{
// Time order: start ascending, then pitch. Every published list is in this order.
bool comesBeforeInTime (const PreviewNote& a, const PreviewNote& b) noexcept;

// Pitch order: pitch, then start, then longer first. The generator merges overlaps in this order.
bool comesBeforeInPitch (const PreviewNote& a, const PreviewNote& b) noexcept;

void sortByTime (NoteList& notes);
void sortByPitch (NoteList& notes);
} // namespace tollvane
