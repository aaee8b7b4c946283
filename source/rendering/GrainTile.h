#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// The procedural grain laid over the centre of the window: a 128 x 128 tile of faint light and
// dark pixels from an integer hash, plus sparse specks.
namespace tollvane::grain
{
inline constexpr int kGrainTileSize = 128;

// The hash's value 0..1 for a mixed 32-bit input.
float hash01 (std::uint32_t u) noexcept;

juce::Image makeGrainTile (int seed, float strength);

// Remakes `tile` when it is missing, of the wrong size, or made for another seed or strength;
// the cache key is stored first. Returns true when the tile was remade.
bool ensureGrainTile (juce::Image& tile, int& cachedSeed, int& cachedStrength, int seed, float strength);
} // namespace tollvane::grain
