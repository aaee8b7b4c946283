/*
 * Resolves each bundled image or icon to a file in the asset folder and decodes it only on the
 * first call, keeping the result in a function-local static. Later calls return that same result,
 * so a file that failed to load stays failed until the process restarts.
 */
#include "rendering/AssetImages.h"

#include "rendering/AssetFolder.h"
#include "rendering/SvgIcons.h"
#include "rendering/WoodTexture.h"

using namespace tollvane::assets;

namespace
{
juce::File assetFile (const char* name) { return assetFolder().getChildFile (name); }
} // namespace

juce::Image loadSideWoodTextureImage()
{
    static const juce::Image woodTexture = loadWoodTextureFile (assetFile (kWoodTextureFile));
    return woodTexture;
}

juce::Image loadSideWoodTextureImageMirrored()
{
    // Built from the unmirrored loader's cached image, so the texture file is read once even when
    // both variants are used.
    static const juce::Image mirrored = mirrorLeftToRight (loadSideWoodTextureImage());
    return mirrored;
}

juce::Image loadBypassKnobImage()
{
    static const juce::Image knobImage = decodeKnobFileImage (assetFile (kBypassKnobFile));
    return knobImage;
}

juce::Image loadMoogishKnobImage()
{
    static const juce::Image knobImage = decodeKnobFileImage (assetFile (kMainKnobFile));
    return knobImage;
}

juce::Image loadMiniMoogSelectorKnobImage()
{
    static const juce::Image knobImage = decodeKnobFileImage (assetFile (kSelectorKnobFile));
    return knobImage;
}

juce::Image loadDetectKeyButtonImage()
{
    static const juce::Image knobImage = decodeKnobFileImage (assetFile (kDetectKeyButtonFile));
    return knobImage;
}

const juce::Drawable* loadLoopIconDrawable()
{
    // The static keeps ownership until the process ends; callers get a borrowed pointer, null when
    // loading failed, and must never delete it.
    static const std::unique_ptr<juce::Drawable> drawable = loadIconFile (assetFile (kLoopIconFile), IconKind::loop);
    return drawable.get();
}

const juce::Drawable* loadSettingsIconDrawable()
{
    static const std::unique_ptr<juce::Drawable> drawable = loadIconFile (assetFile (kSettingsIconFile), IconKind::settings);
    return drawable.get();
}
