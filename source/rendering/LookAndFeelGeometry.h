#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The numbers behind the look and feel's drawing, kept apart so they can be checked on their own.
namespace tollvane::lookandfeel
{
// Knobs: the knob size D never falls below 34 px, whatever the component's size.
float knobSize (int width, int height);
// The knob's square box inside the slider's area (it overflows a component smaller than D).
juce::Rectangle<float> knobBox (int x, int y, int width, int height);
// Position 0..1 from the value and range; sliderPos when the range is empty.
float knobPosition (double value, double minimum, double maximum, float sliderPos);
// The three positions 0, 0.5, 1 of the swing and humanize knobs (halves round to even).
float snapThreePositions (float position);
// Angle in radians, clockwise from the positive x axis: 150° at 0 through 390° at 1.
float knobAngle (float position);

// A knob image holds square frames in a vertical or a horizontal strip, or is a single picture.
struct Filmstrip
{
    int frames = 1; // 1 for a single picture
    bool vertical = true;
    int frameSize = 0;

    bool isStrip() const { return frameSize > 0; }
    juce::Rectangle<int> frameArea (int index) const;
};
// A strip needs one side at least twice the other; anything else is a single picture.
Filmstrip classifyKnobImage (int imageWidth, int imageHeight);

// The frame a main knob shows: the strips' first frame sits a twelfth of the range below zero.
int mainKnobFrame (int frames, float position, bool threePositions);
// The selector image standing in for the bypass switch: snapped to three positions first.
int selectorKnobFrame (int frames, float position);
// The bypass switch's own image: first frame when off, last when on.
int bypassKnobFrame (int frames, float sliderPos);

// Pill buttons: a corner is rounded unless the button is connected on one of its two sides.
struct RoundedCorners
{
    bool topLeft, topRight, bottomLeft, bottomRight;
};
RoundedCorners roundedCornersFor (int connectedEdgeFlags);
// A button joined to the one on its right draws a two-column separator at its right edge.
bool pillHasSeparator (int connectedEdgeFlags, float bodyHeight);
float pillCornerSize (int height);

// Tooltips: the box's top-left sits just below right of the pointer and stays inside a non-empty
// parent area; when it does not fit, the parent's top-left wins.
juce::Rectangle<int> placeTooltip (juce::Point<int> size, juce::Point<int> screenPos, juce::Rectangle<int> parentArea);

// Popup menus: a separator line needs more room than its 8-pixel insets on both sides.
bool popupSeparatorVisible (int itemWidth);

// Text buttons: the horizontal inset of the text area for a button of that width and ID.
int buttonTextInset (int width, const juce::String& componentID);
} // namespace tollvane::lookandfeel
