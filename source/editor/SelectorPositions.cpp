/*
 * Turns raw parameter values into the indices and knob positions the editor shows: choice
 * parameters are rounded and clamped, three-position ones snap to their nearest written value, and
 * a missing parameter reads as 0.
 */
#include "editor/SelectorPositions.h"

namespace tollvane::selectors
{
int nearestPosition (float v, const std::array<int, 3>& values)
{
    const auto distance = [&] (size_t i)
    { return std::abs (v - (float) values[i]); };
    // Strict comparisons keep ties low: with values 20, 38, 55, v = 29 is 9 from both 20 and 38
    // and gives 0.
    if (distance (2) < juce::jmin (distance (1), distance (0)))
        return 2;
    return distance (1) < distance (0) ? 1 : 0;
}

int choiceIndex (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, int maxIndex)
{
    const auto* raw = state.getRawParameterValue (parameterID);
    return raw == nullptr ? 0 : juce::jlimit (0, maxIndex, juce::roundToInt (raw->load()));
}

int selectorPosition (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, const std::array<int, 3>& values)
{
    const auto* raw = state.getRawParameterValue (parameterID);
    return raw == nullptr ? 0 : nearestPosition (raw->load(), values);
}
} // namespace tollvane::selectors
