// The preview following the host's song against the free-running preview, same pattern, same
// blocks (48 kHz, 512 samples): following must cost no more than playing from PLAY. And the MIDI
// edition following the song with twelve voices' notes against the instrument with the same notes:
// sending the notes out must cost far less than rendering them.
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;

// A song rolling at 120 BPM from its start, moved on by every block.
class RollingSong : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setPpqPosition (ppq);
        info.setTimeSignature (TimeSignature { 4, 4 });
        return info;
    }

    double ppq = 0.0;
};

// Three-note chords on every step of a bar.
tollvane::NoteList chordsOnEveryStep()
{
    tollvane::NoteList notes;
    for (int step = 0; step < 16; ++step)
        for (int voice = 0; voice < 3; ++voice)
            notes.push_back ({ step, 1, 48 + voice * 5 + step % 4, 0.7f });
    return notes;
}

// Twelve notes on every step, each voice moving by a semitone every step: twelve notes end and
// twelve start on every step.
tollvane::NoteList twelveNotesOnEveryStep()
{
    tollvane::NoteList notes;
    for (int step = 0; step < 16; ++step)
        for (int voice = 0; voice < 12; ++voice)
            notes.push_back ({ step, 1, 40 + voice * 3 + step % 2, 0.7f });
    return notes;
}

// A processor at 48 kHz playing a one-bar loop of `notes` as the song rolls.
void prepare (QuillfenPluginAudioProcessor& processor, RollingSong& song, const tollvane::NoteList& notes)
{
    processor.setPlayHead (&song);
    processor.setRateAndBufferSizeDetails (kSampleRate, kBlockSize);
    processor.prepareToPlay (kSampleRate, kBlockSize);
    processor.previewLengthSteps.store (16);
    processor.previewSourceSnapshot.publish (std::make_shared<const tollvane::NoteList> (notes));
    processor.rebuildPreviewProcessedSnapshot();
}

// The timed blocks, the song moving on by each; reports how many times faster than real time.
void runBlocks (benchmark::State& state, QuillfenPluginAudioProcessor& processor, RollingSong& song)
{
    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    for (auto _ : state)
    {
        midi.clear();
        processor.processBlock (buffer, midi);
        song.ppq += kBlockSize * 2.0 / kSampleRate;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::DoNotOptimize (midi.data.getRawDataPointer());
    }

    const auto audioSeconds = (double) state.iterations() * kBlockSize / kSampleRate;
    state.counters["realtime_factor"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

void previewBlock (benchmark::State& state)
{
    const auto followsHost = state.range (0) != 0;

    QuillfenPluginAudioProcessor processor;
    RollingSong song;
    prepare (processor, song, chordsOnEveryStep());
    processor.followHostTransport.store (followsHost);
    if (! followsHost)
    {
        processor.previewLooping.store (true);
        processor.playPreviewPattern();
    }
    runBlocks (state, processor, song);
}
} // namespace

BENCHMARK (previewBlock)->ArgName ("followsHost")->Arg (0)->Arg (1);

namespace
{
void followingTwelveVoices (benchmark::State& state)
{
    const auto edition = state.range (0) != 0 ? tollvane::PluginEdition::midiOutput : tollvane::PluginEdition::instrument;

    QuillfenPluginAudioProcessor processor (edition);
    RollingSong song;
    prepare (processor, song, twelveNotesOnEveryStep());
    processor.followHostTransport.store (true);
    runBlocks (state, processor, song);
}
} // namespace

BENCHMARK (followingTwelveVoices)->ArgName ("midiEdition")->Arg (0)->Arg (1);
