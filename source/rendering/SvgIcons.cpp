#include "rendering/SvgIcons.h"

#include <string_view>

namespace tollvane::assets
{
namespace
{
    // Our icons are plain markup: an optional XML declaration at the start, elements, attributes and
    // comments. Anything else (invalid UTF-8, further processing instructions, DOCTYPEs, CDATA) is
    // refused before it reaches the XML parser, which walks past malformed UTF-8 and can loop
    // forever on stray processing instructions.
    bool isPlainMarkup (const juce::MemoryBlock& bytes)
    {
        const auto* text = static_cast<const char*> (bytes.getData());
        const auto size = (int) bytes.getSize();
        if (! juce::CharPointer_UTF8::isValidString (text, size))
            return false;

        const std::string_view view (text, (size_t) size);
        if (view.find ('\0') != std::string_view::npos || view.find ("<?", 1) != std::string_view::npos)
            return false;
        for (auto bang = view.find ("<!"); bang != std::string_view::npos; bang = view.find ("<!", bang + 2))
            if (view.compare (bang, 4, "<!--") != 0)
                return false;
        return true;
    }

    // Embedded pictures would reach the framework's PNG and JPEG readers, which are not safe on
    // damaged data here; our icons are paths only.
    bool holdsImageElement (const juce::XmlElement& element)
    {
        if (element.hasTagNameIgnoringNamespace ("image"))
            return true;
        for (const auto* child : element.getChildIterator())
            if (holdsImageElement (*child))
                return true;
        return false;
    }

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
    if (! file.loadFileAsData (bytes) || ! isPlainMarkup (bytes))
        return nullptr;

    auto root = juce::XmlDocument (bytes.toString()).getDocumentElement();
    if (root == nullptr || holdsImageElement (*root))
        return nullptr;

    recolourIconTree (*root, kind);
    return juce::Drawable::createFromSVG (*root);
}
} // namespace tollvane::assets
