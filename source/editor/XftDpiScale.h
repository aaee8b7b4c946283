#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The desktop scale that X11 desktops without a settings daemon (and many with one) announce only
// as the Xft.dpi resource: 96 is 1x, 192 is 2x. The framework reads the scale from the settings
// daemon and the monitor size but not from this resource, so the standalone app applies it itself.
namespace tollvane::desktop
{
// The value of "Xft.dpi" in the text of an X resource database (one "name: value" per line), when
// it is a number of at least 1.
std::optional<double> xftDpiOf (const juce::String& resources);

// The global scale to add to what the framework found (nativeScale, the display's own scale),
// so that the two together give dpi / 96; never below 1, so a desktop already scaled as far or
// further keeps its scale.
float globalScaleForXftDpi (double dpi, double nativeScale) noexcept;

// Reads the display's resources and sets the framework's global scale factor from Xft.dpi. Does
// nothing without a display or the resource. Safe to call again: it measures the display's scale
// without the global factor it set before.
void followXftDpi();
} // namespace tollvane::desktop
