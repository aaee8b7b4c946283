#include "rendering/SvgIcons.h"

#include "rendering/SvgIconSafety.h"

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
    if (! file.loadFileAsData (bytes) || ! isSafeIconMarkup (bytes))
        return nullptr;

    auto root = juce::XmlDocument (bytes.toString()).getDocumentElement();
    if (root == nullptr || ! isSafeIconTree (*root))
        return nullptr;

    recolourIconTree (*root, kind);
    return juce::Drawable::createFromSVG (*root);
}
} // namespace tollvane::assets
