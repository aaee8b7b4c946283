#pragma once

#include <juce_graphics/juce_graphics.h>

// The side cheeks' wood: the texture file holds the grain lying down; the cheeks tile it upright.
namespace tollvane::assets
{
// Source pixel (x, y) lands at (h - 1 - y, x): a w x h image becomes h wide and w tall.
juce::Image turnQuarterClockwise (const juce::Image& source);
// Pixel (x, y) lands at (width - 1 - x, y).
juce::Image mirrorLeftToRight (const juce::Image& source);
// The decoded texture file turned upright, or a null image when it is missing or not an image.
juce::Image loadWoodTextureFile (const juce::File& file);
} // namespace tollvane::assets
