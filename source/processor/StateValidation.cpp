#include "processor/StateValidation.h"

#include "engine/NestingDepth.h"

#include <cmath>
#include <string_view>

namespace tollvane
{
namespace
{
    // Our writer nests two levels (the tree and its parameters), with room left for state that
    // grows a level or two. The XML parser recurses once per level, so a blob nesting deeper is
    // refused before the parser can run out of stack on it.
    constexpr int kMaxStateNesting = 8;

    // The framework's number reader adds up an exponent's digits in an int, which overflows on a
    // long run of them; four significant digits already reach far past any finite double.
    bool hasReadableExponents (const juce::String& text)
    {
        constexpr int kMaxExponentDigits = 4;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            if (c != 'e' && c != 'E')
                continue;
            if (*p == '+' || *p == '-')
                ++p;
            while (*p == '0')
                ++p;
            int digits = 0;
            for (; p.isDigit(); ++p)
                if (++digits > kMaxExponentDigits)
                    return false;
        }
        return true;
    }

    bool isFiniteNumberText (const juce::String& text)
    {
        const auto trimmed = text.trim();
        if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789+-.eE") || ! hasReadableExponents (trimmed))
            return false;
        return std::isfinite (trimmed.getDoubleValue());
    }

    // What our own writer produces: one XML declaration at the very start, then elements and
    // attributes. Comments, CDATA, DOCTYPEs and further processing instructions never come from
    // it, and the parser can loop forever on a processing instruction between child elements.
    bool holdsOnlyPlainMarkup (std::string_view text)
    {
        text = text.substr (0, text.find ('\0'));
        if (text.find ("<!") != std::string_view::npos)
            return false;
        const auto instruction = text.find ("<?", 1);
        return instruction == std::string_view::npos;
    }
} // namespace

std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
{
    constexpr int headerSize = 8;
    if (data == nullptr || sizeInBytes <= headerSize)
        return nullptr;

    const auto storedLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    const auto textLength = juce::jmin (sizeInBytes - headerSize, storedLength);
    const auto* text = static_cast<const char*> (data) + headerSize;

    if (textLength > 0 && ! juce::CharPointer_UTF8::isValidString (text, textLength))
        return nullptr;

    if (textLength > 0 && ! holdsOnlyPlainMarkup ({ text, (size_t) textLength }))
        return nullptr;

    if (textLength > 0 && nestsDeeperThan ({ text, (size_t) textLength }, NestingSyntax::markup, kMaxStateNesting))
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
}

bool holdsOnlyUsableParameterValues (const juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& apvts)
{
    static const juce::Identifier idAttribute ("id"), valueAttribute ("value");

    for (const auto& child : tree)
    {
        if (apvts.getParameter (child.getProperty (idAttribute).toString()) == nullptr)
            continue;

        const auto* value = child.getPropertyPointer (valueAttribute);
        if (value != nullptr && ! isFiniteNumberText (value->toString()))
            return false;
    }
    return true;
}
} // namespace tollvane
