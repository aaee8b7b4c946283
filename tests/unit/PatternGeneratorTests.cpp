/*
 * Unit tests that fix how the pattern generator derives its seed, what its random draw stream
 * yields and which notes it produces. Seeds are checked through their eight integer inputs and one
 * known value, and loops through fixed FNV checksums. Every combination of bar count, key,
 * section, style and play mode is swept with six knob settings to check range, time-order and
 * per-pitch overlap rules. Two tests build PatternDraws and the arp layer directly, and one
 * replays the same seed in juce::Random to count draws.
 */
#include "engine/NoteOrder.h"
#include "engine/PatternContext.h"
#include "engine/PatternGenerator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

using tollvane::generatePattern;
using tollvane::NoteList;
using tollvane::PatternInputs;
using tollvane::PreviewNote;

namespace
{
// Sets only the five choice fields and the seed offset. The density, variation, swing and humanize
// knobs keep their PatternInputs defaults unless the caller overwrites them.
PatternInputs inputsWith (int bars, int key, int section, int style, int mode, int seedOffset = 0)
{
    PatternInputs inputs;
    inputs.fillLength = (float) bars;
    inputs.key = (float) key;
    inputs.section = (float) section;
    inputs.style = (float) style;
    inputs.playMode = (float) mode;
    inputs.patternSeedOffset = seedOffset;
    return inputs;
}

// FNV-1a over every field, velocity by its bits: equal only for bit-identical lists.
std::uint64_t checksumOf (const tollvane::PatternResult& result)
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash] (std::uint32_t value)
    {
        // Feeds the four bytes lowest first, so each field moves the hash whatever its size.
        for (int byte = 0; byte < 4; ++byte)
        {
            hash ^= (value >> (8 * byte)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    // Mixing the loop length first keeps two results with the same notes but different lengths
    // apart.
    mix ((std::uint32_t) result.lengthSteps);
    for (const auto& note : result.notes)
    {
        std::uint32_t velocityBits;
        // Copying the float's bytes hashes its exact bit pattern, so values that compare equal but
        // differ in bits, such as 0.0 and -0.0, give different checksums.
        std::memcpy (&velocityBits, &note.velocity, sizeof velocityBits);
        // Casting to uint32 keeps the two's-complement bits, so a negative step or length would
        // still hash distinctly.
        mix ((std::uint32_t) note.startStep);
        mix ((std::uint32_t) note.lengthSteps);
        mix ((std::uint32_t) note.noteNumber);
        mix (velocityBits);
    }
    return hash;
}

// Used as the failure message, so a failing case in a loop names every knob and choice that
// produced it.
std::string describe (const PatternInputs& in)
{
    return "density " + std::to_string (in.density) + " variation " + std::to_string (in.variation) + " swing "
           + std::to_string (in.swing) + " humanize " + std::to_string (in.humanize) + " bars " + std::to_string (in.fillLength)
           + " key " + std::to_string (in.key) + " section " + std::to_string (in.section) + " style " + std::to_string (in.style)
           + " mode " + std::to_string (in.playMode) + " offset " + std::to_string (in.patternSeedOffset);
}
} // namespace

//==============================================================================
TEST (PatternSeed, HashesTheInputsInOrder)
{
    struct Case
    {
        PatternInputs inputs;
        std::array<int, 8> seedInputs;
    };
    // In the expected row, bar index 5 becomes 16 and key 11 becomes 59, that is 48 plus the key.
    // Knobs at 100 become 1000.
    auto loud = inputsWith (5, 11, 3, 5, 1, 6);
    loud.variation = 100.0f;
    loud.humanize = 100.0f;
    auto fractional = PatternInputs {};
    fractional.variation = 33.3f; // 0.333 × 1000 rounds to 333
    fractional.humanize = 12.25f; // 122.5 rounds to even

    // Rows follow the order bars, base note, section, style, mode, offset, variation, humanize.
    // The defaults' 40 and 35 become 400 and 350.
    const Case cases[] = {
        { PatternInputs {}, { 1, 48, 0, 0, 2, 0, 400, 350 } },
        { loud, { 16, 59, 3, 5, 1, 6, 1000, 1000 } },
        { fractional, { 1, 48, 0, 0, 2, 0, 333, 122 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tollvane::patternSeedInputs (c.inputs), c.seedInputs) << describe (c.inputs);
}

TEST (PatternSeed, DefaultsGiveTheKnownSeedAndFirstDraw)
{
    const PatternInputs defaults;
    EXPECT_EQ (tollvane::patternSeed (defaults), 3288171474u);
    EXPECT_EQ ((std::int32_t) tollvane::patternSeed (defaults), -1006795822);

    // Built exactly as the generator would be, from the seed and the spread that
    // derivePatternSettings gives for these inputs.
    tollvane::pattern::PatternDraws draws (tollvane::patternSeed (defaults), tollvane::pattern::derivePatternSettings (defaults).spread);
    const auto first = draws.next();
    EXPECT_NEAR (first, 0.88714f, 0.000005f);
    EXPECT_GT (first, 0.759f); // the beat-0 bass threshold at density 65
}

TEST (PatternGenerator, DefaultLoopHasNoBassOnTheFirstBeat)
{
    // Because the first draw exceeds that threshold, the default loop is expected to skip the bass
    // note 36 on step 0.
    const auto result = generatePattern (PatternInputs {});
    // The default fillLength of 0 is one bar of 16 steps, matching the bar input of 1 in the seed.
    EXPECT_EQ (result.lengthSteps, 16);
    ASSERT_FALSE (result.notes.empty());
    for (const auto& note : result.notes)
        EXPECT_FALSE (note.startStep == 0 && note.noteNumber == 36);
}

//==============================================================================
TEST (PatternGenerator, SameInputsGiveBitIdenticalLoops)
{
    // Checksums of this implementation's output, recorded once: they pin the exact notes, so a
    // change of draw order, rounding or fused arithmetic shows up here, on any machine.
    struct Case
    {
        PatternInputs inputs;
        std::uint64_t checksum;
    };
    auto busyChords = inputsWith (2, 9, 1, 2, 0, 3);
    busyChords.density = 90.0f;
    busyChords.swing = 55.0f;
    auto looseArp = inputsWith (5, 11, 2, 4, 1, 9);
    looseArp.humanize = 100.0f;
    looseArp.variation = 85.0f;
    // The seed offset is left at its default of 0 here.
    auto tightMono = inputsWith (3, 3, 3, 1, 3);
    tightMono.humanize = 0.0f;
    tightMono.density = 20.0f;
    tightMono.swing = 38.0f;

    const Case cases[] = {
        { PatternInputs {}, 585252707469678816ull },
        { busyChords, 6234115262681145654ull },
        { looseArp, 17375921476628443981ull },
        { tightMono, 5303818570457304816ull },
    };
    for (const auto& c : cases)
    {
        // Two calls in one run must agree note for note. The checksum then pins that output
        // against the recorded value.
        const auto first = generatePattern (c.inputs);
        const auto second = generatePattern (c.inputs);
        EXPECT_EQ (first.notes, second.notes) << describe (c.inputs);
        EXPECT_EQ (checksumOf (first), c.checksum) << describe (c.inputs);
    }
}

TEST (PatternGenerator, EveryLoopKeepsItsInvariants)
{
    // Every choice combination, each with a few knob settings spread over the ranges.
    const float knobs[][4] = {
        // density, variation, swing, humanize
        { 65, 40, 20, 35 },
        { 0, 0, 0, 0 },
        { 100, 100, 75, 100 },
        { 20, 70, 38, 45 },
        { 80, 55, 55, 10 },
        { 32, 90, 5, 80 },
    };
    int checked = 0;
    // 6 × 12 × 4 × 6 × 4 × 6 = 41472 generated loops.
    for (int bars = 0; bars < 6; ++bars)
        for (int key = 0; key < 12; ++key)
            for (int section = 0; section < 4; ++section)
                for (int style = 0; style < 6; ++style)
                    for (int mode = 0; mode < 4; ++mode)
                        for (const auto& knob : knobs)
                        {
                            // The offset cycles through 0, 3, 6 and 9 with the key, so the seed
                            // offset also varies across the sweep.
                            auto inputs = inputsWith (bars, key, section, style, mode, 3 * (key % 4));
                            inputs.density = knob[0];
                            inputs.variation = knob[1];
                            inputs.swing = knob[2];
                            inputs.humanize = knob[3];

                            const auto result = generatePattern (inputs);
                            const auto loop = result.lengthSteps;
                            // Length must be 16 steps per derived bar, whatever fillLength maps
                            // to.
                            ASSERT_EQ (loop, 16 * tollvane::pattern::derivePatternSettings (inputs).bars);
                            ASSERT_FALSE (result.notes.empty()) << describe (inputs);

                            for (size_t i = 0; i < result.notes.size(); ++i)
                            {
                                const auto& n = result.notes[i];
                                ASSERT_TRUE (n.startStep >= 0 && n.startStep < loop) << describe (inputs);
                                // A note must end inside the loop; none may wrap past the end.
                                ASSERT_TRUE (n.lengthSteps >= 1 && n.lengthSteps <= loop - n.startStep) << describe (inputs);
                                ASSERT_TRUE (n.noteNumber >= 36 && n.noteNumber <= 96) << describe (inputs);
                                ASSERT_TRUE (n.velocity >= 0.2f && n.velocity <= 1.0f) << describe (inputs);
                                if (i > 0)
                                {
                                    // Only neighbours are compared, which is enough once
                                    // comesBeforeInTime orders the whole list consistently.
                                    ASSERT_TRUE (tollvane::comesBeforeInTime (result.notes[i - 1], n)) << "time order, " << describe (inputs);
                                }
                            }

                            // Per pitch: distinct starts and no overlap.
                            auto byPitch = result.notes;
                            // The check below needs equal pitches next to each other in start
                            // order. It then only compares neighbours of the same pitch.
                            tollvane::sortByPitch (byPitch);
                            for (size_t i = 1; i < byPitch.size(); ++i)
                            {
                                if (byPitch[i].noteNumber == byPitch[i - 1].noteNumber)
                                {
                                    ASSERT_LE (byPitch[i - 1].startStep + byPitch[i - 1].lengthSteps, byPitch[i].startStep) << describe (inputs);
                                }
                            }
                            ++checked;
                        }
    // Confirms the sweep visited every combination rather than a subset.
    EXPECT_EQ (checked, 6 * 12 * 4 * 6 * 4 * 6);
}

TEST (PatternGenerator, AnEmptiedLoopBecomesThePlainGroove)
{
    // Found by search: at density 0 these inputs lose every note in the density pass.
    auto inputs = inputsWith (0, 0, 3, 5, 1, 15);
    inputs.density = 0.0f;
    inputs.humanize = 100.0f;

    // Eight two-step notes: 36 at velocity 0.7 on steps 0, 4, 8 and 12, alternating with 51 at
    // 0.64 on steps 2, 6, 10 and 14.
    const NoteList groove {
        { 0, 2, 36, 0.7f },
        { 2, 2, 51, 0.64f },
        { 4, 2, 36, 0.7f },
        { 6, 2, 51, 0.64f },
        { 8, 2, 36, 0.7f },
        { 10, 2, 51, 0.64f },
        { 12, 2, 36, 0.7f },
        { 14, 2, 51, 0.64f },
    };
    // Exact equality, so at humanize 100 neither the timing nor the velocities of the fallback
    // groove are altered.
    EXPECT_EQ (generatePattern (inputs).notes, groove);
}

TEST (PatternGenerator, ArpRestsTakeNoDraws)
{
    // Style 6 in bar 0 plays arp row 5: twelve sounding steps, three of them on the beat. At full
    // density no step is skipped for these draws, so the layer takes exactly 3 draws per step plus
    // one more on the beat; a draw on a rest would shift the stream.
    auto inputs = inputsWith (0, 0, 0, 5, 1);
    inputs.density = 100.0f;
    const auto settings = tollvane::pattern::derivePatternSettings (inputs);
    const auto bar = tollvane::pattern::describeBar (settings, 0);
    const auto seed = tollvane::patternSeed (inputs);

    tollvane::pattern::PatternDraws draws (seed, settings.spread);
    NoteList notes;
    // Only the arp layer is run, so every draw taken from the stream here belongs to it.
    tollvane::pattern::addArpLayer (notes, settings, bar, draws);
    ASSERT_EQ (notes.size(), 12u);

    // Replays the raw juce::Random stream from the same signed seed. 12 × 3 + 3 = 39 floats are
    // skipped, and the 40th must be what draws.next() returns next.
    juce::Random reference ((juce::int64) (std::int32_t) seed);
    for (int i = 0; i < 12 * 3 + 3; ++i)
        reference.nextFloat();
    EXPECT_EQ (draws.next(), reference.nextFloat());

    // The four silent steps of the row; 16 − 4 leaves the twelve notes asserted above.
    const std::set<int> restSteps { 1, 4, 9, 14 };
    for (const auto& note : notes)
        EXPECT_EQ (restSteps.count (note.startStep), 0u) << note.startStep;
}

TEST (PatternGenerator, PitchesOutsideTheRangeAreClampedNotFolded)
{
    struct Case
    {
        int base, degree, pitch;
    };
    const Case cases[] = {
        { 48, 0, 48 },
        { 48, 7, 60 },
        { 48, -1, 46 }, // the seventh an octave down
        { 36, -3, 36 }, // 29 would be an octave up if folded: it stays at the floor
        { 71, 15, 96 }, // 97 would fold to 85
        { 83, 13, 96 },
    };
    // Each case passes a base note and a scale degree. A degree of 7 lands an octave up, so
    // out-of-range results must hit 36 or 96 rather than shift by octaves.
    for (const auto& c : cases)
        EXPECT_EQ (tollvane::pattern::scalePitch (c.base, c.degree), c.pitch) << c.base << " " << c.degree;

    // High keys: the arpeggio's upper octaves reach past 96 and pile up at 96.
    int atTop = 0;
    for (int style = 0; style < 6; ++style)
    {
        // Key 11 gives the highest base note, 59, and full variation reaches the widest arp range.
        auto inputs = inputsWith (3, 11, 0, style, 1);
        inputs.variation = 100.0f;
        for (const auto& note : generatePattern (inputs).notes)
        {
            EXPECT_LE (note.noteNumber, 96);
            atTop += note.noteNumber == 96 ? 1 : 0;
        }
    }
    // Ensures the clamp was actually reached, so the bound check above is not passing trivially.
    EXPECT_GT (atTop, 0);
}
