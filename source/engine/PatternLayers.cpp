// The notes of one bar: the bass line, then the layer of the play type.
#include "engine/PatternContext.h"
#include "engine/PatternTables.h"

namespace tollvane::pattern
{
namespace
{
    void addNote (NoteList& notes, int start, int length, int pitch, float velocity)
    {
        notes.push_back ({ start, length, pitch, velocity });
    }

    // Cuts a length so the note ends at the loop end. Start 30 with length 4 in a 32-step loop
    // gives 2.
    int playedLength (const PatternSettings& settings, int start, int length) noexcept
    {
        return std::min (settings.loopSteps - start, length);
    }
} // namespace

// Each beat takes one draw to decide whether it sounds. A sounding beat takes more draws for
// length, velocity, pickup and fifth. These draws are taken even when the note they decide is not
// added, so the draws for later notes stay the same.
void addBassLayer (NoteList& notes, const PatternSettings& settings, const BarContext& bar, PatternDraws& draws)
{
    const auto bassRoot = settings.root - 12;
    const auto z = bar.chordRoot;

    for (int beat = 0; beat < 4; ++beat)
    {
        const auto start = bar.start + kStepsPerBeat * beat;
        const auto left = settings.loopSteps - start;
        const auto oddBeat = (beat % 2) == 1;

        // Odd beats are a little less likely to sound. At d = 0.65, the even beats sound below
        // 0.46 × 0.65 + 0.46 = 0.759, and the odd beats below 0.679.
        const auto sounds = std::clamp (std::fma (0.46f, settings.d, 0.46f) - (oddBeat ? 0.08f : 0.0f), 0.25f, 0.98f);
        if (draws.next() > sounds)
            continue;

        auto length = std::min (left, 3);
        // The length draw is taken only on beat 0, because the check on the left short-circuits.
        // The chance is 0.28 + 0.2v.
        if (beat == 0 && draws.next() < std::fma (0.2f, settings.v, 0.28f))
            length = std::min (left, 4);

        const auto velocity = draws.velocity (beat == 0 ? 0.78f : 0.7f);
        if (start < settings.loopSteps && length >= 1)
            addNote (notes, start, length, scalePitch (bassRoot, z), velocity);

        // The last beat gets no pickup or fifth, since they would fall two or three steps later,
        // in the next bar.
        if (beat == 3)
            continue;

        // The pickup lands two steps after the beat, on the chord root or two degrees up. Its bit
        // and its velocity are drawn before the check against the loop end.
        if (draws.next() < settings.chance.pickup)
        {
            const auto upToThird = draws.nextBit();
            const auto pickupVelocity = draws.velocity (0.48f);
            if (start + 2 < settings.loopSteps)
                addNote (notes, start + 2, std::min (left - 2, 1), scalePitch (bassRoot, upToThird ? z + 2 : z), pickupVelocity);
        }

        // The fifth (four degrees up) lands three steps after the beat.
        if (draws.next() < settings.chance.fifth)
        {
            const auto fifthVelocity = draws.velocity (0.44f);
            if (start + 3 < settings.loopSteps)
                addNote (notes, start + 3, std::min (left - 3, 1), scalePitch (bassRoot, z + 4), fifthVelocity);
        }
    }
}

void addArpLayer (NoteList& notes, const PatternSettings& settings, const BarContext& bar, PatternDraws& draws)
{
    // floorMod keeps the row in 0..5 even when the seed offset is negative.
    const auto row = floorMod (settings.section + settings.style + bar.index + settings.seedOffset, 6);

    for (int step = 0; step < kStepsPerBar; ++step)
    {
        const auto tone = PatternTables::arpPatterns[row][step];
        if (tone < 0)
            continue; // a rest takes no draws

        const auto onBeat = (step % kStepsPerBeat) == 0;
        // At d = 0.65 the skip chance is 0.42 − 0.26 = 0.16, and 0.02 on the beat. Denser settings
        // skip less.
        const auto skip = std::clamp (std::fma (-0.4f, settings.d, 0.42f) - (onBeat ? 0.14f : 0.0f), 0.0f, 0.7f);
        if (draws.next() < skip)
            continue;

        // Steps 10 to 15 of a late bar go up an octave. The octave draw is taken on every step
        // that is not skipped, but only steps 7 and 15 can use it.
        auto octave = (step > 9 && bar.late) ? 12 : 0;
        if (draws.next() < settings.chance.arpOctave && (step % 8) == 7)
            octave += 12;

        auto length = 1;
        // The beat check comes first, so off-beat steps take no draw here.
        if (onBeat && draws.next() < settings.chance.arpLong)
            length = 2;

        const auto velocity = draws.velocity (onBeat ? 0.76f : 0.56f);
        const auto start = bar.start + step;
        // Tone indices 0 to 3 pick the root, third, fifth or octave of this bar's chord.
        addNote (notes, start, playedLength (settings, start, length), scalePitch (settings.root + octave, bar.tones[(size_t) tone]), velocity);
    }
}

void addMelodyLayer (NoteList& notes, const PatternSettings& settings, const BarContext& bar, PatternDraws& draws)
{
    const auto v = settings.v;

    // The motif cycles every two bars. Above v = 0.55 one draw can move it 1 to 4 places on, so
    // never back to itself. At v = 0.8 the chance is 0.3 × 0.85 = 0.255.
    auto motif = floorMod (settings.section + settings.style + bar.index / 2, 5);
    if (v > 0.55f && draws.next() < (v - 0.5f) * 0.85f)
        motif = (motif + 1 + draws.nextTwoBits()) % 5;

    auto rhythm = floorMod (settings.style + bar.index + settings.seedOffset, 5);
    if (v > 0.4f && draws.next() < (v - 0.35f) * 0.65f)
        rhythm = (rhythm + 1 + draws.nextTwoBits()) % 5;

    // Bars 2 and 3 of each group of four play an octave higher, and odd bars start the motif two
    // slots in.
    const auto base = (bar.index % 4) >= 2 ? settings.root + 12 : settings.root;
    const auto rotation = (bar.index % 2) == 1 ? 2 : 0;

    for (int slot = 0; slot < 8; ++slot)
    {
        auto start = bar.start + 2 * slot;
        auto length = PatternTables::rhythmShape[rhythm][slot];
        const auto evenSlot = (slot % 2) == 0;

        // An odd slot takes its survival draw before the zero-length check, so an empty odd slot
        // still uses a draw. Even slots take none here.
        if (! evenSlot && draws.next() > settings.chance.melodyOdd)
            continue;
        if (length == 0)
            continue;
        if (! evenSlot && draws.next() < settings.chance.syncopate)
            start += 1;

        // Degrees may pass 6. Chord root 5 + motif 2 + 1 for a late bar gives 8, which scalePitch
        // places one octave above degree 1.
        auto degree = bar.chordRoot + PatternTables::motifBanks[motif][(slot + rotation) % 8]
                      + ((slot > 3 && bar.late) ? 1 : 0) - ((bar.lastOfPhrase && slot > 5) ? 1 : 0);

        if (draws.next() < settings.chance.neighbour)
            degree += draws.nextBit() ? -1 : 1;

        // A hold stretches the note to four steps, cut at the loop end.
        if (draws.next() < settings.chance.hold)
            length = std::min (settings.loopSteps - start, 4);

        const auto velocity = draws.velocity (evenSlot ? 0.75f : 0.67f);
        if (length >= 1 && start < settings.loopSteps)
            addNote (notes, start, playedLength (settings, start, length), scalePitch (base, degree), velocity);

        // A passing note is added only on slot 5 of a late bar, two degrees up and two steps
        // later.
        if (slot == 5 && bar.late && draws.next() < settings.chance.passing)
        {
            const auto passingVelocity = draws.velocity (0.54f);
            if (start + 2 < settings.loopSteps)
                addNote (notes, start + 2, 1, scalePitch (base, degree + 2), passingVelocity);
        }
    }
}

void addChordLayer (NoteList& notes, const PatternSettings& settings, const BarContext& bar, PatternDraws& draws)
{
    // The clamp keeps a shifted chord inside both its bar and the loop.
    const auto lastStepOfBar = std::min (bar.start + 15, settings.loopSteps - 1);
    const auto& t = bar.tones;

    for (int chord = 0; chord < 4; ++chord)
    {
        const auto beatStart = bar.start + kStepsPerBeat * chord;
        auto start = beatStart + 2; // the off-beat eighth
        // The shift moves the off-beat eighth one step earlier or later, chosen by one bit.
        if (draws.next() < settings.chance.chordShift)
            start = draws.nextBit() ? beatStart + 1 : beatStart + 3;
        start = std::clamp (start, bar.start, lastStepOfBar);

        const auto inverted = bar.late && chord >= 2;
        // The last two chords of a late bar use third, fifth and octave instead of root, third and
        // fifth.
        const std::array<int, 3> voicing { inverted ? t[1] : t[0], inverted ? t[2] : t[1], inverted ? t[3] : t[2] };
        // The final chord of a phrase lasts four steps. Other chords last two steps, cut at the
        // loop end.
        const auto length = (chord == 3 && bar.lastOfPhrase) ? 4 : playedLength (settings, start, 2);

        const auto accent = (chord % 2) == 1 ? 0.08f : 0.0f;
        // All three voice velocities are drawn in voice order before any note is added.
        const std::array<float, 3> velocities { draws.velocity (0.72f + accent),
                                                draws.velocity (0.66f + accent),
                                                draws.velocity (0.62f + accent) };
        for (size_t i = 0; i < voicing.size(); ++i)
            addNote (notes, start, length, scalePitch (settings.root, voicing[i]), velocities[i]);

        if (draws.next() < settings.chance.ninth)
        {
            const auto velocity = draws.velocity (0.52f);
            // Degree chordRoot + 8 an octave up is the ninth above the chord root.
            addNote (notes, start, playedLength (settings, start, 1), scalePitch (settings.root + 12, bar.chordRoot + 8), velocity);
        }
    }

    // Only odd bars can get a pad, and even bars take no draw. The pad is the chord's fifth an
    // octave up. It holds 12 steps from the bar start, or 8 steps from the middle of a phrase's
    // last bar.
    if ((bar.index % 2) == 1 && draws.next() < settings.chance.pad)
    {
        const auto velocity = draws.velocity (0.4f);
        const auto start = bar.start + (bar.lastOfPhrase ? 8 : 0);
        addNote (notes, start, playedLength (settings, start, bar.lastOfPhrase ? 8 : 12), scalePitch (settings.root + 12, bar.chordRoot + 4), velocity);
    }
}
} // namespace tollvane::pattern
