#include "rendering/AssetImages.h"

#include "rendering/SafeImageDecoding.h"

using tollvane::assets::decodeImageSafely;

juce::Image decodeKnobFileImage (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || bytes.isEmpty())
        return {};

    if (auto image = decodeImageSafely (bytes.getData(), bytes.getSize()); image.isValid())
        return image;

    // The "KM" container is a PNG whose 8-byte signature was replaced by a header of its own:
    // put the signature back and decode the chunk stream that follows.
    const auto* raw = static_cast<const char*> (bytes.getData());
    constexpr size_t headerSize = 8;
    if (bytes.getSize() <= headerSize || raw[0] != 'K' || raw[1] != 'M')
        return {};

    static constexpr unsigned char pngSignature[headerSize] = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };
    juce::MemoryBlock png (bytes);
    png.copyFrom (pngSignature, 0, headerSize);
    if (auto image = decodeImageSafely (png.getData(), png.getSize()); image.isValid())
        return image;
    return {};
}
