// Cost of painting the editor into a 980 x 700 image: the whole window with its children, the
// editor's own layers alone, and the repaint of only the piano roll that the timer asks for while
// the preview plays (background cached, 64 notes, the playhead moving). The argument is the
// physical pixel scale in percent: 100 for an ordinary screen, 150 and 200 for high-density ones,
// where the image has 2.25 and 4 times the pixels.
#include "support/EditorTestAccess.h"

#include <benchmark/benchmark.h>

namespace
{
using Editor = QuillfenPluginAudioProcessorEditor;

std::unique_ptr<Editor> openEditor (QuillfenPluginAudioProcessor& processor)
{
    return std::unique_ptr<Editor> (static_cast<Editor*> (processor.createEditor()));
}

float scaleOf (const benchmark::State& state) { return (float) state.range (0) / 100.0f; }

juce::Image editorSizedImage (const Editor& editor, float scale)
{
    return juce::Image (juce::Image::ARGB, juce::roundToInt ((float) editor.getWidth() * scale), juce::roundToInt ((float) editor.getHeight() * scale), true, juce::SoftwareImageType());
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
    const auto scale = scaleOf (state);
    auto image = editorSizedImage (*editor, scale);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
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
    const auto scale = scaleOf (state);
    auto image = editorSizedImage (*editor, scale);
    const auto roll = editor->getPianoRollBounds();

    float progress = 0.0f;
    for (auto _ : state)
    {
        processor.previewProgress = progress;
        progress = std::fmod (progress + 0.01f, 1.0f);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.reduceClipRegion (roll);
        editor->paintEntireComponent (g, true);
    }
    processor.previewPlaying = false;
    benchmark::DoNotOptimize (image.getPixelAt (juce::roundToInt ((float) roll.getCentreX() * scale), juce::roundToInt ((float) roll.getCentreY() * scale)));
}
} // namespace

BENCHMARK (fullEditorPaint)->Arg (100)->Arg (150)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (editorOwnLayers)->Arg (100)->Arg (150)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (pianoRollRepaintWhilePlaying)->Arg (100)->Arg (150)->Arg (200)->Unit (benchmark::kMillisecond);
