/*
 * Builds the vertical scrollbar's hit areas and pointer mapping from the drawn geometry, and turns
 * drag deltas and wheel amounts into pan and scroll amounts; everything is computed from a
 * PianoRollView and keeps no state.
 */
#include "rendering/PianoRollGestureMath.h"

#include <algorithm>
#include <cmath>

namespace tollvane::pianoroll
{
namespace
{
    // Reaches 2 pixels either side of the 6-pixel track; on the right that ends at the roll's
    // edge.
    constexpr float kHitLeft = 2.0f, kHitRight = 8.0f;

    bool withinHitColumn (const VerticalScrollbar& bar, float x) noexcept
    {
        return x >= bar.track.getX() - kHitLeft && x < bar.track.getX() + kHitRight;
    }
} // namespace

VerticalScrollbar verticalScrollbar (const PianoRollView& view) noexcept
{
    VerticalScrollbar bar;
    bar.track = verticalScrollbarTrack (view);
    bar.thumb = verticalScrollbarThumb (view);
    bar.freeTravel = bar.track.getHeight() - bar.thumb.getHeight();
    bar.maxLow = 127 - view.span;
    return bar;
}

bool VerticalScrollbar::thumbContains (juce::Point<float> p) const noexcept
{
    const auto top = thumb.getY() - 3.0f;
    return withinHitColumn (*this, p.x) && p.y >= top && p.y < top + std::max (thumb.getHeight() + 6.0f, 0.0f);
}

bool VerticalScrollbar::trackContains (juce::Point<float> p) const noexcept
{
    const auto top = track.getY() - 2.0f;
    return withinHitColumn (*this, p.x) && p.y >= top && p.y < top + std::max (track.getHeight() + 4.0f, 0.0f);
}

int VerticalScrollbar::lowestNoteForPointer (float pointerY, float grabOffset) const noexcept
{
    // Subtracting grabOffset gives the thumb's top. Track top 26, freeTravel 80, maxLow 55,
    // pointer 76, grab 10: (76 - 10 - 26) / 80 = 0.5, so note 28.
    const auto fraction = std::clamp ((pointerY - grabOffset - track.getY()) / freeTravel, 0.0f, 1.0f);
    return std::clamp (juce::roundToInt (fraction * (float) maxLow), 0, maxLow);
}

bool isPanDrag (juce::Point<int> dragDelta) noexcept
{
    const auto dx = std::abs (dragDelta.x), dy = std::abs (dragDelta.y);
    // (10, 8) pans, since 9.2 < 10; (10, 9) does not, since 10.35 > 10.
    return (float) dy * 1.15f < (float) dx && dx > 5;
}

float pannedScroll (const PianoRollView& view, float scrollAtStart, int dx) noexcept
{
    // visible is at least 4 steps, so this is always a positive scale.
    const auto pixelsPerStep = (float) std::max (view.gridW, 1) / view.visible;
    // gridW 400 over 8 visible steps is 50 pixels per step, so dx 100 adds 2 steps.
    return std::clamp (scrollAtStart + (float) dx / pixelsPerStep, 0.0f, view.maxScroll);
}

// Integer arithmetic: span 36 gives 2, 54 gives 3, 72 gives 4, 96 gives 5.
int wheelNoteStep (int span) noexcept { return (span * 57) / 1024; }

float wheelTimeDelta (const PianoRollView& view, float deltaX, float deltaY) noexcept
{
    const auto amount = std::abs (deltaX) > std::abs (deltaY) ? deltaX : -deltaY;
    // One unit moves 22% of the visible steps but at least 2: 8 visible steps give 2, 16 give
    // 3.52.
    return std::max (view.visible * 0.22f, 2.0f) * amount;
}
} // namespace tollvane::pianoroll
