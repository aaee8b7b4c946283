/*
 * Writes 24-bit PCM WAV data front to back. wavHeader builds the 44-byte RIFF header for a frame
 * count known in advance, and appendPcm24 appends interleaved samples after it. The header is
 * never revised, so the frames appended must add up to exactly the count the header was given.
 */
#include "cli/WavStream.h"

#include <cmath>

namespace tollvane::cli
{
namespace
{
    // The lowest byte comes first, as RIFF requires. Only the lowest `bytes` bytes of the value
    // are written.
    void putLittleEndian (juce::uint8* at, juce::uint32 value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            at[i] = (juce::uint8) (value >> (8 * i));
    }
} // namespace

std::optional<std::array<juce::uint8, kWavHeaderBytes>> wavHeader (int channels, int sampleRate, juce::int64 frames)
{
    const auto blockAlign = (juce::int64) channels * kWavBytesPerSample;
    const auto dataBytes = frames * blockAlign;
    // The RIFF size field counts everything after its own 8 bytes and must fit in 32 bits. For
    // stereo at 48 kHz, one second gives dataBytes 288000 and a field of 288036.
    if (dataBytes + kWavHeaderBytes - 8 > (juce::int64) 0xffffffffu)
        return std::nullopt;

    std::array<juce::uint8, kWavHeaderBytes> header {};
    auto* h = header.data();
    std::memcpy (h, "RIFF", 4);
    putLittleEndian (h + 4, (juce::uint32) (dataBytes + kWavHeaderBytes - 8), 4);
    std::memcpy (h + 8, "WAVEfmt ", 8);
    putLittleEndian (h + 16, 16, 4); // the format chunk's size
    putLittleEndian (h + 20, 1, 2); // integer PCM
    putLittleEndian (h + 22, (juce::uint32) channels, 2);
    putLittleEndian (h + 24, (juce::uint32) sampleRate, 4);
    // The byte rate is computed in 64 bits because blockAlign is int64: 48000 × 6 = 288000 for
    // stereo.
    putLittleEndian (h + 28, (juce::uint32) (sampleRate * blockAlign), 4);
    putLittleEndian (h + 32, (juce::uint32) blockAlign, 2);
    putLittleEndian (h + 34, kWavBytesPerSample * 8, 2);
    std::memcpy (h + 36, "data", 4);
    putLittleEndian (h + 40, (juce::uint32) dataBytes, 4);
    return header;
}

void appendPcm24 (const juce::AudioBuffer<float>& audio, int numSamples, std::vector<juce::uint8>& out)
{
    constexpr double fullScale = 8388607.0; // 2^23 − 1
    const auto channels = audio.getNumChannels();
    for (int i = 0; i < numSamples; ++i)
    {
        for (int channel = 0; channel < channels; ++channel)
        {
            // The loop runs frame by frame, then channel by channel, which gives the interleaved
            // layout. Samples are clipped first, so values past ±1 land at full scale instead of
            // wrapping.
            const auto sample = juce::jlimit (-1.0, 1.0, (double) audio.getSample (channel, i));
            // The value passes through int32 so that a negative value keeps its two's-complement
            // bits. For example, -1.0 gives -8388607, whose low three bytes are 01 00 80. A value
            // of 0.5 gives 4194303.5, which rounds to 4194304.
            const auto value = (juce::uint32) (juce::int32) std::lround (sample * fullScale);
            out.push_back ((juce::uint8) value);
            out.push_back ((juce::uint8) (value >> 8));
            out.push_back ((juce::uint8) (value >> 16));
        }
    }
}
} // namespace tollvane::cli
