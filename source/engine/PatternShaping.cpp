// Passes that walk the layered list in order, drawing per note: section character, swing,
// humanize, then density.
#include "engine/PatternContext.h"

namespace tollvane::pattern
{
namespace
{
    enum class Shaped
    {
        keep,
        drop
    };

    // May change the note, may append an extra note to out ahead of it, and returns drop to leave
    // the note out. Draws are taken only on the steps each section tests.
    Shaped applySection (PreviewNote& note, NoteList& out, const PatternSettings& settings, PatternDraws& draws)
    {
        switch (settings.section)
        {
            case verse:
                // In a verse, notes on steps 6 and 14 of a bar are dropped with chance 0.24. The
                // rest are softened slightly.
                if (note.startStep % 8 == 6 && draws.next() < 0.24f)
                    return Shaped::drop;
                note.velocity *= 0.95f;
                return Shaped::keep;

            case chorus:
                note.velocity = clampVelocity (note.velocity * 1.08f);
                if (note.startStep % 16 == 14 && note.noteNumber <= 72)
                {
                    // A lift an octave up just before the downbeat, outside swing and humanize.
                    out.push_back ({ note.startStep, 1, std::max (note.noteNumber, 24) + 12, clampVelocity (note.velocity * 0.72f) });
                }
                return Shaped::keep;

            case drop:
                // In a drop, notes on the third sixteenth of a beat are cut to one step with
                // chance 0.65.
                if (note.startStep % 4 == 2 && draws.next() < 0.65f)
                    note.lengthSteps = 1;
                return Shaped::keep;

            default: // break
                // In a break, notes off the half-bar downbeats are dropped with chance 0.42.
                // Survivors are capped at two steps and softened.
                if (note.startStep % 8 != 0 && draws.next() < 0.42f)
                    return Shaped::drop;
                note.lengthSteps = std::min (note.lengthSteps, 2);
                note.velocity *= 0.88f;
                return Shaped::keep;
        }
    }

    // The raw swing picks the band. The fraction s (raw/75) sets the strength inside the band; raw
    // 20 is band 1 with s ≈ 0.27.
    int swingBand (float rawSwing) noexcept
    {
        if (rawSwing < 10.0f)
            return 0;
        if (rawSwing < 30.0f)
            return 1;
        return rawSwing < 47.0f ? 2 : 3;
    }

    // Returns the step offset the swing gives the note: 0, +1 (later) or -1 (earlier).
    int swingOffset (int positionInBeat, const PatternSettings& settings, PatternDraws& draws)
    {
        const auto s = settings.s;
        // Band 1 delays the second sixteenth of a beat. Band 2 delays the second and third. Band 3
        // also pulls the fourth one step earlier. Only positions the band can move take a draw.
        switch (swingBand (settings.swingRaw))
        {
            case 1:
                if (positionInBeat == 1)
                    return draws.next() < std::fma (0.3f, s, 0.52f) ? 1 : 0;
                return 0;
            case 2:
                if (positionInBeat == 1)
                    return draws.next() < std::fma (0.2f, s, 0.22f) ? 1 : 0;
                if (positionInBeat == 2)
                    return draws.next() < std::fma (0.28f, s, 0.58f) ? 1 : 0;
                return 0;
            case 3:
                if (positionInBeat == 3)
                    return draws.next() < std::fma (0.2f, s, 0.35f) ? -1 : 0;
                if (positionInBeat == 1)
                    return draws.next() < 0.75f ? 1 : 0;
                return 0;
            default:
                return 0;
        }
    }

    void applySwing (PreviewNote& note, const PatternSettings& settings, PatternDraws& draws)
    {
        const auto loop = settings.loopSteps;
        // Notes on the first or last step of the loop are never swung, so swing cannot move a note
        // out of the loop.
        if (note.startStep < 1 || note.startStep >= loop - 1)
            return;

        const auto offset = swingOffset (note.startStep % kStepsPerBeat, settings, draws);
        if (offset == 0)
            return;

        const auto target = std::min (note.startStep + offset, loop - 1);
        // A later start shortens the note by the same amount, so its end stays put, down to one
        // step. An earlier start keeps the length.
        if (target > note.startStep)
            note.lengthSteps = std::max (note.lengthSteps - (target - note.startStep), 1);
        note.startStep = target;
        note.velocity = clampVelocity (note.velocity * 1.03f);
    }

    void applyNaturalMoves (PreviewNote& note, int loop, PatternDraws& draws)
    {
        // The position check comes before the draw. A move goes one step later with chance 0.6,
        // otherwise one step earlier.
        if (note.startStep > 0 && note.startStep < loop - 1 && draws.next() < 0.38f)
            note.startStep = std::min (loop - 1, draws.next() < 0.6f ? note.startStep + 1 : note.startStep - 1);
        if (draws.next() < 0.36f)
            note.lengthSteps = std::max (1, draws.nextBit() ? note.lengthSteps + 1 : note.lengthSteps - 1);
        // Velocity moves by at most ±0.12; shapeNotes clamps it afterwards.
        if (draws.next() < 0.5f)
            note.velocity = std::fma (draws.next() - 0.5f, 0.24f, note.velocity);
    }

    void applyLooseMoves (PreviewNote& note, int loop, PatternDraws& draws)
    {
        if (note.startStep > 0 && note.startStep < loop - 1 && draws.next() < 0.82f)
        {
            const auto r = draws.next();
            // r below 0.48 moves the note one step later, below 0.7 one step earlier, and
            // otherwise two steps later, capped at the loop's last step.
            note.startStep = std::min (loop - 1, note.startStep + (r < 0.48f ? 1 : r < 0.7f ? -1
                                                                                            : 2));
        }
        if (draws.next() < 0.64f)
            note.lengthSteps = std::max (1, draws.next() < 0.55f ? note.lengthSteps + 1 : note.lengthSteps - 1);
        if (draws.next() < 0.82f)
            note.velocity = std::fma (draws.next() - 0.5f, 0.38f, note.velocity);
    }

    void applyHumanize (PreviewNote& note, const PatternSettings& settings, PatternDraws& draws)
    {
        const auto raw = settings.humanizeRaw;
        // Below 15 only velocity moves, by at most ±0.04. From 15 to 75 the natural moves apply,
        // and from 75 up the loose ones.
        if (raw < 15.0f)
        {
            if (draws.next() < 0.12f)
                note.velocity = std::fma (draws.next() - 0.5f, 0.08f, note.velocity);
        }
        else if (raw < 75.0f)
        {
            applyNaturalMoves (note, settings.loopSteps, draws);
        }
        else
        {
            applyLooseMoves (note, settings.loopSteps, draws);
        }
    }
} // namespace

NoteList shapeNotes (const NoteList& notes, const PatternSettings& settings, PatternDraws& draws)
{
    NoteList out;
    out.reserve (notes.capacity());
    // Each note is copied, then goes through section, swing and humanize in that order. A dropped
    // note takes no swing or humanize draws.
    for (auto note : notes)
    {
        if (applySection (note, out, settings, draws) == Shaped::drop)
            continue;
        applySwing (note, settings, draws);
        applyHumanize (note, settings, draws);
        // Humanize can push velocity outside 0.2..1, so it is clamped again here.
        note.velocity = clampVelocity (note.velocity);
        out.push_back (note);
    }
    return out;
}

NoteList applyDensity (const NoteList& notes, const PatternSettings& settings, PatternDraws& draws)
{
    const auto d = settings.d;
    NoteList out;
    out.reserve (notes.capacity());

    for (const auto& note : notes)
    {
        if (d < 0.33f)
        {
            // Sparse: thin out everything but the low notes on the beat.
            const auto onBeatLow = note.startStep % kStepsPerBeat == 0 && note.noteNumber < 60;
            // Low notes on the beat are never thinned and take no draw. At d = 0.1 the others are
            // dropped with chance 0.45 − 0.09 = 0.36.
            if (! onBeatLow && draws.next() < std::fma (-0.9f, d, 0.45f))
                continue;
        }
        else if (d > 0.72f)
        {
            // Busy: ghost notes one step after even steps.
            if (note.startStep % 2 == 0 && draws.next() < (d - 0.72f) * 0.75f)
                out.push_back ({ std::min (note.startStep + 1, settings.loopSteps - 1), 1, note.noteNumber, clampVelocity (note.velocity * 0.74f) });
        }
        out.push_back (note);
    }
    return out;
}
} // namespace tollvane::pattern
