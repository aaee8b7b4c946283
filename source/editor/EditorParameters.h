#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// Sets a choice parameter to `index` (at most `maxIndex`) as one host gesture. Does nothing when
// the tree has no choice parameter of that ID.
void setChoiceIndex (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, int index, int maxIndex);

namespace tollvane::editor
{
// A parameter's current value in its own range, when the tree has it.
std::optional<float> rawValueOf (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID);

// Writes `rawValue` (in the parameter's own range) to the host, without a gesture.
void setRawValueNotifyingHost (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID, float rawValue);
} // namespace tollvane::editor
