/*
 * Builds a 128 x 128 ARGB tile of procedural grain and keeps one cached copy up to date.
 * makeGrainTile starts from a transparent image. drawFineGrain then paints every pixel white or
 * black at a faint alpha taken from the hash, and drawSpecks overdraws a sparse set of pixels at
 * even coordinates. Both depend only on seed, strength and pixel position, so the same inputs
 * always give the same tile. ensureGrainTile is the entry point for callers that hold the image
 * and its cache key, and it remakes the tile only when the key or the size has changed.
 */
#include "rendering/GrainTile.h"

namespace tollvane::grain
{
// XORs u with its own shift and multiplies, where unsigned wrap-around is well defined. It then
// keeps the low 10 bits (0..1023) and divides by 1023, so the result lies in 0..1 inclusive.
float hash01 (std::uint32_t u) noexcept
{
    return (float) (((u ^ (u >> 13)) * 865u) & 0x3FFu) / 1023.0f;
}

namespace
{
    // Clamps out-of-range fractions, such as a negative n times a large strength, before
    // converting to a byte.
    juce::uint8 alphaByte (float a) noexcept
    {
        if (a <= 0.0f)
            return 0;
        if (a >= 1.0f)
            return 255;
        return (juce::uint8) juce::roundToInt (a * 255.0f);
    }

    // Fine grain: one hash per pixel mixed with a coarser one per 3 x 3 cell, so the texture has
    // some clumping instead of flat noise. Light pixels are a little weaker than dark ones.
    void drawFineGrain (juce::Graphics& g, std::uint32_t seed, float s)
    {
        for (std::uint32_t y = 0; y < (std::uint32_t) kGrainTileSize; ++y)
        {
            for (std::uint32_t x = 0; x < (std::uint32_t) kGrainTileSize; ++x)
            {
                const std::uint32_t u1 = 0x378D8469u + y * 0x27D4EB2Fu + x * 0x165667B1u - seed * 0x0DC328BDu;
                // Integer division by 3 gives u2 the same value for every pixel in a 3 x 3 cell.
                // The +19 and +31 shift the cell grid, so the first cells at the tile edge are
                // partial.
                const std::uint32_t u2 = ((y + 19u) / 3u) * 0x27D4EB2Fu + ((x + 31u) / 3u) * 0x165667B1u + seed * 0x6157E015u + 0xDD57A96Du;
                // n is centred on zero. At strength 1 the per-pixel term spans ±0.026 and the cell
                // term ±0.01.
                const float n = s * 0.052f * (hash01 (u1) - 0.5f) + s * 0.02f * (hash01 (u2) - 0.5f);
                const bool light = n >= 0.0f;
                // Dark pixels get 1.25 times |n| and light ones 0.7 times n. For example, n =
                // -0.02 gives alpha 0.025, which is byte 6.
                const float a = light ? n * 0.7f : n * -1.25f;
                g.setColour ((light ? juce::Colours::white : juce::Colours::black).withAlpha (alphaByte (a)));
                g.fillRect ((int) x, (int) y, 1, 1);
            }
        }
    }

    void drawSpecks (juce::Graphics& g, std::uint32_t seed, float s)
    {
        // Only pixels at even x and y can become specks, with one hash per 2 x 2 block. Hash
        // values above 0.985 turn white, values below 0.014 turn black, and the rest are skipped.
        for (std::uint32_t y = 0; y < (std::uint32_t) kGrainTileSize; y += 2)
        {
            for (std::uint32_t x = 0; x < (std::uint32_t) kGrainTileSize; x += 2)
            {
                const std::uint32_t u3 = 0x44A01F1Bu + (y / 2u) * 0x2DA4DC92u + (x / 2u) * 0xDF600CEAu - seed * 0x1C64B9B1u;
                const float v = hash01 (u3);
                if (v > 0.985f)
                    g.setColour (juce::Colours::white.withAlpha (s * 0.035f));
                else if (v < 0.014f)
                    g.setColour (juce::Colours::black.withAlpha (s * 0.075f));
                else
                    continue;
                g.fillRect ((int) x, (int) y, 1, 1);
            }
        }
    }
} // namespace

juce::Image makeGrainTile (int seed, float strength)
{
    juce::Image tile (juce::Image::ARGB, kGrainTileSize, kGrainTileSize, true);
    juce::Graphics g (tile);
    drawFineGrain (g, (std::uint32_t) seed, strength);
    // Specks are drawn after the fine grain, so they blend over it rather than replace it.
    drawSpecks (g, (std::uint32_t) seed, strength);
    return tile;
}

bool ensureGrainTile (juce::Image& tile, int& cachedSeed, int& cachedStrength, int seed, float strength)
{
    // Strength is compared at a resolution of 0.001: 0.5 and 0.5004 both give key 500 and reuse
    // the tile.
    const auto strengthKey = juce::roundToInt (strength * 1000.0f);
    // An invalid or wrongly sized image forces a rebuild even when the stored key matches.
    if (tile.isValid() && tile.getWidth() == kGrainTileSize && tile.getHeight() == kGrainTileSize
        && cachedSeed == seed && cachedStrength == strengthKey)
        return false;

    cachedSeed = seed;
    cachedStrength = strengthKey;
    tile = makeGrainTile (seed, strength);
    return true;
}
} // namespace tollvane::grain
