// The MIDI edition's entry point: the same processor and editor, sending its notes out as MIDI.
#include "processor/PluginProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuillfenPluginAudioProcessor (tollvane::PluginEdition::midiOutput);
}
