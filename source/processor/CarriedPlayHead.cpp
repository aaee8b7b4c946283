/*
 * Holds a copy of the host's last position report. At each block's start, if that report says the
 * transport is playing, it is advanced by the previous block's samples; a fresh report from the
 * host then replaces it. When the host gives no ppq position, one is derived from the time in
 * samples.
 */
#include "processor/CarriedPlayHead.h"

#include "processor/BlockTiming.h"

#include <cmath>

namespace tollvane
{
namespace
{
    double quartersPerSample (const juce::AudioPlayHead::PositionInfo& info, double sampleRate) noexcept
    {
        const auto bpm = info.getBpm().orFallback (kFallbackBpm);
        return (std::isfinite (bpm) && bpm > 0.0 ? bpm : kFallbackBpm) / 60.0 / sampleRate;
    }
} // namespace

void CarriedPlayHead::beginBlock (juce::AudioPlayHead* host, double sampleRate, int numSamples) noexcept
{
    // At 48000 Hz and 120 BPM, a 512-sample block adds 512 samples, 512/48000 s and 512 × 1/24000
    // ≈ 0.0213 quarters.
    if (position.hasValue() && position->getIsPlaying() && rate > 0.0)
    {
        const auto played = (juce::int64) lastBlockSamples;
        if (const auto samples = position->getTimeInSamples())
            position->setTimeInSamples (*samples + played);
        if (const auto seconds = position->getTimeInSeconds())
            position->setTimeInSeconds (*seconds + (double) played / rate);
        if (const auto ppq = position->getPpqPosition())
            position->setPpqPosition (*ppq + (double) played * quartersPerSample (*position, rate));
    }
    // These are overwritten only after the advance, because the advance needs the previous block's
    // rate and length.
    rate = sampleRate;
    lastBlockSamples = numSamples;

    if (host == nullptr || ! (sampleRate > 0.0))
    {
        // With no host or no usable rate, the position is dropped, so `getPosition` reports
        // nothing.
        position = {};
        return;
    }
    auto report = host->getPosition();
    // Without a fresh report, the carried-on position stands.
    if (! report.hasValue())
        return;
    if (! report->getPpqPosition().hasValue())
        if (const auto samples = report->getTimeInSamples())
            report->setPpqPosition ((double) *samples * quartersPerSample (*report, sampleRate));
    position = report;
}
} // namespace tollvane
