/*
 * Defines the time and pitch orders for notes and sorts a list by either with std::sort. That sort
 * is not stable, so notes that are equal under the chosen order may end up in any order.
 */
#include "engine/NoteOrder.h"

#include <algorithm>

namespace tollvane
{
bool comesBeforeInTime (const PreviewNote& a, const PreviewNote& b) noexcept
{
    if (a.startStep != b.startStep)
        return a.startStep < b.startStep;
    return a.noteNumber < b.noteNumber;
}

bool comesBeforeInPitch (const PreviewNote& a, const PreviewNote& b) noexcept
{
    if (a.noteNumber != b.noteNumber)
        return a.noteNumber < b.noteNumber;
    if (a.startStep != b.startStep)
        return a.startStep < b.startStep;
    return a.lengthSteps > b.lengthSteps;
}

void sortByTime (NoteList& notes) { std::sort (notes.begin(), notes.end(), comesBeforeInTime); }

void sortByPitch (NoteList& notes) { std::sort (notes.begin(), notes.end(), comesBeforeInPitch); }
} // namespace tollvane
