#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The track/internal output switch: a click toggles it, a horizontal flick sets it by the side
// the pointer is on. The slider's own drag behaviour never starts.
class BypassFlickSlider : public juce::Slider
{
public:
    ~BypassFlickSlider() override = default;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    bool flicked = false;
};
