/*
 * Turns and mirrors images pixel by pixel, and loads the wood texture file turned a quarter
 * clockwise so its grain stands upright. Both transforms return a null image for a null source.
 * Their result is a new cleared image that the loops fill completely.
 */
#include "rendering/WoodTexture.h"

#include "rendering/SafeImageDecoding.h"

namespace tollvane::assets
{
namespace
{
    // An RGB source gets an ARGB copy; other formats keep theirs.
    juce::Image blankLike (const juce::Image& source, int width, int height)
    {
        const auto format = source.getFormat() == juce::Image::RGB ? juce::Image::ARGB : source.getFormat();
        return juce::Image (format, width, height, true);
    }
} // namespace

juce::Image turnQuarterClockwise (const juce::Image& source)
{
    if (! source.isValid())
        return {};

    const int w = source.getWidth(), h = source.getHeight();
    // Width and height swap. For example, a 3 x 2 source gives a 2 x 3 image: source (0,0) lands
    // at (1,0) and (2,1) lands at (0,2).
    auto turned = blankLike (source, h, w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            turned.setPixelAt (h - 1 - y, x, source.getPixelAt (x, y));
    return turned;
}

juce::Image mirrorLeftToRight (const juce::Image& source)
{
    if (! source.isValid())
        return {};

    const int w = source.getWidth(), h = source.getHeight();
    auto mirrored = blankLike (source, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mirrored.setPixelAt (w - 1 - x, y, source.getPixelAt (x, y));
    return mirrored;
}

juce::Image loadWoodTextureFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // A missing or unreadable file gives a null image. A decode that yields a null image also ends
    // null, because turnQuarterClockwise passes it through.
    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return {};
    return turnQuarterClockwise (decodeImageSafely (bytes.getData(), bytes.getSize()));
}
} // namespace tollvane::assets
