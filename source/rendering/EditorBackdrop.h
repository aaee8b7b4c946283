#pragma once

#include "rendering/EditorFrameGeometry.h"

#include <juce_graphics/juce_graphics.h>

// The centre area between the cheeks: a vertical gradient, the grain tile and a dark vignette,
// framed by an outline with a light top edge and a dark bottom edge.
namespace tollvane::backdrop
{
// The grain and vignette need a centre at least one pixel wide and a window at least one high.
bool hasGrain (const tollvane::frame::EditorFrame& frame) noexcept;

void drawCentreBackdrop (juce::Graphics& g, const tollvane::frame::EditorFrame& frame, const juce::Image& grainTile);
} // namespace tollvane::backdrop
