#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tollvane
{
// A restored tree may only set parameters to finite numbers: a "PARAM" of a known parameter whose
// value is text, empty, NaN or infinite marks the blob as damaged, and the whole blob is ignored.
// Values out of range are numbers and are clamped by the parameter as usual.
bool holdsOnlyUsableParameterValues (const juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& apvts);
} // namespace tollvane
