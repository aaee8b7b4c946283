#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The two SVG icons, recoloured to the editor's ivory and caption tones as they are loaded.
namespace tollvane::assets
{
enum class IconKind
{
    loop,
    settings
};

// "currentColor" strokes and fills take the icon's colour; the settings icon also takes it for
// every stroke that is not "none". Explicit fills, styles and opacities stay as they are.
void recolourIconTree (juce::XmlElement& root, IconKind kind);

// The recoloured icon, or null when the file is missing, does not parse or holds what the SVG
// parser cannot take safely (named on stderr, one line per file).
std::unique_ptr<juce::Drawable> loadIconFile (const juce::File& file, IconKind kind);
} // namespace tollvane::assets
