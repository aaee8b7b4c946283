#include "editor/BypassFlickSlider.h"

// Placeholder: the gestures come with the switch's own change.
void BypassFlickSlider::mouseDown (const juce::MouseEvent&) { flicked = false; }
void BypassFlickSlider::mouseDrag (const juce::MouseEvent&) {}
void BypassFlickSlider::mouseUp (const juce::MouseEvent&) {}
