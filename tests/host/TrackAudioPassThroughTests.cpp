// "Use Track Audio" in a host: the built VST3, loaded through JUCE's VST3 hosting, passes the
// track's audio through untouched while the switch is on and plays its synthesiser while it is off.
#include "Vst3HostFixture.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kBlockSize = 512;

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64) == name)
            return parameter;
    return nullptr;
}

// One block of "track audio": a different tone on each channel.
juce::AudioBuffer<float> trackAudio (int block)
{
    juce::AudioBuffer<float> buffer (2, kBlockSize);
    for (int s = 0; s < kBlockSize; ++s)
    {
        const auto t = (float) (block * kBlockSize + s);
        buffer.setSample (0, s, 0.6f * std::sin (t * 0.031f));
        buffer.setSample (1, s, -0.4f * std::sin (t * 0.017f));
    }
    return buffer;
}

// Processes one block of track audio with a chord starting in it; returns how far the output
// strayed from the input.
float deviationFromInput (juce::AudioPluginInstance& plugin, int block)
{
    const auto input = trackAudio (block);
    juce::AudioBuffer<float> buffer;
    buffer.makeCopyOf (input);
    juce::MidiBuffer midi;
    for (int pitch : { 60, 64, 67 })
        midi.addEvent (juce::MidiMessage::noteOn (1, pitch, (juce::uint8) 110), 0);

    plugin.processBlock (buffer, midi);

    float deviation = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
        for (int s = 0; s < kBlockSize; ++s)
            deviation = std::max (deviation, std::abs (buffer.getSample (channel, s) - input.getSample (channel, s)));
    return deviation;
}
} // namespace

TEST (Vst3Host, UseTrackAudioPassesTheInputThroughUntouched)
{
    auto plugin = loadBuiltVst3 (48000.0, kBlockSize);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, kBlockSize);

    auto* useTrackAudio = parameterNamed (*plugin, "Use Track Audio");
    ASSERT_NE (useTrackAudio, nullptr);

    // Off (the default): the synthesiser replaces the track's audio.
    EXPECT_GT (deviationFromInput (*plugin, 0), 0.1f);

    useTrackAudio->setValueNotifyingHost (1.0f);
    for (int block = 1; block < 8; ++block)
        EXPECT_EQ (deviationFromInput (*plugin, block), 0.0f) << "block " << block;

    useTrackAudio->setValueNotifyingHost (0.0f);
    EXPECT_GT (deviationFromInput (*plugin, 8), 0.1f);

    plugin->releaseResources();
}
