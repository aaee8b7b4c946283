#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws every child component of the editor; how a control looks is chosen by its component ID.
class QuillfenLookAndFeel : public juce::LookAndFeel_V4
{
public:
    QuillfenLookAndFeel() = default;
    ~QuillfenLookAndFeel() override = default;
};
