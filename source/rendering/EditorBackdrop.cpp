/*
 * Paints the centre area in four layers: a vertical gradient, the tiled grain, a radial darkening,
 * then the outline with its two edge lines.
 */
#include "rendering/EditorBackdrop.h"

#include "rendering/Palette.h"

namespace tollvane::backdrop
{
bool hasGrain (const tollvane::frame::EditorFrame& frame) noexcept
{
    // 48 is the two 24-pixel cheeks, so a 48-pixel-wide window has no centre and no grain.
    return frame.width - 48 >= 1 && frame.height >= 1;
}

void drawCentreBackdrop (juce::Graphics& g, const tollvane::frame::EditorFrame& f, const juce::Image& grainTile)
{
    const auto H = f.height;
    const auto centre = f.centre;

    // The gradient runs from y 0 to the window's height, lighter at the top and darker at the
    // bottom.
    g.setGradientFill (juce::ColourGradient (tollvane::palette::panel.brighter (0.08f), 24.0f, 0.0f, tollvane::palette::panel.darker (0.15f), 24.0f, (float) H, false));
    g.fillRect (centre);

    if (hasGrain (f))
    {
        // The tile is anchored at x 24, so the grain pattern starts at the centre's left edge.
        g.setTiledImageFill (grainTile, 24, 0, 1.0f);
        g.fillRect (centre);
        // The radial fill is transparent at the centre's middle and reaches its darkest at the
        // bottom-right corner, which sets the radius.
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack,
                                                 (float) (f.innerW / 2 + 24),
                                                 (float) (H / 2),
                                                 juce::Colours::black.withAlpha ((juce::uint8) 0x24),
                                                 (float) (f.innerW + 24),
                                                 (float) H,
                                                 true));
        g.fillRect (centre);
    }

    g.setColour (tollvane::palette::panelOutline.withAlpha ((juce::uint8) 0x80));
    g.drawRect (centre, 1);
    // The one-pixel top and bottom lines need a centre of positive width.
    if (f.width - 48 > 0)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0A));
        g.fillRect (24, 0, f.innerW, 1);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4C));
        g.fillRect (24, H - 1, f.innerW, 1);
    }
}
} // namespace tollvane::backdrop
