#pragma once

#include <juce_graphics/juce_graphics.h>

// The arithmetic of the piano roll's mouse gestures: where the vertical scrollbar lies, which note
// range a pointer position selects, when a drag pans, and how far the wheel moves. Pure functions,
// so the gestures can be checked without a window.
namespace tollvane
{
// Semitones shown above the bottom lane at a vertical zoom step.
int pianoRollNoteSpan (int verticalZoomIndex);

// The highest bottom lane that still leaves a full span below note 127.
int pianoRollMaxLowestNote (int span);

// The piano roll's time axis, in steps.
struct PianoRollTimeAxis
{
    float total = 1.0f;
    float visible = 4.0f;
    float maxScroll = 0.0f;
};

PianoRollTimeAxis pianoRollTimeAxis (int lengthSteps, int horizontalZoomIndex);

// Width in pixels of the note grid right of the key strip.
int pianoRollGridWidth (juce::Rectangle<int> bounds);

// The vertical scrollbar as it is drawn, in editor coordinates.
struct VerticalScrollbar
{
    float trackX = 0.0f, trackTop = 0.0f, trackHeight = 0.0f;
    float thumbTop = 0.0f, thumbHeight = 0.0f;
    float freeTravel = 0.0f; // track height the thumb can move through; may be negative
    int maxLow = 0;

    // The thumb's hit area is a few pixels larger than the thumb, the track's a little larger than the track.
    bool thumbContains (juce::Point<float> p) const;
    bool trackContains (juce::Point<float> p) const;

    // The bottom lane that puts the point grabOffset above the thumb's top under pointerY.
    // Meaningful only while freeTravel > 0.
    int lowestNoteForPointer (float pointerY, float grabOffset) const;
};

VerticalScrollbar verticalScrollbar (juce::Rectangle<int> bounds, int span, int lowestVisibleNote);

// A drag becomes a pan when it is clearly horizontal and has moved more than a few pixels.
bool isPanDrag (juce::Point<int> dragDelta);

// The scroll position a pan by dx pixels reaches from where the gesture started; dragging right
// moves the view towards later steps.
float pannedScroll (float scrollAtStart, int dx, int gridWidth, const PianoRollTimeAxis& axis);

// Semitones one wheel notch moves the note range.
int wheelNoteStep (int span);

// Steps a wheel movement scrolls through time; the horizontal component wins when it is larger,
// and wheel down (negative deltaY) moves later.
float wheelTimeDelta (float visible, float deltaX, float deltaY);
} // namespace tollvane
