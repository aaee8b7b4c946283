#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <optional>
#include <vector>

namespace tollvane::cli
{
// A 24-bit PCM WAV file written front to back: the length is known before the first sample, so
// the header is final from the start and the file can go to a pipe or a device as well.
constexpr int kWavHeaderBytes = 44;
constexpr int kWavBytesPerSample = 3;

// The header for `frames` frames, or nothing when the data would not fit the format's 4 GB.
std::optional<std::array<juce::uint8, kWavHeaderBytes>> wavHeader (int channels, int sampleRate, juce::int64 frames);

// Appends the first `numSamples` frames of `audio`, interleaved, little-endian, clipped to ±1 and
// rounded to the nearest step.
void appendPcm24 (const juce::AudioBuffer<float>& audio, int numSamples, std::vector<juce::uint8>& out);
} // namespace tollvane::cli
