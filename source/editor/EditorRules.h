#pragma once

#include "rendering/PianoRollGeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

// The editor's arithmetic: clamps of its steppers, the bar counts of its tooltips and messages,
// and the playhead-following scroll.
namespace tollvane::editor
{
inline int zoomedIn (int index) { return index < -1 ? 0 : std::min (index + 1, 4); }
inline int zoomedOut (int index) { return index < 1 ? 0 : (index <= 4 ? index - 1 : 4); }
inline int verticalZoomStepped (int index, int step) { return std::clamp (index + step, -2, 2); }

// Transposition of the pattern in semitones.
inline int transposedBy (int semitones, int step) { return std::clamp (semitones + step, -24, 60); }

inline int captureOctaveShifted (int shift, int step) { return std::clamp (shift + step, -24, 24); }

// Bars counted in the CAPTURE tooltip while a session runs: steps 1..16 are bar 1.
inline int captureTooltipBars (int elapsedSteps)
{
    return std::clamp ((int) std::ceil ((double) elapsedSteps / 16.0), 0, 16);
}

// Bars of a finished capture of `lengthSteps` steps, as the stop message and the source tooltip give them.
inline int capturedBars (int lengthSteps) { return lengthSteps < 2 ? 1 : (lengthSteps + 15) / 16; }

// The bar-length button showing `bars` (1, 2, 4, 8, 12, 16), or -1 when the row has none.
inline int barLengthIndexOf (int bars)
{
    constexpr int rowBars[] { 1, 2, 4, 8, 12, 16 };
    for (int i = 0; i < 6; ++i)
        if (rowBars[i] == bars)
            return i;
    return -1;
}

// While the preview plays, the view jumps when the playhead nears either edge, so that it sits at
// 35 % of the view. Returns the new scroll, or nothing when the view stays.
inline std::optional<float> playheadFollowingScroll (float scrollSteps, int lengthSteps, int horizontalZoomIndex, float progress)
{
    const auto visible = pianoroll::visibleStepsFor (lengthSteps, horizontalZoomIndex);
    const auto scroll = pianoroll::clampScroll (scrollSteps, lengthSteps, horizontalZoomIndex);
    const auto head = (float) std::max (1, lengthSteps) * progress;
    const auto margin = 0.18f * visible;

    if (head < scroll + margin || head > scroll + visible - margin)
        return pianoroll::clampScroll (head - 0.35f * visible, lengthSteps, horizontalZoomIndex);
    return std::nullopt;
}

} // namespace tollvane::editor
