#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

// The editor's arithmetic: clamps of its steppers, the knob positions behind continuous
// parameters, the bar counts of its tooltips and messages, and the playhead-following scroll.
namespace tollvane::editor
{
// Parameter values of the three swing-grid positions and the three humanize profiles.
inline constexpr std::array<float, 3> kSwingGridValues { 20.0f, 38.0f, 55.0f };
inline constexpr std::array<float, 3> kHumanizeProfileValues { 0.0f, 45.0f, 100.0f };
// Horizontal zoom factors of the piano roll.
inline constexpr std::array<float, 5> kPianoRollZoomLevels { 1.0f, 1.5f, 2.0f, 3.0f, 4.0f };

// Position 0, 1 or 2 of the three values nearest to `value`; a tie goes to the lower value.
inline int nearestPosition (float value, const std::array<float, 3>& values)
{
    const auto d0 = std::abs (value - values[0]), d1 = std::abs (value - values[1]), d2 = std::abs (value - values[2]);
    if (d2 < std::min (d1, d0))
        return 2;
    return d1 < d0 ? 1 : 0;
}

inline int swingPositionFor (float swing) { return nearestPosition (swing, kSwingGridValues); }
inline int humanizeProfileFor (float humanize) { return nearestPosition (humanize, kHumanizeProfileValues); }

// Knob position from a slider value, which the user interface keeps on 0, 1 or 2.
inline int knobPosition (double sliderValue) { return std::clamp ((int) std::lround (sliderValue), 0, 2); }

// Index of a choice parameter from its value: nearest integer, clamped.
inline int choiceIndexFor (float value, int maxIndex) { return std::clamp ((int) std::lround (value), 0, maxIndex); }

inline int zoomedIn (int index) { return index < -1 ? 0 : std::min (index + 1, 4); }
inline int zoomedOut (int index) { return index < 1 ? 0 : (index <= 4 ? index - 1 : 4); }
inline int verticalZoomStepped (int index, int step) { return std::clamp (index + step, -2, 2); }

// Transposition of the pattern in semitones, and the lowest key shown for it.
inline int transposedBy (int semitones, int step) { return std::clamp (semitones + step, -24, 60); }
inline int lowestNoteForTransposition (int semitones) { return std::min (semitones + 48, 55); }

inline int captureOctaveShifted (int shift, int step) { return std::clamp (shift + step, -24, 24); }

// Bars counted in the CAPTURE tooltip while a session runs: steps 1..16 are bar 1.
inline int captureTooltipBars (int elapsedSteps)
{
    return std::clamp ((int) std::ceil ((double) elapsedSteps / 16.0), 0, 16);
}

// Bars of a finished capture of `lengthSteps` steps, as the stop message and the source tooltip give them.
inline int capturedBars (int lengthSteps) { return lengthSteps < 2 ? 1 : (lengthSteps + 15) / 16; }

// While the preview plays, the view jumps when the playhead nears either edge, so that it sits at
// 35 % of the view. Returns the new scroll, or nothing when the view stays.
inline std::optional<float> playheadFollowingScroll (float scrollSteps, int lengthSteps, float zoomFactor, float progress)
{
    const auto n = (float) std::max (1, lengthSteps);
    const auto visible = std::max (n / zoomFactor, 4.0f);
    const auto maxScroll = std::max (n - visible, 0.0f);
    const auto scroll = std::clamp (scrollSteps, 0.0f, maxScroll);
    const auto head = n * progress;
    const auto margin = 0.18f * visible;

    if (head < scroll + margin || head > scroll + visible - margin)
        return std::clamp (head - 0.35f * visible, 0.0f, maxScroll);
    return std::nullopt;
}

inline float zoomFactorFor (int zoomIndex) { return kPianoRollZoomLevels[(size_t) std::clamp (zoomIndex, 0, 4)]; }
} // namespace tollvane::editor
