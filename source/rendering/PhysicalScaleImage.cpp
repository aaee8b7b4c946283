/*
 * Makes offscreen images at the context's physical pixel density and draws them back at logical
 * size.
 */
#include "rendering/PhysicalScaleImage.h"

namespace tollvane::rendering
{
float physicalScaleOf (juce::Graphics& g) { return g.getInternalContext().getPhysicalPixelScaleFactor(); }

namespace
{
    // Rounds to whole pixels and never goes below 1: 101 logical px at scale 1.5 gives 152.
    int physicalSize (int logical, float scale) { return juce::jmax (juce::roundToInt ((float) logical * scale), 1); }
} // namespace

ScaledCanvas::ScaledCanvas (int width, int height, float scale, bool clearImage)
    : image (juce::Image::ARGB, physicalSize (width, scale), physicalSize (height, scale), clearImage),
      graphics (image)
{
    graphics.addTransform (juce::AffineTransform::scale (scale));
}

void drawAtScale (juce::Graphics& g, const juce::Image& image, float scale, int x, int y)
{
    g.setOpacity (1.0f);
    // At scale 1 this is a direct blit; otherwise the image is scaled down by 1/scale and then
    // moved, so the offset stays in logical pixels.
    if (scale == 1.0f)
        g.drawImageAt (image, x, y);
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated ((float) x, (float) y));
}
} // namespace tollvane::rendering
