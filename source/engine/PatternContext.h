#pragma once

// Shared by the generator's layers and passes; not part of the engine's public surface.

#include "engine/PatternGenerator.h"
#include "engine/SeededRandom.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace tollvane::pattern
{
enum PlayMode
{
    chordMode = 0,
    arpMode = 1,
    melodyMode = 2,
    monoMode = 3
};

enum Section
{
    verse = 0,
    chorus = 1,
    drop = 2,
    breakSection = 3
};

// Chances of the optional embellishments, each already clamped to its limits.
struct PatternChances
{
    float pickup, fifth, arpLong, arpOctave, ninth, passing, chordShift, pad, melodyOdd, syncopate, neighbour, hold;
};

// Everything the passes need, derived once from the inputs.
struct PatternSettings
{
    float d, v, s, hz; // density, variation, swing, humanize as fractions
    float swingRaw, humanizeRaw; // the raw values pick the swing and humanize bands
    int bars, loopSteps, root, section, style, mode, seedOffset;
    int phraseLength, sectionShift;
    float spread; // velocity scatter of new notes
    PatternChances chance;
};

PatternSettings derivePatternSettings (const PatternInputs& inputs);

// The generator's single random stream. Every decision takes its draws from here in a fixed order,
// so any change of order changes every later note.
class PatternDraws
{
public:
    PatternDraws (std::uint32_t seed, float velocitySpread) noexcept
        : random ((std::int64_t) (std::int32_t) seed), spread (velocitySpread) {}

    float next() noexcept { return random.nextFloat(); }
    bool nextBit() noexcept { return random.nextBool(); } // bit 46 of the new state
    int nextTwoBits() noexcept { return random.nextInt (4); } // bits 46..47 of the new state

    // Velocity of a new note around `base`, scattered by one draw.
    float velocity (float base) noexcept
    {
        return std::clamp (std::fma (next() - 0.5f, spread, base), 0.2f, 1.0f);
    }

private:
    SeededRandom random;
    float spread;
};

inline int floorMod (int value, int divisor) noexcept
{
    const auto m = value % divisor;
    return m < 0 ? m + divisor : m;
}

inline int floorDiv (int value, int divisor) noexcept { return (value - floorMod (value, divisor)) / divisor; }

inline int clampPitch (int pitch) noexcept { return std::clamp (pitch, 36, 96); }

inline float clampVelocity (float velocity) noexcept { return std::clamp (velocity, 0.2f, 1.0f); }

// Pitch of scale degree `degree` above `base`; degrees below 0 or above 6 wrap into other octaves.
int scalePitch (int base, int degree) noexcept;

// Where a bar sits in its phrase and which chord it plays.
struct BarContext
{
    int index, start;
    bool late; // second half of the phrase
    bool lastOfPhrase;
    int chordRoot; // scale degree
    std::array<int, 5> tones; // root, third, fifth, octave, ninth as scale degrees
};

BarContext describeBar (const PatternSettings& settings, int barIndex) noexcept;

// Layers, appended to `notes` bar by bar.
void addBassLayer (NoteList& notes, const PatternSettings& settings, const BarContext& bar, PatternDraws& draws);
void addArpLayer (NoteList& notes, const PatternSettings& settings, const BarContext& bar, PatternDraws& draws);
void addMelodyLayer (NoteList& notes, const PatternSettings& settings, const BarContext& bar, PatternDraws& draws);
void addChordLayer (NoteList& notes, const PatternSettings& settings, const BarContext& bar, PatternDraws& draws);

// Passes over the whole list, in this order.
NoteList shapeNotes (const NoteList& notes, const PatternSettings& settings, PatternDraws& draws);
NoteList applyDensity (const NoteList& notes, const PatternSettings& settings, PatternDraws& draws);
void addFallbackGroove (NoteList& notes, const PatternSettings& settings);
void addCadence (NoteList& notes, const PatternSettings& settings);
void clampIntoLoop (NoteList& notes, const PatternSettings& settings);
} // namespace tollvane::pattern
