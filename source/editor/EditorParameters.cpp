/*
 * Thin bridges between the editor and the parameter tree: each looks a parameter up by ID, does
 * nothing when the tree lacks it, and converts between the parameter's own range and the
 * normalised value the host receives.
 */
#include "editor/EditorParameters.h"

void setChoiceIndex (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, int index, int maxIndex)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (parameterID));
    if (choice == nullptr)
        return;

    choice->beginChangeGesture();
    // std::min caps the index from above: 7 with a maxIndex of 5 sets choice 5.
    choice->setValueNotifyingHost (choice->convertTo0to1 ((float) std::min (index, maxIndex)));
    choice->endChangeGesture();
}

namespace tollvane::editor
{
std::optional<float> rawValueOf (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID)
{
    if (const auto* raw = state.getRawParameterValue (parameterID))
        return raw->load();
    return std::nullopt;
}

void setRawValueNotifyingHost (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, float rawValue)
{
    if (auto* parameter = state.getParameter (parameterID))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (rawValue));
}
} // namespace tollvane::editor
