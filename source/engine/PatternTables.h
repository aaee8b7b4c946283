#pragma once

#include <array>

namespace tollvane::PatternTables
{
// Loop lengths offered by the "fillLength" choice, in bars.
inline constexpr std::array<int, 6> kBarLengthChoices { 1, 2, 4, 8, 12, 16 };

// Semitones of the natural minor scale; every pitch is a degree of it above the key's root.
inline constexpr std::array<int, 7> minorScale { 0, 2, 3, 5, 7, 8, 10 };

// Four chord roots per row, as scale degrees (0 = tonic).
inline constexpr int progressions[6][4] = {
    { 0, 5, 3, 4 },
    { 0, 5, 2, 4 },
    { 0, 3, 5, 4 },
    { 0, 4, 5, 3 },
    { 0, 5, 4, 3 },
    { 0, 2, 5, 4 },
};

// Chord-tone index per sixteenth of a bar; -1 is a rest.
inline constexpr int arpPatterns[6][16] = {
    { 0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 3 },
    { 0, 1, 2, 3, 0, 1, 2, 3, 1, 2, 3, 0, 1, 2, 3, 2 },
    { 0, 2, 1, 3, 0, 2, 1, 3, 2, 3, 1, 2, 0, 1, 2, 3 },
    { 0, 1, 0, 2, 1, 3, 1, 2, 0, 1, 0, 2, 1, 3, 2, 1 },
    { 3, 2, 1, 0, 2, 1, 0, 1, 3, 2, 1, 0, 2, 1, 0, 1 },
    { 0, -1, 1, 2, -1, 3, 2, 1, 0, -1, 1, 2, 3, 2, -1, 1 },
};

// Melody shapes: scale-degree offsets above the chord root for the eight slots of a bar.
inline constexpr int motifBanks[5][8] = {
    { 0, 2, 1, 2, 4, 2, 1, 0 },
    { 0, 1, 2, 4, 3, 2, 1, 0 },
    { 0, 2, 4, 5, 4, 2, 1, 0 },
    { 0, 3, 2, 1, 4, 2, 5, 4 },
    { 0, 1, 3, 2, 4, 5, 3, 2 },
};

// Melody rhythms: note length in steps for each eighth-note slot (0 = no note).
inline constexpr int rhythmShape[5][8] = {
    { 2, 1, 2, 1, 2, 1, 2, 2 },
    { 2, 0, 1, 2, 1, 0, 2, 2 },
    { 1, 1, 2, 1, 1, 2, 1, 2 },
    { 2, 1, 0, 2, 1, 1, 2, 2 },
    { 3, 1, 0, 1, 2, 1, 1, 3 },
};
} // namespace tollvane::PatternTables
