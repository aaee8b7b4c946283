#include "rendering/AssetFonts.h"

#include "rendering/AssetFolder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tollvane::assets
{
namespace
{
    // The framework hands a font file to FreeType and reads the face it gets without checking:
    // a damaged file (cut short, not a font, a placeholder text in its place) gives no face, and a
    // face without a character map or with no height is read just as blindly. Such a file is
    // treated as missing.
    bool freeTypeCanUse (const juce::MemoryBlock& data)
    {
        FT_Library library = nullptr;
        if (FT_Init_FreeType (&library) != 0)
            return false;

        FT_Face face = nullptr;
        const auto opened = FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data.getData()), (FT_Long) data.getSize(), 0, &face) == 0;
        const auto usable = opened && face != nullptr && face->num_charmaps > 0 && face->charmaps != nullptr
                            && face->charmaps[0] != nullptr && face->ascender != face->descender;
        if (face != nullptr)
            FT_Done_Face (face);
        FT_Done_FreeType (library);
        return usable;
    }
} // namespace

juce::Typeface::Ptr loadTypefaceFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return nullptr;

    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || data.isEmpty() || ! freeTypeCanUse (data))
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
