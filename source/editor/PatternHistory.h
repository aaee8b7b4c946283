#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace tollvane::editor
{
// The seed offsets of the loops GENERATE made since the window opened, and the one shown now.
// A seed offset with the knobs as they are rebuilds its loop exactly, so the offsets are all that
// is kept. Like a browser's history: generating after stepping back drops the loops ahead, and a
// fresh offset is never one this window has used, so GENERATE never brings back a dropped loop.
class PatternHistory
{
public:
    static constexpr std::size_t kMaxLoops = 256;

    explicit PatternHistory (int shownSeedOffset) : seeds { shownSeedOffset }, highest (shownSeedOffset) {}

    // The seed offset of a new loop, after the one shown now (`shownSeedOffset`, which a restored
    // project may have changed behind the history's back).
    int generate (int shownSeedOffset)
    {
        seeds.resize (current + 1);
        if (seeds.back() != shownSeedOffset)
            append (shownSeedOffset);
        append (std::max (highest, shownSeedOffset) + kSeedStep);
        return seeds.back();
    }

    std::optional<int> stepBack()
    {
        if (current == 0)
            return std::nullopt;
        return seeds[--current];
    }

    std::optional<int> stepForward()
    {
        if (current + 1 >= seeds.size())
            return std::nullopt;
        return seeds[++current];
    }

private:
    static constexpr int kSeedStep = 3;

    void append (int seedOffset)
    {
        if (seeds.size() == kMaxLoops)
            seeds.erase (seeds.begin());
        seeds.push_back (seedOffset);
        highest = std::max (highest, seedOffset);
        current = seeds.size() - 1;
    }

    std::vector<int> seeds;
    std::size_t current = 0;
    int highest;
};
} // namespace tollvane::editor
