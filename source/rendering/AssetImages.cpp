#include "rendering/AssetImages.h"

// Placeholder until the asset files ship: every asset is missing.
juce::Image decodeKnobFileImage (const juce::File&) { return {}; }
juce::Image loadSideWoodTextureImage() { return {}; }
juce::Image loadSideWoodTextureImageMirrored() { return {}; }
juce::Image loadBypassKnobImage() { return {}; }
juce::Image loadMoogishKnobImage() { return {}; }
juce::Image loadMiniMoogSelectorKnobImage() { return {}; }
juce::Image loadDetectKeyButtonImage() { return {}; }
const juce::Drawable* loadLoopIconDrawable() { return nullptr; }
const juce::Drawable* loadSettingsIconDrawable() { return nullptr; }
