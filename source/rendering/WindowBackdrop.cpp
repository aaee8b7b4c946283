#include "rendering/WindowBackdrop.h"

#include "rendering/AssetImages.h"
#include "rendering/EditorBackdrop.h"
#include "rendering/Palette.h"
#include "rendering/WoodCheek.h"

namespace tollvane::backdrop
{
void drawWindowBackdrop (juce::Graphics& g, const tollvane::frame::EditorFrame& frame, const juce::Image& grainTile)
{
    g.fillAll (tollvane::palette::background);

    const auto woodCheek = [&g] (juce::Rectangle<int> r, bool isLeft)
    {
        drawWoodCheek (g, r, isLeft, isLeft ? loadSideWoodTextureImage() : loadSideWoodTextureImageMirrored());
    };
    woodCheek (frame.leftCheek, true);
    woodCheek (frame.rightCheek, false);

    drawCentreBackdrop (g, frame, grainTile);
}

bool ensureBackdrop (BackdropCache& cache, const tollvane::frame::EditorFrame& frame, float scale, const juce::Image& grainTile)
{
    if (cache.image.isValid() && cache.width == frame.width && cache.height == frame.height && cache.scale == scale)
        return false;

    cache.width = frame.width;
    cache.height = frame.height;
    cache.scale = scale;
    cache.image = juce::Image (juce::Image::ARGB,
                               juce::jmax (juce::roundToInt ((float) frame.width * scale), 1),
                               juce::jmax (juce::roundToInt ((float) frame.height * scale), 1),
                               false);
    juce::Graphics g (cache.image);
    g.addTransform (juce::AffineTransform::scale (scale));
    drawWindowBackdrop (g, frame, grainTile);
    return true;
}

void drawCachedBackdrop (juce::Graphics& g, const BackdropCache& cache)
{
    g.setOpacity (1.0f);
    if (cache.scale == 1.0f)
        g.drawImageAt (cache.image, 0, 0);
    else
        g.drawImageTransformed (cache.image, juce::AffineTransform::scale (1.0f / cache.scale));
}
} // namespace tollvane::backdrop
