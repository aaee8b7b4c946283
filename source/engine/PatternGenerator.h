#pragma once

#include "engine/PreviewNote.h"

#include <array>
#include <cstdint>

namespace tollvane
{
// The generator's inputs: the raw (denormalised) parameter values plus the GENERATE offset.
// The defaults are the parameters' defaults.
struct PatternInputs
{
    float density = 65.0f;
    float variation = 40.0f;
    float swing = 20.0f;
    float humanize = 35.0f;
    float fillLength = 0.0f; // choice index into 1, 2, 4, 8, 12, 16 bars
    float key = 0.0f; // choice index, 0 = C
    float section = 0.0f; // 0 Verse, 1 Chorus, 2 Drop, 3 Break
    float style = 0.0f; // 0..5
    float playMode = 2.0f; // 0 Chord, 1 Arp, 2 Melody, 3 Mono
    int patternSeedOffset = 0;
};

struct PatternResult
{
    NoteList notes; // in time order
    int lengthSteps = 16;
};

// The eight values hashed into the seed, in hashing order: bars, root note, section, style, mode,
// seed offset, variation per mille and humanize in tenths.
std::array<int, 8> patternSeedInputs (const PatternInputs& inputs);

// The 32-bit hash of those values; sign-extended, it seeds the generator's juce::Random.
std::uint32_t patternSeed (const PatternInputs& inputs);

// Builds the whole loop. Deterministic: equal inputs give a bit-identical list.
PatternResult generatePattern (const PatternInputs& inputs);
} // namespace tollvane
