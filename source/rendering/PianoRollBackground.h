#pragma once

#include "editor/PluginEditor.h"
#include "rendering/PianoRollGeometry.h"

// The piano roll's static layers (ruler, key strip, lanes, time grid and labels), drawn once into
// an image and redrawn only when what they depend on changes; notes and playhead go on top live.
namespace tollvane::pianoroll
{
using PianoRollCacheKey = QuillfenPluginAudioProcessorEditor::PianoRollCacheKey;

// What the background depends on: size, loop length, the raw zoom index, the scroll position to a
// quarter step, the bottom lane and the physical pixel scale it is shown at. Vertical zoom is not
// part of it; whoever changes it resets the key's lowest note to -1.
PianoRollCacheKey makePianoRollCacheKey (const PianoRollView& view, float pixelScale = 1.0f) noexcept;

// Draws the background in the piano roll's own coordinates (0, 0 at its top left).
void drawPianoRollBackground (juce::Graphics& g, const PianoRollView& view);

// Redraws `image` unless it is valid and was drawn for the view's key at this pixel scale (the
// image then has pixelScale times the view's size); stores the key first. Returns true when it
// redrew.
bool ensurePianoRollBackground (juce::Image& image, PianoRollCacheKey& key, const PianoRollView& view, float pixelScale = 1.0f);

// Draws the cached background at the view's place, one image pixel per physical pixel.
void drawCachedPianoRollBackground (juce::Graphics& g, const juce::Image& image, const PianoRollCacheKey& key, const PianoRollView& view);
} // namespace tollvane::pianoroll
