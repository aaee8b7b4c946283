#pragma once

#include <juce_graphics/juce_graphics.h>

// Knob strip frames resampled once to the physical size they are shown at. The strips' frames are
// drawn large enough for a 2x screen; shrinking them by bilinear interpolation on every paint would
// skip source pixels, so the machined edges would shimmer from frame to frame, and it costs far
// more than copying a finished frame.
namespace tollvane::knobs
{
// The `source` area of `strip` at width x height pixels: halved by averaging 2 x 2 blocks while it
// is at least twice as large, then interpolated to the exact size. Null for an empty size.
juce::Image resampleFrame (const juce::Image& strip, juce::Rectangle<int> source, int width, int height);

// Draws the `source` frame of `strip` into the logical `target` of g, one frame pixel per physical
// pixel. The resampled frames are kept for the process (message thread only), keyed by strip,
// frame and physical size, so a new screen density or host scale makes new ones.
void drawFrame (juce::Graphics& g, const juce::Image& strip, juce::Rectangle<int> source, juce::Rectangle<int> target, bool fillAlphaWithBrush);
} // namespace tollvane::knobs
