#pragma once

#include "editor/PluginEditor.h"
#include "rendering/PianoRollGeometry.h"

// The piano roll's static layers (ruler, key strip, lanes, time grid and labels), drawn once into
// an image and redrawn only when what they depend on changes; notes and playhead go on top live.
namespace tollvane::pianoroll
{
using PianoRollCacheKey = QuillfenPluginAudioProcessorEditor::PianoRollCacheKey;

// What the background depends on: size, loop length, the raw zoom index, the scroll position to a
// quarter step and the bottom lane. Vertical zoom is not part of it; whoever changes it resets the
// key's lowest note to -1.
PianoRollCacheKey makePianoRollCacheKey (const PianoRollView& view) noexcept;

// Draws the background in the piano roll's own coordinates (0, 0 at its top left).
void drawPianoRollBackground (juce::Graphics& g, const PianoRollView& view);

// Redraws `image` unless it is valid and was drawn for the view's key; stores the key first.
// Returns true when it redrew.
bool ensurePianoRollBackground (juce::Image& image, PianoRollCacheKey& key, const PianoRollView& view);
} // namespace tollvane::pianoroll
