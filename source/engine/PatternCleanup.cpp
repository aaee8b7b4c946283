// Passes that finish the loop: a groove when nothing survived, the cadence and the final limits.
#include "engine/NoteOrder.h"
#include "engine/PatternContext.h"

namespace tollvane::pattern
{
void addFallbackGroove (NoteList& notes, const PatternSettings& settings)
{
    for (int step = 0; step < settings.loopSteps; step += kStepsPerBeat)
        notes.push_back ({ step, 2, clampPitch (settings.root - 12), 0.7f });
    for (int step = 2; step < settings.loopSteps; step += kStepsPerBeat)
        notes.push_back ({ step, 2, clampPitch (settings.root + 3), 0.64f });
}

void addCadence (NoteList& notes, const PatternSettings& settings)
{
    const auto loop = settings.loopSteps;
    const auto root = settings.root;
    const auto melody = settings.mode == melodyMode;
    const auto bassRoot = clampPitch (root - 12);
    const auto top = clampPitch (root + (melody ? 12 : 0));
    const auto pitchClass = [root] (int pitch)
    { return floorMod (pitch - root, 12); };

    // The loop should end on the tonic: look for a low root or fifth and a high root or third
    // in the last beat, and add what is missing two steps before the end.
    const auto lastBeat = std::max (loop, 4) - 4;
    auto bassResolved = false;
    auto topResolved = false;
    for (const auto& note : notes)
    {
        if (note.startStep < lastBeat)
            continue;
        const auto pc = pitchClass (note.noteNumber);
        bassResolved = bassResolved || (note.noteNumber <= bassRoot + 5 && (pc == 0 || pc == 7));
        topResolved = topResolved || (note.noteNumber >= top - 12 && (pc == 0 || pc == 3));
    }

    const auto end = std::max (loop - 2, 0);
    const auto length = std::min (loop - end, 2);
    if (! bassResolved)
        notes.push_back ({ end, length, bassRoot, 0.74f });
    if (! topResolved)
    {
        const auto topPitch = clampPitch (root + (melody ? 12 : 0) + (settings.mode == chordMode ? 3 : 0));
        notes.push_back ({ end, length, topPitch, melody ? 0.68f : 0.62f });
    }

    // Anything else sounding at the very end is softened and shortened so the tonic rings out.
    for (auto& note : notes)
    {
        const auto pc = pitchClass (note.noteNumber);
        if (note.startStep >= loop - 2 && pc != 0 && pc != 3 && pc != 7)
        {
            note.velocity *= 0.82f;
            note.lengthSteps = std::min (note.lengthSteps, 1);
        }
    }
}

void clampIntoLoop (NoteList& notes, const PatternSettings& settings)
{
    const auto loop = settings.loopSteps;
    for (auto& note : notes)
    {
        note.startStep = std::clamp (note.startStep, 0, std::max (loop - 1, 0));
        note.lengthSteps = std::clamp (note.lengthSteps, 1, loop - note.startStep);
        note.noteNumber = clampPitch (note.noteNumber);
        note.velocity = clampVelocity (note.velocity);
    }
}
} // namespace tollvane::pattern
