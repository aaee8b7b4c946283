// The instrument's entry point, alone in its object file: the MIDI edition links the same code
// library with its own entry point, which the linker then takes instead.
#include "processor/PluginProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new QuillfenPluginAudioProcessor(); }
