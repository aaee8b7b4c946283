#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads a freshly built VST3 bundle (the instrument's unless named) through JUCE's own VST3
// hosting, as a host would.
inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltVst3 (double sampleRate = 48000.0, int blockSize = 512, const char* bundle = TOLLVANE_VST3_PATH)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, bundle);
    if (descriptions.isEmpty())
        return nullptr;

    juce::String error;
    return format.createInstanceFromDescription (*descriptions[0], sampleRate, blockSize, error);
}
