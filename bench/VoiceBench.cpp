// Twelve preview voices rendered on their own, 48 kHz, 512-sample stereo blocks: the chunked voice
// of the plug-in against the per-sample voice it replaced (the test reference), side by side in
// one run. "held" keeps all twelve notes sounding; "restruck" starts each note again every 100 ms
// with a release in between, so attacks, decays, releases and note ends take their share.
#include "processor/Ju08StyleSound.h"
#include "processor/Ju08StyleVoice.h"
#include "support/ReferenceJu08StyleVoice.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512, kVoices = 12;
constexpr int kBlocksPerStrike = 10; // about 100 ms

template <typename Voice>
void renderTwelveVoices (benchmark::State& state)
{
    const auto restruck = state.range (0) != 0;
    Ju08StyleSound sound;
    std::vector<std::unique_ptr<Voice>> voices;
    for (int i = 0; i < kVoices; ++i)
    {
        voices.push_back (std::make_unique<Voice> (kSampleRate));
        voices.back()->seedRandom (i + 1);
    }
    const auto strike = [&]
    {
        for (int i = 0; i < kVoices; ++i)
            voices[(size_t) i]->startNote (48 + i * 2, 0.9f, &sound, 8192);
    };
    strike();

    juce::AudioBuffer<float> buffer (2, kBlockSize);
    long block = 0;
    for (auto _ : state)
    {
        buffer.clear();
        if (restruck && ++block % kBlocksPerStrike == 0)
            strike();
        if (restruck && block % kBlocksPerStrike == kBlocksPerStrike / 2)
            for (auto& voice : voices)
                voice->stopNote (0.0f, true);
        for (auto& voice : voices)
            voice->renderNextBlock (buffer, 0, kBlockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const auto audioSeconds = (double) state.iterations() * kBlockSize / kSampleRate;
    state.counters["realtime_factor"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    state.counters["percent_of_core"] = benchmark::Counter (audioSeconds / 100.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void voicesChunked (benchmark::State& state) { renderTwelveVoices<Ju08StyleVoice> (state); }
void voicesPerSampleReference (benchmark::State& state) { renderTwelveVoices<ReferenceJu08StyleVoice> (state); }
} // namespace

BENCHMARK (voicesChunked)->ArgName ("restruck")->Arg (0)->Arg (1);
BENCHMARK (voicesPerSampleReference)->ArgName ("restruck")->Arg (0)->Arg (1);
