#pragma once

#include <juce_core/juce_core.h>

// What an icon file may hold before the framework's XML and SVG parsers see it. Those parsers are
// not safe on hostile input here (they read past the text, loop, recurse without limit or
// overflow integer bounds), and our icons need none of the constructs that trigger that.
namespace tollvane::assets
{
// The raw file: small, valid UTF-8, shallow, plain markup, modest numbers, no transforms.
bool isSafeIconMarkup (const juce::MemoryBlock& bytes);
// The parsed tree: no embedded pictures, and path data the path reader cannot run past.
bool isSafeIconTree (const juce::XmlElement& root);
} // namespace tollvane::assets
