/*
 * Turns the raw parameter values into the settings every layer and pass reads. These are fractions
 * for the continuous controls, clamped choice indices, loop length, root, phrase layout and the
 * embellishment chances. The file also provides the scale lookup and each bar's chord. Nothing
 * here draws random numbers, so all of it is fixed by the inputs alone.
 */
#include "engine/PatternContext.h"
#include "engine/PatternTables.h"

namespace tollvane::pattern
{
namespace
{
    // A straight line through offset with the given slope, clamped to low..high.
    float chanceOf (float slope, float x, float offset, float low, float high) noexcept
    {
        return std::clamp (std::fma (slope, x, offset), low, high);
    }

    PatternChances deriveChances (float e, float d, float s) noexcept
    {
        PatternChances chance;
        chance.pickup = chanceOf (0.22f, e, 0.08f, 0.02f, 0.85f);
        chance.fifth = chanceOf (0.18f, e, 0.05f, 0.01f, 0.75f);
        chance.arpLong = chanceOf (0.1f, e, 0.06f, 0.02f, 0.45f);
        chance.arpOctave = chanceOf (0.1f, e, 0.03f, 0.01f, 0.55f);
        chance.ninth = chanceOf (0.28f, e, 0.1f, 0.02f, 0.9f);
        chance.passing = chanceOf (0.28f, e, 0.1f, 0.03f, 0.9f);
        chance.chordShift = chanceOf (0.24f, e, 0.08f, 0.02f, 0.8f);
        chance.pad = chanceOf (0.3f, e, 0.1f, 0.04f, 0.92f);
        // Odd melody slots follow density, not energy.
        chance.melodyOdd = chanceOf (0.48f, d, 0.42f, 0.25f, 0.97f);
        chance.syncopate = chanceOf (0.22f, e, 0.06f, 0.02f, 0.75f);
        chance.neighbour = chanceOf (0.26f, e, 0.05f, 0.02f, 0.85f);
        // Two terms: the swing term is fused into the offset, then the energy term on top.
        chance.hold = chanceOf (0.08f, e, std::fma (0.1f, s, 0.1f), 0.02f, 0.7f);
        return chance;
    }

    // Rounds, then clamps to 0..last: 2.6 gives 3 and −1 gives 0.
    int choiceIndex (float raw, int last) noexcept { return std::clamp (juce::roundToInt (raw), 0, last); }
} // namespace

PatternSettings derivePatternSettings (const PatternInputs& inputs)
{
    PatternSettings settings {};
    settings.d = std::clamp (inputs.density / 100.0f, 0.0f, 1.0f);
    settings.v = inputs.variation / 100.0f;
    settings.s = std::clamp (inputs.swing / 75.0f, 0.0f, 1.0f);
    settings.hz = std::clamp (inputs.humanize / 100.0f, 0.0f, 1.0f);
    settings.swingRaw = inputs.swing;
    settings.humanizeRaw = inputs.humanize;

    settings.bars = PatternTables::kBarLengthChoices[(size_t) choiceIndex (inputs.fillLength, 5)];
    settings.loopSteps = kStepsPerBar * settings.bars;
    // Key index 0 gives MIDI 48; each index step raises the root one semitone.
    settings.root = 48 + juce::roundToInt (inputs.key);
    settings.section = choiceIndex (inputs.section, 3);
    settings.style = choiceIndex (inputs.style, 5);
    settings.mode = choiceIndex (inputs.playMode, 3);
    settings.seedOffset = inputs.patternSeedOffset;

    // Phrases of 2, 4 or 8 bars: short loops still get a first and a last bar.
    const auto phrase = std::min (settings.bars, 8);
    // One bar gives a two-bar phrase, 4 bars gives 4, and 12 or 16 bars give 8.
    settings.phraseLength = phrase < 3 ? 2 : phrase;
    settings.sectionShift = settings.section == chorus ? 1 : settings.section == breakSection ? 2
                                                                                              : 0;

    settings.spread = std::fma (0.14f, settings.hz, 0.1f);
    // At v = 0.4 the energy is 0.83, so the pickup chance is 0.22 × 0.83 + 0.08 ≈ 0.263.
    const auto energy = 1.7f * settings.v + 0.15f; // a product, then a sum: not fused
    settings.chance = deriveChances (energy, settings.d, settings.s);
    return settings;
}

int scalePitch (int base, int degree) noexcept
{
    const auto& scale = PatternTables::minorScale;
    // Degree 8 maps to index 1 plus one octave, so base + 14. Degree −1 maps to index 6 minus one
    // octave, so base − 2.
    return clampPitch (base + scale[(size_t) floorMod (degree, 7)] + 12 * floorDiv (degree, 7));
}

BarContext describeBar (const PatternSettings& settings, int barIndex) noexcept
{
    BarContext bar {};
    bar.index = barIndex;
    bar.start = kStepsPerBar * barIndex;

    const auto position = barIndex % settings.phraseLength;
    // In a four-bar phrase, positions 0 to 3 give progress 0, 0.33, 0.67 and 1, so the last two
    // bars are late. In a two-bar phrase only the second bar is late.
    const auto progress = (float) position / (float) (settings.phraseLength - 1);
    bar.late = progress > 0.55f;
    bar.lastOfPhrase = position == settings.phraseLength - 1;

    const auto row = std::max ((settings.seedOffset + settings.style) % 6, 0);
    // The section and the late half push the column forward, so the same bar can take a different
    // chord.
    const auto column = (barIndex + settings.sectionShift + (bar.late ? 1 : 0)) % 4;
    bar.chordRoot = PatternTables::progressions[row][column];
    const auto z = bar.chordRoot;
    // The octave is seven degrees up and the ninth eight.
    bar.tones = { z, z + 2, z + 4, z + 7, z + 8 };
    return bar;
}
} // namespace tollvane::pattern
