// Cost of one audio block at 48 kHz, 512 samples, stereo, with 12, 1 or no voices sounding.
// Reported as a real-time factor (seconds of audio per second of CPU) and as percent of one core.
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;

void processBlockWithHeldNotes (benchmark::State& state)
{
    const auto voices = (int) state.range (0);

    QuillfenPluginAudioProcessor processor;
    processor.prepareToPlay (kSampleRate, kBlockSize);
    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    // Held keys sustain, so every measured block renders the same number of voices.
    for (int i = 0; i < voices; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + i * 2, (juce::uint8) 127), 0);
    processor.processBlock (buffer, midi);

    for (auto _ : state)
    {
        midi.clear();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const auto audioSeconds = (double) state.iterations() * kBlockSize / kSampleRate;
    state.counters["realtime_factor"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    state.counters["percent_of_core"] = benchmark::Counter (audioSeconds / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (processBlockWithHeldNotes)->ArgName ("voices")->Arg (12)->Arg (1)->Arg (0);
