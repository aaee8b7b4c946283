#pragma once

#include <juce_core/juce_core.h>

// The asset files' base names, and where the folder holding them is at run time.
namespace tollvane::assets
{
inline constexpr const char* kBodyMonoFontFile = "LibertadMono-Medium-.otf";
inline constexpr const char* kZoriveRegularFile = "GCZoriveDemo-Regular-BF69660c265749b.ttf";
inline constexpr const char* kZoriveSemiBoldFile = "GCZoriveDemo-SemiBold-BF69660c2663559.ttf";
inline constexpr const char* kZoriveBoldFile = "GCZoriveDemo-Bold-BF69660c260b3e6.ttf";
inline constexpr const char* kLogoFontFile = "TollvaneLogo-SemiBold.otf";
inline constexpr const char* kWoodTextureFile = "image-7d68841c-f031-4e74-82dc-6f99ba46682d.png";
inline constexpr const char* kBypassKnobFile = "Pe-Vorsk-04-29-2019-3d_stainless_knob_v8.knob";
inline constexpr const char* kMainKnobFile = "Moogish_(2).knob";
inline constexpr const char* kSelectorKnobFile = "MiniMoog_Selector.knob";
inline constexpr const char* kDetectKeyButtonFile = "EurorackButton_whitebreak.knob";
inline constexpr const char* kLoopIconFile = "repeat.svg";
inline constexpr const char* kSettingsIconFile = "settings.svg";

// The asset folder for a binary, the first that exists of: "Resources/assets" beside the VST3
// bundle's architecture folder; "assets" beside the binary (LV2 bundle, standalone app, the tool in
// the build tree); "share/tollvane-dav/assets" beside the binary's folder (the installed tool and
// app; the package's plug-in bundles link their "assets" there).
// When none exists, "assets" beside the binary, so every file reads as missing.
juce::File findAssetFolderFor (const juce::File& binary);

// The folder for the binary this code is linked into (the plug-in's own library inside a host,
// not the host's executable), looked up once per process.
const juce::File& assetFolder();
} // namespace tollvane::assets
