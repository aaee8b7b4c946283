// Feeds arbitrary bytes to the knob image decoder and the icon loader, as files on disk like the
// real assets. A hostile file may give no image or no icon, but must never crash, hang or leak.
#include "rendering/AssetImages.h"
#include "rendering/SvgIcons.h"

#include <cstdint>
#include <cstdlib>

namespace
{
const juce::File& scratchFile()
{
    // Never destroyed: libFuzzer exits through exit(), after JUCE's own statics are gone.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* file = new juce::File (juce::File::createTempFile ("asset-fuzz"));
    juce::ignoreUnused (juce);
    return *file;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto& file = scratchFile();
    if (! file.replaceWithData (data, size))
        std::abort();

    const auto image = decodeKnobFileImage (file);
    if (image.isValid() && (image.getWidth() <= 0 || image.getHeight() <= 0))
        std::abort();

    // Both recolouring rules, and a paint of whatever was built.
    for (const auto kind : { tollvane::assets::IconKind::loop, tollvane::assets::IconKind::settings })
        if (const auto icon = tollvane::assets::loadIconFile (file, kind))
        {
            juce::Image canvas (juce::Image::ARGB, 24, 24, true);
            juce::Graphics g (canvas);
            icon->drawWithin (g, { 0.0f, 0.0f, 24.0f, 24.0f }, juce::RectanglePlacement::centred, 1.0f);
        }
    return 0;
}
