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

// One pass of a loop of `steps` steps, in samples, at least one.
inline juce::int64 loopLengthSamples (juce::int64 samplesPerStep, int steps)
{
    return std::max (samplesPerStep * (juce::int64) std::max (steps, 1), (juce::int64) 1);
}

// Notes that run over the loop end are cut this long (25 ms) before it, so the release has ended
// by the time the next pass starts instead of clicking into it.
inline juce::int64 earlyCutSamples (double sampleRate) { return (juce::int64) (0.025 * sampleRate); }

// Offset inside a block of an event at `position`, held inside the block.
inline int offsetInBlock (juce::int64 position, juce::int64 blockStart, int numSamples)
{
    return (int) std::clamp (position - blockStart, (juce::int64) 0, (juce::int64) std::max (numSamples - 1, 0));
}
} // namespace tollvane
