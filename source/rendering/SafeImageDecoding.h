#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tollvane::assets
{
// Decodes PNG, JPEG or GIF bytes into an image, or gives a null image. Unlike
// juce::ImageFileFormat on a system built against the distribution's libpng and libjpeg (whose
// error handlers return into the library, or jump into a frame that has already returned), a
// damaged or hostile file here only ever gives a null image. PNGs without alpha give RGB images
// and all others ARGB, as the framework's loaders do.
juce::Image decodeImageSafely (const void* data, size_t size);

// Images larger than this in either side, or in pixels, are refused rather than allocated.
inline constexpr int kMaxImageSide = 16384;
inline constexpr juce::int64 kMaxImagePixels = 16 * 1024 * 1024;
} // namespace tollvane::assets
