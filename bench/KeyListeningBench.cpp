// What listening for DETECT KEY costs the audio thread. processBlock always listens, so the cost
// is measured as the difference to a block that listens twice: the same processBlock followed by
// a second, identical window fed the same notes. Both run in one process on the same input; the
// ratio of their times (goal at most 1.02) is what the listening adds to a block.
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr int kBlocksPerNote = 12;

// A musician playing sixteenth notes at 120 BPM (one every 12 blocks): a key goes down and the one
// before comes up, so the window closes a note and the synthesiser renders a voice or two.
void processBlockWhilePlaying (benchmark::State& state, bool listenTwice)
{
    const auto bypass = state.range (0) != 0;

    QuillfenPluginAudioProcessor processor;
    processor.prepareToPlay (kSampleRate, kBlockSize);
    if (auto* parameter = processor.apvts.getParameter (tollvane::ParameterIds::audioBypass))
        parameter->setValueNotifyingHost (bypass ? 1.0f : 0.0f);
    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::MidiBuffer midi, keyboard;
    midi.ensureSize (4096);
    keyboard.ensureSize (4096);

    tollvane::PlayedNoteWindow second;
    juce::MidiKeyboardState secondKeyboard;
    const auto window = (juce::int64) (32.0 * kSampleRate);

    int pitch = 60, block = 0;
    for (auto _ : state)
    {
        midi.clear();
        if (++block % kBlocksPerNote == 0)
        {
            midi.addEvent (juce::MidiMessage::noteOff (1, pitch), 0);
            pitch = 60 + (pitch - 59) % 12;
            midi.addEvent (juce::MidiMessage::noteOn (1, pitch, (juce::uint8) 100), 100);
        }

        if (listenTwice)
        {
            keyboard.clear();
            secondKeyboard.processNextMidiBuffer (keyboard, 0, kBlockSize, true);
            second.listen (midi, keyboard, false, kBlockSize, window);
        }
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const auto audioSeconds = (double) state.iterations() * kBlockSize / kSampleRate;
    state.counters["realtime_factor"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

void processBlockListeningOnce (benchmark::State& state) { processBlockWhilePlaying (state, false); }
void processBlockListeningTwice (benchmark::State& state) { processBlockWhilePlaying (state, true); }
} // namespace

BENCHMARK (processBlockListeningOnce)->ArgName ("bypass")->Arg (0)->Arg (1)->Repetitions (5)->ReportAggregatesOnly (true);
BENCHMARK (processBlockListeningTwice)->ArgName ("bypass")->Arg (0)->Arg (1)->Repetitions (5)->ReportAggregatesOnly (true);
