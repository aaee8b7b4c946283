#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The preview synthesiser's one sound: every note on every channel.
class Ju08StyleSound : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};
