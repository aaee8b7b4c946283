#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tollvane::assets
{
// Decodes PNG, JPEG or GIF bytes (the first frame of a GIF) into an image, or gives a null image.
// juce::ImageFileFormat is not safe on damaged files here: built against the distribution's libpng
// and libjpeg, its error handlers return into the library or jump into a stack frame that has
// already returned, and its GIF reader indexes before its buffer. Here a damaged or hostile file
// only ever gives a null image. PNGs without alpha and JPEGs give RGB images, the rest ARGB.
juce::Image decodeImageSafely (const void* data, size_t size);

// Images larger than this in either side, or in pixels, are refused rather than allocated.
inline constexpr int kMaxImageSide = 16384;
inline constexpr juce::int64 kMaxImagePixels = 16 * 1024 * 1024;
} // namespace tollvane::assets
