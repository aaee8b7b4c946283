// Cost of a 16-bar loop: generating it in each play type, and turning it into MIDI file bytes.
#include "engine/MidiExport.h"
#include "engine/PatternGenerator.h"

#include <benchmark/benchmark.h>

namespace
{
tollvane::PatternInputs sixteenBars (int playMode)
{
    tollvane::PatternInputs inputs;
    inputs.fillLength = 5.0f; // 16 bars
    inputs.playMode = (float) playMode;
    return inputs;
}

void generateSixteenBars (benchmark::State& state)
{
    const auto inputs = sixteenBars ((int) state.range (0));
    for (auto _ : state)
        benchmark::DoNotOptimize (tollvane::generatePattern (inputs));
}

void writeSixteenBarsAsMidi (benchmark::State& state)
{
    const auto pattern = tollvane::generatePattern (sixteenBars ((int) state.range (0)));
    for (auto _ : state)
    {
        juce::MidiFile file;
        tollvane::buildPreviewMidiFile (pattern.notes, pattern.lengthSteps, file, 0);
        juce::MemoryOutputStream stream;
        file.writeTo (stream);
        benchmark::DoNotOptimize (stream.getData());
    }
    state.counters["notes"] = (double) pattern.notes.size();
}
} // namespace

// Play types: 0 chord, 1 arp, 2 melody, 3 mono.
BENCHMARK (generateSixteenBars)->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
BENCHMARK (writeSixteenBarsAsMidi)->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
