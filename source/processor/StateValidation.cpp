#include "processor/StateValidation.h"

#include <cmath>

namespace tollvane
{
namespace
{
    bool isFiniteNumberText (const juce::String& text)
    {
        const auto trimmed = text.trim();
        if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789+-.eE"))
            return false;
        return std::isfinite (trimmed.getDoubleValue());
    }
} // namespace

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
