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

// Pitch order: pitch, then start, then longer first.
inline bool comesBeforeInPitch (const PreviewNote& a, const PreviewNote& b) noexcept
{
    if (a.noteNumber != b.noteNumber)
        return a.noteNumber < b.noteNumber;
    if (a.startStep != b.startStep)
        return a.startStep < b.startStep;
    return a.lengthSteps > b.lengthSteps;
}

// The lambdas let the sorts inline the comparisons (a function pointer would be called per compare);
// the generator sorts twice per loop.
inline void sortByTime (NoteList& notes)
{
    std::sort (notes.begin(), notes.end(), [] (const PreviewNote& a, const PreviewNote& b)
               { return comesBeforeInTime (a, b); });
}

inline void sortByPitch (NoteList& notes)
{
    std::sort (notes.begin(), notes.end(), [] (const PreviewNote& a, const PreviewNote& b)
               { return comesBeforeInPitch (a, b); });
}
} // namespace tollvane
