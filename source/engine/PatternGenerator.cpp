/*
 * Builds one loop from the raw parameter values. The inputs become settings, and a seed hashed
 * from eight of those values drives one draw stream that every bar layer and whole-list pass takes
 * from in turn. The passes then shape, thin, complete and clamp the notes, same-pitch overlaps are
 * resolved, and the list is sorted by time. The call order below is part of the output.
 */
#include "engine/PatternGenerator.h"

#include "engine/NoteOrder.h"
#include "engine/PatternContext.h"
#include "engine/SamePitchOverlaps.h"

namespace tollvane
{
using namespace pattern;

std::array<int, 8> patternSeedInputs (const PatternInputs& inputs)
{
    const auto settings = derivePatternSettings (inputs);
    // Variation goes in as per mille and humanize as ten times its raw value. Variation 40 gives
    // 0.4 × 1000 = 400, and humanize 35 gives 350, so finer changes than these steps give the same
    // seed.
    return { settings.bars,
             settings.root,
             settings.section,
             settings.style,
             settings.mode,
             inputs.patternSeedOffset,
             juce::roundToInt (settings.v * 1000.0f),
             juce::roundToInt (inputs.humanize * 10.0f) };
}

std::uint32_t patternSeed (const PatternInputs& inputs)
{
    const auto values = patternSeedInputs (inputs);
    auto hash = (std::uint32_t) values.front();
    for (size_t i = 1; i < values.size(); ++i)
        hash = hash * 1664525u + (std::uint32_t) values[i];
    return hash + 0xEB8484E5u;
}

PatternResult generatePattern (const PatternInputs& inputs)
{
    const auto settings = derivePatternSettings (inputs);
    PatternDraws draws (patternSeed (inputs), settings.spread);

    NoteList layered;
    layered.reserve ((size_t) (48 * settings.bars));
    for (int barIndex = 0; barIndex < settings.bars; ++barIndex)
    {
        const auto bar = describeBar (settings, barIndex);
        addBassLayer (layered, settings, bar, draws);

        if (settings.mode == arpMode)
            addArpLayer (layered, settings, bar, draws);
        else if (settings.mode == chordMode)
            addChordLayer (layered, settings, bar, draws);
        else
            addMelodyLayer (layered, settings, bar, draws);
    }

    auto notes = applyDensity (shapeNotes (layered, settings, draws), settings, draws);
    // If density thinning left nothing, a fixed groove of root and third is added before the
    // cadence.
    if (notes.empty())
        addFallbackGroove (notes, settings);
    addCadence (notes, settings);
    clampIntoLoop (notes, settings);

    PatternResult result;
    result.notes = resolveSamePitchOverlaps (notes);
    sortByTime (result.notes);
    result.lengthSteps = settings.loopSteps;
    return result;
}
} // namespace tollvane
