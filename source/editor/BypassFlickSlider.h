#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The track/internal output switch: a click toggles it, a horizontal flick sets it by the side
// the pointer is on. The slider's own drag behaviour never starts.
class BypassFlickSlider : public juce::Slider
{
public:
    ~BypassFlickSlider() override = default;

    // The switch brackets each change in a gesture on this parameter, so that hosts record it as
    // one automation point and one undo step; without one, it only sets its value.
    void setGestureParameter (juce::AudioProcessorParameter* parameter) noexcept { gestureParameter = parameter; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void switchTo (double value);

    bool flicked = false;
    juce::AudioProcessorParameter* gestureParameter = nullptr;
};
