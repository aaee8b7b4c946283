#include "rendering/SvgIconSafety.h"

#include <cctype>
#include <string_view>

namespace tollvane::assets
{
namespace
{
    // Our icons are small, shallow and plain: an optional XML declaration at the start, elements,
    // attributes and comments. Anything else (invalid UTF-8, further processing instructions,
    // DOCTYPEs, CDATA, deep nesting, a large file) is refused before it reaches the XML parser, which
    // walks past malformed UTF-8, can loop forever on stray processing instructions and recurses once
    // per nesting level.
    constexpr size_t kMaxIconFileSize = 256 * 1024;
    constexpr int kMaxIconNesting = 64;

    bool nestsTooDeeply (std::string_view text)
    {
        int depth = 0;
        for (size_t i = 0; i + 1 < text.size(); ++i)
        {
            if (text[i] == '<' && text[i + 1] != '/' && text[i + 1] != '!' && text[i + 1] != '?')
                depth += 1;
            else if ((text[i] == '<' && text[i + 1] == '/') || (text[i] == '/' && text[i + 1] == '>'))
                depth -= 1;
            if (depth > kMaxIconNesting)
                return true;
        }
        return false;
    }

    // The framework turns drawable bounds into ints: a coordinate, scale or stroke out of that range
    // overflows inside the SVG parser. Icons need no transforms, no exponents, and numbers between
    // 0.01 and 4096 in size (hex colours aside), which keeps every product of them in range.
    bool holdsOnlyModestNumbers (std::string_view text)
    {
        if (text.find ("ransform") != std::string_view::npos)
            return false;
        const auto isDigit = [] (char c)
        { return c >= '0' && c <= '9'; };
        for (size_t i = 0; i < text.size();)
        {
            if (text[i] == '#')
            {
                for (++i; i < text.size() && std::isxdigit ((unsigned char) text[i]); ++i)
                {
                }
                continue;
            }
            if (! isDigit (text[i]) && text[i] != '.')
            {
                ++i;
                continue;
            }
            const auto start = i;
            while (i < text.size() && (isDigit (text[i]) || text[i] == '.'))
                ++i;
            if (i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E') && (isDigit (text[i + 1]) || text[i + 1] == '-' || text[i + 1] == '+'))
                return false;
            const auto value = juce::String (text.data() + start, i - start).getDoubleValue();
            if (value > 4096.0 || (value > 0.0 && value < 0.01))
                return false;
        }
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

    // The framework's path reader steps past the end of the text when a horizontal or vertical
    // line command has no number after it, so each must be followed by one.
    bool pathDataIsComplete (const juce::String& d)
    {
        const auto text = d.toStdString();
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] != 'H' && text[i] != 'h' && text[i] != 'V' && text[i] != 'v')
                continue;
            auto j = text.find_first_not_of (" \t\r\n,", i + 1);
            if (j != std::string::npos && (text[j] == '+' || text[j] == '-'))
                ++j;
            if (j != std::string::npos && j < text.size() && text[j] == '.')
                ++j;
            if (j == std::string::npos || j >= text.size() || ! std::isdigit ((unsigned char) text[j]))
                return false;
        }
        return true;
    }

    bool holdsIncompletePath (const juce::XmlElement& element)
    {
        if (! pathDataIsComplete (element.getStringAttribute ("d")))
            return true;
        for (const auto* child : element.getChildIterator())
            if (holdsIncompletePath (*child))
                return true;
        return false;
    }
} // namespace

bool isSafeIconMarkup (const juce::MemoryBlock& bytes)
{
    const auto* text = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    if (size > kMaxIconFileSize || ! juce::CharPointer_UTF8::isValidString (text, (int) size))
        return false;

    const std::string_view view (text, size);
    if (view.find ('\0') != std::string_view::npos || view.find ("<?", 1) != std::string_view::npos)
        return false;
    for (auto bang = view.find ("<!"); bang != std::string_view::npos; bang = view.find ("<!", bang + 2))
        if (view.compare (bang, 4, "<!--") != 0)
            return false;
    return ! nestsTooDeeply (view) && holdsOnlyModestNumbers (view);
}

bool isSafeIconTree (const juce::XmlElement& root) { return ! holdsImageElement (root) && ! holdsIncompletePath (root); }
} // namespace tollvane::assets
