#pragma once

#include "engine/PreviewNote.h"

#include <algorithm>

namespace tollvane
{
// Time order: start ascending, then pitch. Every published list is in this order.
inline bool comesBeforeInTime (const PreviewNote& a, const PreviewNote& b) noexcept
{
    if (a.startStep != b.startStep)
        return a.startStep < b.startStep;
    return a.noteNumber < b.noteNumber;
}

// Pitch order: pitch, then start, then longer first. The generator merges overlaps in this order.
inline bool comesBeforeInPitch (const PreviewNote& a, const PreviewNote& b) noexcept
{
    if (a.noteNumber != b.noteNumber)
        return a.noteNumber < b.noteNumber;
    if (a.startStep != b.startStep)
        return a.startStep < b.startStep;
    return a.lengthSteps > b.lengthSteps;
}

// Inline so the sorts in the generator's hot path can inline the comparisons.
inline void sortByTime (NoteList& notes) { std::sort (notes.begin(), notes.end(), comesBeforeInTime); }
inline void sortByPitch (NoteList& notes) { std::sort (notes.begin(), notes.end(), comesBeforeInPitch); }
} // namespace tollvane
