#pragma once

#include "rendering/PianoRollGeometry.h"

// The arithmetic of the piano roll's mouse gestures on top of its drawn geometry: where a press
// hits the vertical scrollbar, which note range a pointer position selects, when a drag pans, and
// how far the wheel moves. Pure functions, so the gestures can be checked without a window.
namespace tollvane::pianoroll
{
// The vertical scrollbar as drawn, with what its gestures need, in editor coordinates.
struct VerticalScrollbar
{
    juce::Rectangle<float> track, thumb;
    float freeTravel = 0.0f; // track height the thumb can move through; may be negative
    int maxLow = 0; // the highest bottom lane that still shows a full span below note 127

    // The bar is only 6 pixels wide, so both hit areas reach a little beyond it.
    bool thumbContains (juce::Point<float> p) const noexcept;
    bool trackContains (juce::Point<float> p) const noexcept;

    // The bottom lane that puts the point grabOffset below the thumb's top under pointerY.
    // Meaningful only while freeTravel > 0.
    int lowestNoteForPointer (float pointerY, float grabOffset) const noexcept;
};

VerticalScrollbar verticalScrollbar (const PianoRollView& view) noexcept;

// A drag becomes a pan when it is clearly horizontal and has moved more than a few pixels.
bool isPanDrag (juce::Point<int> dragDelta) noexcept;

// The scroll position a pan by dx pixels reaches from where the gesture started; dragging right
// moves the view towards later steps.
float pannedScroll (const PianoRollView& view, float scrollAtStart, int dx) noexcept;

// Semitones one wheel notch moves the note range.
int wheelNoteStep (int span) noexcept;

// Steps a wheel movement scrolls through time: the horizontal component when it is the larger,
// else the vertical one, where wheel down (negative deltaY) moves later.
float wheelTimeDelta (const PianoRollView& view, float deltaX, float deltaY) noexcept;
} // namespace tollvane::pianoroll
