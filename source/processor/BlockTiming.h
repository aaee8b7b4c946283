#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>

namespace tollvane
{
inline constexpr double kFallbackBpm = 120.0;

// The host tempo when the play head reports a usable one (above 1 BPM), otherwise 120 BPM.
inline double tempoFromPlayHead (juce::AudioPlayHead* playHead)
{
    if (playHead == nullptr)
        return kFallbackBpm;

    if (const auto position = playHead->getPosition())
        if (const auto bpm = position->getBpm())
            if (*bpm > 1.0)
                return *bpm;

    return kFallbackBpm;
}

// Samples in one sixteenth-note step, at least one.
inline juce::int64 samplesPerStepFor (double bpm, double sampleRate)
{
    return (juce::int64) std::max ((60.0 / bpm) * 0.25 * sampleRate, 1.0);
}

// Step index of a sample position, rounded down or up (positions are never negative).
inline juce::int64 stepAtOrBefore (juce::int64 samples, juce::int64 samplesPerStep) { return samples / samplesPerStep; }
inline juce::int64 stepAtOrAfter (juce::int64 samples, juce::int64 samplesPerStep) { return (samples + samplesPerStep - 1) / samplesPerStep; }
} // namespace tollvane
