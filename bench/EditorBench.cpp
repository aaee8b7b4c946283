// Opening the editor: construction (which regenerates the pattern once) and its first paint into
// a 980 x 700 image. The very first editor of a process also loads the fonts and images, which
// later editors share; that one is measured on its own.
#include "editor/PluginEditor.h"

#include <benchmark/benchmark.h>

namespace
{
bool editorBuiltInThisProcess = false;

void openAndPaintEditor (QuillfenPluginAudioProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    benchmark::DoNotOptimize (image.getPixelAt (490, 350));
    editorBuiltInThisProcess = true;
}

// Registered first so that it runs before any other editor of the process.
void firstEditorWithAssetLoading (benchmark::State& state)
{
    QuillfenPluginAudioProcessor processor;
    for (auto _ : state)
    {
        if (editorBuiltInThisProcess)
        {
            state.SkipWithError ("the assets are already loaded in this process; run this benchmark alone");
            break;
        }
        openAndPaintEditor (processor);
    }
}

void editorConstructionAndFirstPaint (benchmark::State& state)
{
    QuillfenPluginAudioProcessor processor;
    openAndPaintEditor (processor); // assets loaded before the measurement
    for (auto _ : state)
        openAndPaintEditor (processor);
}

void editorConstructionOnly (benchmark::State& state)
{
    QuillfenPluginAudioProcessor processor;
    openAndPaintEditor (processor);
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        benchmark::DoNotOptimize (editor.get());
    }
}
} // namespace

BENCHMARK (firstEditorWithAssetLoading)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (editorConstructionAndFirstPaint)->Repetitions (5)->ReportAggregatesOnly (true)->Unit (benchmark::kMillisecond);
BENCHMARK (editorConstructionOnly)->Repetitions (5)->ReportAggregatesOnly (true)->Unit (benchmark::kMillisecond);
