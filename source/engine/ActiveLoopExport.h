#pragma once

#include <juce_core/juce_core.h>

class QuillfenPluginAudioProcessor;

namespace tollvane
{
// Writes the processor's active loop as the MIDI file its export makes, to any stream.
bool writeActiveLoopMidi (const QuillfenPluginAudioProcessor& processor, juce::OutputStream& stream);
} // namespace tollvane
