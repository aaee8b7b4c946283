// Cost of painting the editor into a 980 x 700 image: the whole window with its children, the
// editor's own layers alone, and the repaint of only the piano roll that the timer asks for while
// the preview plays (background cached, 64 notes, the playhead moving).
#include "support/EditorTestAccess.h"

#include <benchmark/benchmark.h>

namespace
{
using Editor = QuillfenPluginAudioProcessorEditor;

std::unique_ptr<Editor> openEditor (QuillfenPluginAudioProcessor& processor)
{
    return std::unique_ptr<Editor> (static_cast<Editor*> (processor.createEditor()));
}

juce::Image editorSizedImage (const Editor& editor)
{
    return juce::Image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
}

tollvane::NoteListPtr sixtyFourNotes()
{
    tollvane::NoteList notes;
    juce::Random random (64);
    for (int i = 0; i < 64; ++i)
        notes.push_back ({ i, 1 + random.nextInt (3), 52 + random.nextInt (36), 0.2f + 0.8f * random.nextFloat() });
    return std::make_shared<const tollvane::NoteList> (std::move (notes));
}

// Paints an open editor into an image of its size, over and over, the way `paint` says.
template <typename Paint>
void paintEditorRepeatedly (benchmark::State& state, Paint paint)
{
    QuillfenPluginAudioProcessor processor;
    auto editor = openEditor (processor);
    auto image = editorSizedImage (*editor);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        paint (*editor, g);
    }
    benchmark::DoNotOptimize (image.getPixelAt (500, 500));
}

void fullEditorPaint (benchmark::State& state)
{
    paintEditorRepeatedly (state, [] (juce::Component& editor, juce::Graphics& g)
                           { editor.paintEntireComponent (g, true); });
}

void editorOwnLayers (benchmark::State& state)
{
    paintEditorRepeatedly (state, [] (juce::Component& editor, juce::Graphics& g)
                           { editor.paint (g); });
}

void pianoRollRepaintWhilePlaying (benchmark::State& state)
{
    QuillfenPluginAudioProcessor processor;
    auto editor = openEditor (processor);
    EditorTestAccess::pianoRollNotesRef (*editor) = sixtyFourNotes();
    EditorTestAccess::pianoRollLengthStepsRef (*editor) = 64;
    processor.previewPlaying = true;
    auto image = editorSizedImage (*editor);
    const auto roll = editor->getPianoRollBounds();

    float progress = 0.0f;
    for (auto _ : state)
    {
        processor.previewProgress = progress;
        progress = std::fmod (progress + 0.01f, 1.0f);
        juce::Graphics g (image);
        g.reduceClipRegion (roll);
        editor->paintEntireComponent (g, true);
    }
    processor.previewPlaying = false;
    benchmark::DoNotOptimize (image.getPixelAt (roll.getCentreX(), roll.getCentreY()));
}
} // namespace

BENCHMARK (fullEditorPaint)->Unit (benchmark::kMillisecond);
BENCHMARK (editorOwnLayers)->Unit (benchmark::kMillisecond);
BENCHMARK (pianoRollRepaintWhilePlaying)->Unit (benchmark::kMillisecond);
