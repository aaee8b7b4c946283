/*
 * Paints the whole-window backdrop and keeps it as a cached image. ensureBackdrop redraws into a
 * scaled canvas only when the window size or pixel scale has changed, and drawCachedBackdrop
 * copies that image at the scale it was drawn at.
 */
#include "rendering/WindowBackdrop.h"

#include "rendering/AssetImages.h"
#include "rendering/EditorBackdrop.h"
#include "rendering/Palette.h"
#include "rendering/PhysicalScaleImage.h"
#include "rendering/WoodCheek.h"

namespace tollvane::backdrop
{
void drawWindowBackdrop (juce::Graphics& g, const tollvane::frame::EditorFrame& frame, const juce::Image& grainTile)
{
    g.fillAll (tollvane::palette::background);

    const auto woodCheek = [&g] (juce::Rectangle<int> r, bool isLeft)
    {
        // The left cheek takes the texture as loaded and the right cheek its mirrored copy, so the
        // grain runs symmetrically.
        drawWoodCheek (g, r, isLeft, isLeft ? loadSideWoodTextureImage() : loadSideWoodTextureImageMirrored());
    };
    woodCheek (frame.leftCheek, true);
    woodCheek (frame.rightCheek, false);

    drawCentreBackdrop (g, frame, grainTile);
}

bool ensureBackdrop (BackdropCache& cache, const tollvane::frame::EditorFrame& frame, float scale, const juce::Image& grainTile)
{
    // All four conditions must hold. A fresh cache's invalid image and width of -1 force the first
    // draw.
    if (cache.image.isValid() && cache.width == frame.width && cache.height == frame.height && cache.scale == scale)
        return false;

    // These are stored with the new image, so a later call with the same size and scale returns
    // false.
    cache.width = frame.width;
    cache.height = frame.height;
    cache.scale = scale;
    rendering::ScaledCanvas canvas (frame.width, frame.height, scale, false);
    drawWindowBackdrop (canvas.graphics, frame, grainTile);
    cache.image = canvas.image;
    return true;
}

void drawCachedBackdrop (juce::Graphics& g, const BackdropCache& cache) { rendering::drawAtScale (g, cache.image, cache.scale, 0, 0); }
} // namespace tollvane::backdrop
