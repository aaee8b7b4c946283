#include "rendering/AssetFonts.h"

// Placeholder until the asset files ship: the framework's default typeface.
juce::Font makeBodyMonoFont (float size, int styleFlags, float kerning)
{
    juce::Font font (size, styleFlags);
    font.setExtraKerningFactor (kerning);
    return font;
}

juce::Font makeZoriveFont (float size, int styleFlags, float kerning)
{
    return makeBodyMonoFont (size, styleFlags, kerning);
}

juce::Font makeTollvaneLogoFont (float size, float kerning)
{
    return makeBodyMonoFont (size, juce::Font::bold, kerning);
}
