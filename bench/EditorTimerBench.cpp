// Cost of one editor tick (the 83 ms poll of the processor) on an idle editor and on one whose
// preview is playing, with the areas each tick asks to repaint counted per tick.
#include "editor/PluginEditor.h"
#include "support/RepaintRecorder.h"

#include <benchmark/benchmark.h>

namespace
{
struct OpenEditor
{
    OpenEditor()
    {
        processor.prepareToPlay (48000.0, 512);
        editor.reset (dynamic_cast<QuillfenPluginAudioProcessorEditor*> (processor.createEditor()));
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);
        // Let the first ticks take the opening state over.
        for (int i = 0; i < 3; ++i)
            editor->timerCallback();
        window.repaints.clear();
    }

    ~OpenEditor()
    {
        window.removeFromDesktop();
        editor.reset();
    }

    QuillfenPluginAudioProcessor processor;
    tollvane::test::RepaintRecordingWindow window;
    std::unique_ptr<QuillfenPluginAudioProcessorEditor> editor;
};

void reportRepaints (benchmark::State& state, const OpenEditor& open)
{
    state.counters["repaints_per_tick"] = benchmark::Counter ((double) open.window.repaints.size() / (double) state.iterations());
}

void idleEditorTick (benchmark::State& state)
{
    OpenEditor open;
    for (auto _ : state)
        open.editor->timerCallback();
    reportRepaints (state, open);
}

void playingEditorTick (benchmark::State& state)
{
    OpenEditor open;
    open.processor.playPreviewPattern();
    open.editor->timerCallback();
    open.window.repaints.clear();

    float progress = 0.0f;
    for (auto _ : state)
    {
        progress = progress < 0.99f ? progress + 0.01f : 0.0f;
        open.processor.previewProgress.store (progress);
        open.editor->timerCallback();
    }
    reportRepaints (state, open);
}
} // namespace

BENCHMARK (idleEditorTick)->Unit (benchmark::kMicrosecond);
BENCHMARK (playingEditorTick)->Unit (benchmark::kMicrosecond);
