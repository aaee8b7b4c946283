#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's typefaces, read once per process from the asset folder; each falls back to the
// framework's default typeface when its file is missing, unreadable or damaged.
juce::Font makeBodyMonoFont (float size, int styleFlags, float kerning);
juce::Font makeZoriveFont (float size, int styleFlags, float kerning);
juce::Font makeTollvaneLogoFont (float size, float kerning);

namespace tollvane::assets
{
// The three weights of the button and caption family; any of them may be missing (null).
struct ZoriveTypefaces
{
    juce::Typeface::Ptr regular, semibold, bold;
};

// A typeface from a font file, or null when the file is missing, a folder, unreadable, empty or
// not a font FreeType can use (damaged, cut short, another kind of file).
juce::Typeface::Ptr loadTypefaceFile (const juce::File& file);
ZoriveTypefaces loadZoriveTypefaces (const juce::File& folder);

// A font of the given typeface at that size, or the framework's default typeface (or the named
// installed one, when a name is given) at that size and style when the typeface is null.
juce::Font makeFontFrom (const juce::Typeface::Ptr& typeface, float size, int styleFlags, float kerning, const juce::String& fallbackName = {});

// Bold asks for the bold file, then the semibold one; anything else for the regular file.
juce::Font makeZoriveFontFrom (const ZoriveTypefaces& typefaces, float size, int styleFlags, float kerning);
} // namespace tollvane::assets
