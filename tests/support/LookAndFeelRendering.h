#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tollvane::test
{
// Brightness as a viewer sees it over black: transparent pixels count as dark.
inline float brightness (juce::Colour c) { return c.getFloatAlpha() * c.getPerceivedBrightness(); }

// Paints a component, drawn by `lookAndFeel`, into an image of w × h pixels.
inline juce::Image renderWithLookAndFeel (juce::LookAndFeel& lookAndFeel, juce::Component& c, int w, int h)
{
    c.setLookAndFeel (&lookAndFeel);
    c.setBounds (0, 0, w, h);
    auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    c.setLookAndFeel (nullptr);
    return image;
}

// A rotary knob with the given component ID at `value` in [minimum, maximum], size × size pixels.
inline juce::Image renderKnob (juce::LookAndFeel& lookAndFeel, const juce::String& id, double minimum, double maximum, double value, bool enabled, int size)
{
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setComponentID (id);
    slider.setRange (minimum, maximum, 0.0);
    slider.setValue (value, juce::dontSendNotification);
    slider.setEnabled (enabled);
    return renderWithLookAndFeel (lookAndFeel, slider, size, size);
}
} // namespace tollvane::test
