#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tollvane
{
// Reads the XML of a state blob written by copyXmlToBinary. Text that is not valid UTF-8, that
// holds markup our writer never produces, or that nests deeper than a few levels is refused before
// it reaches the XML parser, which walks past the end of malformed UTF-8, can loop forever on stray
// processing instructions and recurses once per nesting level.
std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes);

// A restored tree may only set parameters to finite numbers: a "PARAM" of a known parameter whose
// value is text, empty, NaN or infinite marks the blob as damaged, and the whole blob is ignored.
// Values out of range are numbers and are clamped by the parameter as usual.
bool holdsOnlyUsableParameterValues (const juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& apvts);
} // namespace tollvane
