#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tollvane
{
// The eleven automatable parameters, in the order hosts list them.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace tollvane
