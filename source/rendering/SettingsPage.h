#pragma once

#include <juce_graphics/juce_graphics.h>

// The settings page's backdrop and texts; its MIDI-learn rows are child components on top.
namespace tollvane::settings
{
// The footer, bottom line first.
inline constexpr const char* kFooterLines[] = {
    "Version 1.0.3",
    "Tollvane Dav is free software, GPL-3.0-or-later",
    "Made with JUCE",
};

void drawSettingsPage (juce::Graphics& g, int editorWidth, int editorHeight);
} // namespace tollvane::settings
