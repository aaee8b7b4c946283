#include "rendering/AssetFonts.h"

#include "rendering/AssetFolder.h"

namespace tollvane::assets
{
juce::Typeface::Ptr loadTypefaceFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return nullptr;

    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || data.isEmpty())
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

ZoriveTypefaces loadZoriveTypefaces (const juce::File& folder)
{
    return { loadTypefaceFile (folder.getChildFile (kZoriveRegularFile)),
             loadTypefaceFile (folder.getChildFile (kZoriveSemiBoldFile)),
             loadTypefaceFile (folder.getChildFile (kZoriveBoldFile)) };
}

juce::Font makeFontFrom (const juce::Typeface::Ptr& typeface, float size, int styleFlags, float kerning, const juce::String& fallbackName)
{
    juce::Font font (size, styleFlags);
    if (typeface != nullptr)
    {
        // A font file carries its own weight and slant: asking the framework for a bold or
        // italic style would drop the typeface and look the family up among installed fonts.
        font = juce::Font (typeface);
        font.setHeight (size);
        font.setUnderline ((styleFlags & juce::Font::underlined) != 0);
    }
    else if (fallbackName.isNotEmpty())
    {
        font = juce::Font (fallbackName, size, styleFlags);
    }
    font.setExtraKerningFactor (kerning);
    return font;
}

juce::Font makeZoriveFontFrom (const ZoriveTypefaces& typefaces, float size, int styleFlags, float kerning)
{
    const auto& chosen = (styleFlags & juce::Font::bold) != 0
                             ? (typefaces.bold != nullptr ? typefaces.bold : typefaces.semibold)
                             : typefaces.regular;
    return makeFontFrom (chosen, size, styleFlags, kerning, "GC Zorive");
}
} // namespace tollvane::assets

using namespace tollvane::assets;

juce::Font makeBodyMonoFont (float size, int styleFlags, float kerning)
{
    static const juce::Typeface::Ptr monoTypeface = loadTypefaceFile (assetFolder().getChildFile (kBodyMonoFontFile));
    return makeFontFrom (monoTypeface, size, styleFlags, kerning);
}

juce::Font makeZoriveFont (float size, int styleFlags, float kerning)
{
    static const ZoriveTypefaces typefaces = loadZoriveTypefaces (assetFolder());
    return makeZoriveFontFrom (typefaces, size, styleFlags, kerning);
}

juce::Font makeTollvaneLogoFont (float size, float kerning)
{
    static const juce::Typeface::Ptr logoTypeface = loadTypefaceFile (assetFolder().getChildFile (kLogoFontFile));
    return makeFontFrom (logoTypeface, size, juce::Font::bold, kerning);
}
