#pragma once

#include "rendering/EditorFrameGeometry.h"

#include <juce_graphics/juce_graphics.h>

// Everything behind the header and the panels: the background, both wood cheeks and the centre
// area with its gradient, grain and vignette. It only changes with the window size, so it is
// drawn once into an image; full-window gradient and tiled fills cost several milliseconds on
// the software renderer, far more than copying the finished image.
namespace tollvane::backdrop
{
void drawWindowBackdrop (juce::Graphics& g, const tollvane::frame::EditorFrame& frame, const juce::Image& grainTile);

struct BackdropCache
{
    juce::Image image;
    int width = -1, height = -1; // a width of -1 forces a redraw
    float scale = 0.0f; // physical pixels per logical pixel the image was drawn at
};

// Redraws the cached backdrop unless it was drawn for this window size and pixel scale. Returns
// true when it redrew.
bool ensureBackdrop (BackdropCache& cache, const tollvane::frame::EditorFrame& frame, float scale, const juce::Image& grainTile);

void drawCachedBackdrop (juce::Graphics& g, const BackdropCache& cache);
} // namespace tollvane::backdrop
