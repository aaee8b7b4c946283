#pragma once

#include <juce_graphics/juce_graphics.h>

// Cached layers are drawn at the physical pixel scale of the context they are shown in (2 on a
// high-density screen or in a host that scales the editor), so that copying them back is a plain
// 1:1 blit of sharp pixels rather than a stretch of a 1x picture.
namespace tollvane::rendering
{
// Physical pixels per logical pixel of the context: the desktop or host scale times any
// transform of the component.
float physicalScaleOf (juce::Graphics& g);

// A new image for a logical area of width x height, sized round(width * scale) x
// round(height * scale) (at least 1 x 1), with a Graphics that draws into it in logical units.
struct ScaledCanvas
{
    ScaledCanvas (int width, int height, float scale, bool clearImage);

    juce::Image image;
    juce::Graphics graphics;
};

// Draws an image made by ScaledCanvas at the logical position (x, y) of g.
void drawAtScale (juce::Graphics& g, const juce::Image& image, float scale, int x, int y);
} // namespace tollvane::rendering
