#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace tollvane::selectors
{
// The swing and humanize knobs have three positions each; these are the parameter values they write.
inline constexpr std::array<int, 3> kSwingGridValues { 20, 38, 55 };
inline constexpr std::array<int, 3> kHumanizeProfileValues { 0, 45, 100 };

// The position whose value is nearest to v; on a tie the lower position wins, so a host value
// halfway between two positions does not flip the knob upwards.
int nearestPosition (float v, const std::array<int, 3>& values);

// A choice parameter's index, rounded and clamped to 0..maxIndex; a missing parameter reads as 0.
int choiceIndex (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, int maxIndex);

// The position of a three-position parameter as its knob shows it; 0 when the parameter is missing.
int selectorPosition (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, const std::array<int, 3>& values);
} // namespace tollvane::selectors
