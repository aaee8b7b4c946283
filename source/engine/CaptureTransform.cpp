/*
 * Builds a variation of a capture: each recorded note is copied with the transpose and velocity
 * gain applied, and one seeded random sequence decides which notes also gain an echo, a
 * key-snapped harmony or an ornament. The result is then sorted by start.
 */
#include "engine/CaptureTransform.h"

#include "engine/SeededRandom.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace tollvane
{
namespace
{
    constexpr std::array<int, 7> kMajorScale { 0, 2, 4, 5, 7, 9, 11 };

    int clampPitch (int pitch) noexcept { return juce::jlimit (0, 127, pitch); }
    float clampVelocity (float velocity) noexcept { return juce::jlimit (0.05f, 1.0f, velocity); }

    // Mathematical modulo: the octave base of a negative pitch lies below it, as for any other.
    int floorMod12 (int value) noexcept { return ((value % 12) + 12) % 12; }
} // namespace

int snapToKey (int pitch, int key) noexcept
{
    const auto pitchClass = floorMod12 (pitch - key);

    auto target = kMajorScale.front();
    for (const auto member : kMajorScale)
        if (std::abs (pitchClass - member) < std::abs (pitchClass - target))
            target = member;

    // Ties between two scale tones go to the lower one, because only a strictly closer tone
    // replaces the target. With key 0, pitch 61 has class 1 and snaps to 60.
    return pitch - floorMod12 (pitch) + key + target;
}

NoteList transformCapture (const NoteList& recorded, const CaptureTransformInputs& inputs)
{
    const auto d = inputs.density / 100.0f;
    // Density 65 gives 0.8 * 0.65 + 0.2 = 0.72, the threshold a note's draw must not exceed for
    // the note to get additions.
    const auto keep = juce::jlimit (0.05f, 1.0f, 0.8f * d + 0.2f);
    const auto v = inputs.variation / 100.0f;
    // Variation 40 gives 3 * 0.16 = 0.48, which rounds to 0 and is raised to 1; variation 100
    // gives 3.
    const auto spread = std::max (juce::roundToInt (3.0f * (v * v)), 1);

    // Seeded from the variation knob alone, so equal knob settings give equal variations.
    SeededRandom random ((std::int64_t) (v * 100000.0f));

    NoteList result;
    result.reserve (recorded.size() * 5 / 2);

    for (const auto& note : recorded)
    {
        const auto s = note.startStep;
        const auto len = note.lengthSteps;
        const auto pitch = clampPitch (note.noteNumber + inputs.transposeSemitones);
        const auto velocity = clampVelocity (inputs.velocityGain * note.velocity);
        result.push_back ({ s, len, pitch, velocity });

        if (v < 0.01f)
            continue;
        // The branches below take different numbers of draws, so the order of the draws fixes
        // every later note's outcome. Reordering them changes each variation made from equal
        // knobs.
        if (random.nextFloat() > keep)
            continue;

        if (v > 0.1f)
        {
            const auto offset = random.nextInt (2 * spread + 1) - spread;
            const auto r = random.nextFloat();
            result.push_back ({ std::max (s + offset, 0),
                                len,
                                pitch,
                                clampVelocity (velocity + v * (2.0f * r - 1.0f) * 0.35f) });
        }

        // The harmony threshold (v - 0.5) * 0.4 rises from 0 at variation 50 to 0.2 at variation
        // 100.
        if (v > 0.5f && random.nextFloat() < (v - 0.5f) * 0.4f)
        {
            const auto upwards = random.nextBool();
            const auto interval = 2 * (random.nextInt (3) + 1);
            const auto harmonyPitch = clampPitch (snapToKey (pitch + (upwards ? interval : -interval), inputs.key));
            const auto r = random.nextFloat();
            result.push_back ({ s, len, harmonyPitch, clampVelocity (velocity * (0.78f + 0.18f * r)) });
        }

        // The ornament threshold rises from 0 at variation 75 to 0.125 at 100. The ornament's
        // start moves one step either way, clamped at 0, and its length is halved, with at least 1
        // step.
        if (v > 0.75f && random.nextFloat() < (v - 0.75f) * 0.5f)
        {
            const auto r9 = random.nextFloat();
            const auto before = random.nextBool();
            const auto start = std::max (before ? s - 1 : s + 1, 0);
            const auto length = std::max (len / 2, 1);

            auto ornamentPitch = pitch;
            if (random.nextFloat() < 0.4f)
                ornamentPitch = clampPitch (snapToKey (clampPitch (pitch + random.nextInt (5) - 2), inputs.key));

            // A grace note may be quieter than any other transformed note.
            result.push_back ({ start, length, ornamentPitch, velocity * (0.5f + 0.3f * r9) });
        }
    }

    // Only the start is compared, and stable_sort keeps the order of appending, so a note stays
    // ahead of its same-start echo or harmony.
    std::stable_sort (result.begin(), result.end(), [] (const PreviewNote& a, const PreviewNote& b)
                      { return a.startStep < b.startStep; });
    return result;
}
} // namespace tollvane
