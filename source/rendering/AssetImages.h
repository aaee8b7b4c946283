#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Images and icons read once per process from the asset folder; a missing or unreadable file
// gives a null image or a null drawable, and every user has a drawn fall-back.
juce::Image decodeKnobFileImage (const juce::File& file);

juce::Image loadSideWoodTextureImage();
juce::Image loadSideWoodTextureImageMirrored();
juce::Image loadBypassKnobImage();
juce::Image loadMoogishKnobImage();
juce::Image loadMiniMoogSelectorKnobImage();
juce::Image loadDetectKeyButtonImage();

const juce::Drawable* loadLoopIconDrawable();
const juce::Drawable* loadSettingsIconDrawable();
