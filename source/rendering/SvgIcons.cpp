/*
 * Loads an SVG icon file through two gates: iconMarkupProblem checks the raw bytes before the XML
 * parser sees them, and iconTreeProblem checks the parsed tree before the SVG parser does. Only a
 * tree that passes both is recoloured and turned into a Drawable. Recolouring walks the tree
 * depth-first, changing one element at a time, with the colour chosen by icon kind.
 */
#include "rendering/SvgIcons.h"

#include "rendering/SvgIconSafety.h"

#include <iostream>

namespace tollvane::assets
{
namespace
{
    void recolourElement (juce::XmlElement& element, IconKind kind)
    {
        const juce::String colour = kind == IconKind::loop ? "#eee4d2" : "#d8c39a";
        for (const auto* attribute : { "stroke", "fill" })
            if (element.getStringAttribute (attribute) == "currentColor")
                element.setAttribute (attribute, colour);

        // This runs after the currentColor pass, so for the settings icon an explicit stroke such
        // as "#000" is also replaced. An element with no stroke attribute still gets none.
        if (kind == IconKind::settings && element.hasAttribute ("stroke") && element.getStringAttribute ("stroke") != "none")
            element.setAttribute ("stroke", colour);
    }
} // namespace

void recolourIconTree (juce::XmlElement& root, IconKind kind)
{
    recolourElement (root, kind);
    for (auto* child : root.getChildIterator())
        recolourIconTree (*child, kind);
}

std::unique_ptr<juce::Drawable> loadIconFile (const juce::File& file, IconKind kind)
{
    if (! file.existsAsFile())
        return nullptr;

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return nullptr;

    // problem carries the first refusal through both stages, so the single stderr line names
    // whichever check failed.
    auto problem = iconMarkupProblem (bytes);
    std::unique_ptr<juce::XmlElement> root;
    if (problem.isEmpty())
    {
        root = juce::XmlDocument (bytes.toString()).getDocumentElement();
        // A null root means the XML parser rejected the markup, so the tree check only ever runs
        // on a tree that exists.
        problem = root == nullptr ? "markup that does not parse" : iconTreeProblem (*root);
    }
    if (problem.isNotEmpty())
    {
        // A replaced icon that draws nothing would otherwise leave no trace of why.
        std::cerr << "Tollvane Dav: icon " << file.getFullPathName() << " not used: it holds " << problem << "\n";
        return nullptr;
    }

    recolourIconTree (*root, kind);
    return juce::Drawable::createFromSVG (*root);
}
} // namespace tollvane::assets
