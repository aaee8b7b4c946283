/*
 * Applies reverse and legato to a copy of the notes inside a loop of at least one step. Mirroring
 * comes first, then the list is sorted by time, and legato runs last because it reads the next
 * onset from that order.
 */
#include "engine/MidiModifiers.h"

#include "engine/NoteOrder.h"

#include <algorithm>

namespace tollvane
{
namespace
{
    void mirrorInsideLoop (NoteList& notes, int loopLength)
    {
        for (auto& note : notes)
        {
            const auto end = std::clamp (note.startStep + note.lengthSteps, 0, loopLength);
            // With loop 16, a note at step 2 lasting 3 ends at 5 and moves to 11. The clamp to
            // loopLength - 1 puts a note ending at or before 0 on the last step.
            const auto newStart = std::clamp (loopLength - end, 0, loopLength - 1);
            note.lengthSteps = std::max (std::min (note.lengthSteps, loopLength - newStart), 1);
            note.startStep = newStart;
        }
    }

    void stretchToNextOnset (NoteList& notes, int loopLength)
    {
        // In time order, the next later onset is the first start after the current run of equal starts.
        for (size_t i = 0; i < notes.size(); ++i)
        {
            auto& note = notes[i];
            const auto next = std::find_if (notes.begin() + (std::ptrdiff_t) i + 1,
                                            notes.end(),
                                            [&note] (const PreviewNote& other)
                                            { return other.startStep > note.startStep; });
            if (next != notes.end())
                note.lengthSteps = next->startStep - note.startStep;

            // A note with no later onset keeps its length. Every note is then cut at the loop end
            // but kept at least 1 step long.
            note.lengthSteps = std::max (std::min (note.lengthSteps, loopLength - note.startStep), 1);
        }
    }
} // namespace

NoteList applyMidiModifiers (const NoteList& notes, int lengthSteps, bool reverse, bool legato)
{
    auto result = notes;
    const auto loopLength = std::max (lengthSteps, 1);

    if (reverse)
        mirrorInsideLoop (result, loopLength);

    sortByTime (result);

    if (legato)
        stretchToNextOnset (result, loopLength);

    return result;
}
} // namespace tollvane
