/*
 * Fills a cheek rectangle in one of two ways. With a texture, the wood is tiled and a horizontal
 * darkening gradient is laid over it. With no texture, a vertical light-to-dark wood gradient is
 * used. Either way, a one-pixel dark line is then drawn on the edge facing the panel.
 */
#include "rendering/WoodCheek.h"

#include "rendering/Palette.h"

void drawWoodCheek (juce::Graphics& g, juce::Rectangle<int> r, bool isLeft, const juce::Image& texture)
{
    if (texture.isValid())
    {
        // Anchoring the tile at the cheek's own corner starts the grain at the same place wherever
        // the cheek sits.
        g.setTiledImageFill (texture, r.getX(), r.getY(), 1.0f);
        g.fillRect (r);

        // Shade towards the panel so the cheek reads as standing in front of it.
        const auto innerX = (float) (isLeft ? r.getRight() : r.getX());
        const auto outerX = (float) (isLeft ? r.getX() : r.getRight());
        const auto y = (float) r.getY();
        // Alpha 0x59 is about 35% at the inner edge, fading to 0x26, about 15%, at the outer edge.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha ((juce::uint8) 0x59), innerX, y, juce::Colours::black.withAlpha ((juce::uint8) 0x26), outerX, y, false));
        g.fillRect (r);
    }
    else
    {
        const auto cx = (float) r.getCentreX();
        g.setGradientFill (juce::ColourGradient (tollvane::palette::woodLight, cx, (float) r.getY(), tollvane::palette::woodDark, cx, (float) r.getBottom(), false));
        g.fillRect (r);
    }

    if (r.getHeight() > 0)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
        // The left cheek's line is its last column (r.getRight() - 1) and the right cheek's is its
        // first (r.getX()). An empty rectangle is skipped.
        g.fillRect (isLeft ? r.getRight() - 1 : r.getX(), r.getY(), 1, r.getHeight());
    }
}
