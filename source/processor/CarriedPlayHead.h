#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tollvane
{
// The host's play head as the audio thread reads it. An LV2 host reports the song position only
// when the transport does something other than run on (a start, a stop, a seek, a new tempo), and
// JUCE's LV2 play head reports nothing at all in the blocks between; jalv on JACK moreover sends
// frames and bars but no musical position (time:beat). Without help the song would seem to stop
// after its first block. Updated at each block's start, this play head carries the last report on
// by the samples played since, as the host's silence means, and derives a missing musical position
// from the song's time in samples at the reported tempo (one tempo from the song's start, which is
// what a JACK timebase with a single tempo describes).
class CarriedPlayHead final : public juce::AudioPlayHead
{
public:
    // Takes the host's report for a block of `numSamples` samples, or carries the last one on.
    void beginBlock (juce::AudioPlayHead* host, double sampleRate, int numSamples) noexcept;

    juce::Optional<PositionInfo> getPosition() const override { return position; }

private:
    juce::Optional<PositionInfo> position;
    double rate = 0.0;
    int lastBlockSamples = 0;
};
} // namespace tollvane
