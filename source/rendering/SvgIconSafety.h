#pragma once

#include <juce_graphics/juce_graphics.h>

// What an icon file may hold before the framework's XML and SVG parsers see it. Those parsers are
// not safe on hostile input here (they read past the text, loop, recurse without limit, follow
// references in circles or overflow integer bounds). What a vector editor commonly writes
// (transforms, exponents, comments, clip paths) is measured and let through when safe; what our
// icons never need and the parsers cannot take safely is refused.
namespace tollvane::assets
{
// Why the raw file may not reach the XML parser (a short phrase naming what it holds), or empty
// when it may.
juce::String iconMarkupProblem (const juce::MemoryBlock& bytes);

// Why the parsed tree may not reach the SVG parser, or empty when it may.
juce::String iconTreeProblem (const juce::XmlElement& root);
} // namespace tollvane::assets
