/*
 * Sorts the notes' indices by sounding pitch, then start step, then list position, and walks them
 * holding a pointer to the last surviving note of the current pitch. Each later note of that pitch
 * is either folded into that note, when both start together, or becomes the new kept note after
 * the previous one is trimmed to end at its start. All changes go into a copy of the list. Folded
 * notes are only marked during the walk and are erased afterwards in one pass, so the notes that
 * remain keep their original order.
 */
#include "engine/SamePitchOverlaps.h"

#include <algorithm>
#include <numeric>

namespace tollvane
{
NoteList resolveSamePitchOverlaps (const NoteList& notes, int transposeSemitones)
{
    // With a transposition of +5, notes 124 and 126 both sound at 127, so they count as one pitch
    // here.
    const auto sounding = [transposeSemitones] (const PreviewNote& note)
    { return std::clamp (note.noteNumber + transposeSemitones, 0, 127); };

    // Each pitch's notes in time order; of notes starting together, the first in the list first.
    std::vector<size_t> byPitch (notes.size());
    std::iota (byPitch.begin(), byPitch.end(), (size_t) 0);
    std::sort (byPitch.begin(), byPitch.end(), [&notes, &sounding] (size_t a, size_t b)
               {
                   const auto& x = notes[a];
                   const auto& y = notes[b];
                   if (sounding (x) != sounding (y))
                       return sounding (x) < sounding (y);
                   if (x.startStep != y.startStep)
                       return x.startStep < y.startStep;
                   // std::sort is not stable, so this index tie-break is what makes the first
                   // listed note the kept one among notes that start together.
                   return a < b; });

    auto resolved = notes;
    std::vector<bool> mergedAway (notes.size(), false);
    PreviewNote* kept = nullptr; // the last note of the current pitch that stays
    for (const auto index : byPitch)
    {
        const auto& note = notes[index];
        if (kept != nullptr && sounding (*kept) == sounding (note))
        {
            if (kept->startStep == note.startStep)
            {
                kept->lengthSteps = std::max (kept->lengthSteps, note.lengthSteps);
                kept->velocity = std::max (kept->velocity, note.velocity);
                mergedAway[index] = true;
                continue;
            }
            // If the kept note starts at step 0 with length 8 and the next note starts at step 4,
            // the kept note is cut to length 4.
            if (kept->startStep + kept->lengthSteps > note.startStep)
                kept->lengthSteps = std::max (note.startStep - kept->startStep, 1);
        }
        // The pointer goes into `resolved`, not `notes`, so merges and trims land in the returned
        // copy; `resolved` is not resized until after the loop.
        kept = &resolved[index];
    }

    size_t index = 0;
    // The counter assumes the predicate sees each element once, front to back, so that
    // `mergedAway[index]` lines up with the element being tested.
    resolved.erase (std::remove_if (resolved.begin(), resolved.end(), [&] (const PreviewNote&)
                                    { return mergedAway[index++]; }),
                    resolved.end());
    return resolved;
}
} // namespace tollvane
