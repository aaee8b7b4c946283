// Feeds arbitrary bytes to the knob image decoder, the icon loader and the font loader, as files on
// disk like the real assets. A hostile file may give no image, icon or typeface, but must never
// crash, hang or leak.
#include "rendering/AssetFonts.h"
#include "rendering/AssetImages.h"
#include "rendering/SvgIcons.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>

namespace
{
const juce::File& scratchFile()
{
    // Never destroyed: libFuzzer exits through exit(), after JUCE's own statics are gone.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* file = new juce::File (juce::File::createTempFile ("asset-fuzz"));
    // Refused icons are named on stderr; one line per input would slow the run down. Sanitizer
    // reports do not go through the stream.
    static const bool quiet = []
    { std::cerr.setstate (std::ios::failbit); return true; }();
    juce::ignoreUnused (juce, quiet);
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

    // A typeface that loads is measured and drawn with, as the editor's captions do.
    if (const auto typeface = tollvane::assets::loadTypefaceFile (file))
    {
        const auto font = tollvane::assets::makeFontFrom (typeface, 13.0f, 0, 0.02f);
        juce::Image canvas (juce::Image::ARGB, 64, 24, true);
        juce::Graphics g (canvas);
        g.setFont (font);
        g.drawText ("Ab0 Tv1", canvas.getBounds(), juce::Justification::centred);
        if (! std::isfinite (font.getStringWidthFloat ("Ab0")))
            std::abort();
    }
    return 0;
}
