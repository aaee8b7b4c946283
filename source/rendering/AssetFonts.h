#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's typefaces, read once per process from the asset folder; each falls back to the
// framework's default typeface when its file is missing or unreadable.
juce::Font makeBodyMonoFont (float size, int styleFlags, float kerning);
juce::Font makeZoriveFont (float size, int styleFlags, float kerning);
juce::Font makeTollvaneLogoFont (float size, float kerning);
