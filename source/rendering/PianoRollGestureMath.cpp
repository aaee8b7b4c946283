#include "rendering/PianoRollGestureMath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tollvane
{
namespace
{
    constexpr std::array<float, 5> kZoomFactors { 1.0f, 1.5f, 2.0f, 3.0f, 4.0f };
    constexpr int kRulerHeight = 24;
    constexpr int kKeyStripWidth = 54;

    // The slop around the scrollbar that still counts as a hit: the bar is only 6 pixels wide.
    constexpr float kHitLeft = 2.0f, kHitRight = 8.0f;
} // namespace

int pianoRollNoteSpan (int verticalZoomIndex) { return std::clamp (72 - 18 * verticalZoomIndex, 36, 96); }

int pianoRollMaxLowestNote (int span) { return 127 - span; }

PianoRollTimeAxis pianoRollTimeAxis (int lengthSteps, int horizontalZoomIndex)
{
    PianoRollTimeAxis axis;
    axis.total = (float) std::max (lengthSteps, 1);
    axis.visible = std::max (axis.total / kZoomFactors[(size_t) std::clamp (horizontalZoomIndex, 0, 4)], 4.0f);
    axis.maxScroll = std::max (axis.total - axis.visible, 0.0f);
    return axis;
}

int pianoRollGridWidth (juce::Rectangle<int> bounds) { return bounds.getWidth() - std::min (bounds.getWidth(), kKeyStripWidth); }

VerticalScrollbar verticalScrollbar (juce::Rectangle<int> bounds, int span, int lowestVisibleNote)
{
    const auto rulerHeight = std::min (bounds.getHeight(), kRulerHeight);
    const auto gridHeight = bounds.getHeight() - rulerHeight;

    VerticalScrollbar bar;
    bar.trackX = (float) (bounds.getRight() - 8);
    bar.trackTop = (float) (bounds.getY() + rulerHeight + 2);
    bar.trackHeight = (float) (std::max (gridHeight, 20) - 10);
    bar.thumbHeight = std::max (std::clamp ((float) span / 128.0f, 0.08f, 1.0f) * bar.trackHeight, 12.0f);
    bar.freeTravel = bar.trackHeight - bar.thumbHeight;
    bar.maxLow = pianoRollMaxLowestNote (span);

    const auto fraction = std::clamp ((float) std::clamp (lowestVisibleNote, 0, bar.maxLow) / (float) bar.maxLow, 0.0f, 1.0f);
    bar.thumbTop = bar.trackTop + fraction * std::max (bar.freeTravel, 0.0f);
    return bar;
}

bool VerticalScrollbar::thumbContains (juce::Point<float> p) const
{
    const auto top = thumbTop - 3.0f;
    return p.x >= trackX - kHitLeft && p.x < trackX + kHitRight && p.y >= top && p.y < top + std::max (thumbHeight + 6.0f, 0.0f);
}

bool VerticalScrollbar::trackContains (juce::Point<float> p) const
{
    const auto top = trackTop - 2.0f;
    return p.x >= trackX - kHitLeft && p.x < trackX + kHitRight && p.y >= top && p.y < top + std::max (trackHeight + 4.0f, 0.0f);
}

int VerticalScrollbar::lowestNoteForPointer (float pointerY, float grabOffset) const
{
    const auto fraction = std::clamp ((pointerY - grabOffset - trackTop) / freeTravel, 0.0f, 1.0f);
    return std::clamp (juce::roundToInt (fraction * (float) maxLow), 0, maxLow);
}

bool isPanDrag (juce::Point<int> dragDelta)
{
    const auto dx = std::abs (dragDelta.x), dy = std::abs (dragDelta.y);
    return (float) dy * 1.15f < (float) dx && dx > 5;
}

float pannedScroll (float scrollAtStart, int dx, int gridWidth, const PianoRollTimeAxis& axis)
{
    // visible is at least 4 steps, so this is always a positive scale.
    const auto pixelsPerStep = (float) std::max (gridWidth, 1) / axis.visible;
    return std::clamp (scrollAtStart + (float) dx / pixelsPerStep, 0.0f, axis.maxScroll);
}

int wheelNoteStep (int span) { return (span * 57) / 1024; }

float wheelTimeDelta (float visible, float deltaX, float deltaY)
{
    const auto amount = std::abs (deltaX) > std::abs (deltaY) ? deltaX : -deltaY;
    return std::max (visible * 0.22f, 2.0f) * amount;
}
} // namespace tollvane
