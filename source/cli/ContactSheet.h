#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tollvane::cli
{
// One picture of every kind of control as the editor's look and feel draws it: knobs in several
// positions, the bypass switch, pill buttons off, hovered and on, the icon buttons, a combo box
// with its open menu, a value bubble and a tooltip. `scale` multiplies the pixel size.
juce::Image renderContactSheet (float scale);
} // namespace tollvane::cli
