#include "editor/BypassFlickSlider.h"

void BypassFlickSlider::mouseDown (const juce::MouseEvent&)
{
    // The slider's own drag never starts: the press is either a click or a flick.
    flicked = false;
}

void BypassFlickSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // Jitter of a pixel during a click is not a flick.
    const auto dx = juce::roundToInt (e.position.x - e.mouseDownPosition.x);
    if (std::abs (dx) >= 2)
        flicked = true;
    else if (! flicked)
        return;

    const auto target = e.position.x >= (float) getWidth() * 0.5f ? 1.0 : 0.0;
    if (std::abs (getValue() - target) > 0.001)
        switchTo (target);
}

void BypassFlickSlider::mouseUp (const juce::MouseEvent&)
{
    if (! isEnabled() || flicked)
        return;
    switchTo (getValue() >= 0.5 ? 0.0 : 1.0);
}

void BypassFlickSlider::switchTo (double value)
{
    // The attachment writes the parameter from the synchronous notification, inside the gesture.
    if (gestureParameter != nullptr)
        gestureParameter->beginChangeGesture();
    setValue (value, juce::sendNotificationSync);
    if (gestureParameter != nullptr)
        gestureParameter->endChangeGesture();
}
