// The real editor's own painting: the fall-backs when no asset is found, the settings page, the
// live piano-roll layers driven by the processor, and the caches across paints.
#include "rendering/PianoRollGeometry.h"
#include "support/EditorTestAccess.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Access = EditorTestAccess;
using Editor = QuillfenPluginAudioProcessorEditor;

// Creates the editor through the processor and owns it. The cast assumes createEditor returns this
// editor type. Each test declares the processor first, so this pointer deletes the editor before
// the processor goes.
std::unique_ptr<Editor> openEditor (QuillfenPluginAudioProcessor& processor)
{
    return std::unique_ptr<Editor> (static_cast<Editor*> (processor.createEditor()));
}

// The editor's own layers only, without its children.
juce::Image paintOwnLayers (Editor& editor)
{
    // The image starts cleared and is software-backed, so getPixelAt reads exact values. Calling
    // paint directly leaves child components such as sliders and buttons out, so any difference
    // between two images comes from the editor's own drawing.
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    editor.paint (g);
    return image;
}

// Compares the two images pixel by pixel inside area, which must lie within both. For example, a 3
// by 700 column in which two columns change on every row gives 1400.
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}

bool isNoteOrange (juce::Colour c)
{
    // A loose test for the note colour: strong red, green above 0x80, blue below green, and red at
    // least 0x40 above blue. For example, 0xE0, 0x90, 0x30 passes, while a grey 0xD0, 0xD0, 0xD0
    // fails because its blue is not below its green.
    return c.getRed() > 0xC0 && c.getGreen() > 0x80 && c.getBlue() < c.getGreen() && c.getRed() > c.getBlue() + 0x40;
}

tollvane::pianoroll::PianoRollView viewOf (Editor& editor)
{
    // Rebuilds the piano-roll view from the editor's current bounds, loop length, zoom index,
    // scroll and lowest note. The tests can then place the playhead with the same geometry the
    // painting uses.
    return tollvane::pianoroll::makePianoRollView (editor.getPianoRollBounds(), Access::pianoRollLengthStepsRef (editor), Access::horizontalZoomIndex (editor), 0, Access::scrollSteps (editor), Access::lowestVisibleNote (editor));
}
} // namespace

TEST (EditorPaint, WholeEditorPaintsWithTheFallBacksWhenNoAssetIsFound)
{
    // Skips when an assets folder sits beside the executable, because the editor would then load
    // real textures and the gradient and orange checks below would not hold.
    const auto besideBinary = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("assets");
    if (besideBinary.isDirectory())
        GTEST_SKIP() << "an asset folder lies beside the test binary: " << besideBinary.getFullPathName();

    QuillfenPluginAudioProcessor processor;
    auto editor = openEditor (processor);
    // The pixel coordinates used below all assume this 980 by 700 default size.
    ASSERT_EQ (editor->getWidth(), 980);
    ASSERT_EQ (editor->getHeight(), 700);

    // The snapshot includes the children and is taken at scale 1, so its pixel coordinates equal
    // the logical ones.
    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    ASSERT_EQ (snapshot.getWidth(), 980);

    // No wood texture: the cheeks are the light-to-dark wood gradient.
    const auto cheekTop = snapshot.getPixelAt (10, 5);
    // Samples the top and bottom of the left cheek. The top must be more than 50 redder than the
    // bottom and more than 80 redder than its own blue, which a light-to-dark brown gradient
    // gives.
    const auto cheekBottom = snapshot.getPixelAt (10, 694);
    EXPECT_GT (cheekTop.getRed(), cheekBottom.getRed() + 50);
    EXPECT_GT (cheekTop.getRed(), cheekTop.getBlue() + 80);

    // The pattern made on opening shows as orange notes in the piano roll.
    const auto roll = editor->getPianoRollBounds();
    ASSERT_FALSE (roll.isEmpty());
    // The orange count below only means something if the pattern made on opening has already
    // reached the roll.
    ASSERT_NE (Access::pianoRollNotes (*editor), nullptr);
    ASSERT_FALSE (Access::pianoRollNotes (*editor)->empty());
    int orange = 0;
    for (int y = roll.getY(); y < roll.getBottom(); ++y)
        for (int x = roll.getX(); x < roll.getRight(); ++x)
            orange += isNoteOrange (snapshot.getPixelAt (x, y)) ? 1 : 0;
    // 50 pixels is a low floor: any visible note passes it, while an empty roll fails.
    EXPECT_GT (orange, 50);

    // The grain tile was made once, at its fixed size.
    EXPECT_EQ (Access::grainTexture (*editor).getWidth(), 128);
}

TEST (EditorPaint, SettingsPageReplacesTheMainPanelsAndThePianoRoll)
{
    QuillfenPluginAudioProcessor processor;
    auto editor = openEditor (processor);
    const auto roll = editor->getPianoRollBounds();
    // The main page is painted first, so the same points can be compared before and after the
    // switch.
    const auto mainPage = paintOwnLayers (*editor);

    editor->setSettingsPageVisible (true);
    const auto settingsPage = paintOwnLayers (*editor);
    // With the page visible, the full snapshot including the children must still paint at full
    // width.
    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    EXPECT_EQ (snapshot.getWidth(), 980);

    // Where the piano roll was: the page's flat fill, in place of the roll's grid and notes.
    const juce::Colour pageFill (0xFF1A1D22);
    // Three points spread over the roll: the centre, one near the top left and one near the bottom
    // right. A fill that covers only part of the roll fails at least one of them. Each point must
    // be the page fill on the settings page and something else on the main page.
    for (const auto p : { roll.getCentre(), roll.getTopLeft().translated (60, 30), roll.getBottomRight().translated (-30, -10) })
    {
        EXPECT_EQ (settingsPage.getPixelAt (p.x, p.y), pageFill) << p.toString();
        EXPECT_NE (mainPage.getPixelAt (p.x, p.y), pageFill) << p.toString();
    }
    // The title is drawn at the top left of the page.
    int titleInk = 0;
    // The title is expected between x 44 and 140 and y 16 and 44. More than 30 pixels with
    // brightness above 0.5 count as text on the dark fill.
    for (int y = 16; y < 44; ++y)
        for (int x = 44; x < 140; ++x)
            titleInk += settingsPage.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
    EXPECT_GT (titleInk, 30);
}

TEST (EditorPaint, PlayheadIsDrawnOnlyWhilePlaying)
{
    QuillfenPluginAudioProcessor processor;
    auto editor = openEditor (processor);
    // Progress 0.5 puts the head halfway through the loop, but playing is still off, so this first
    // paint must show no head.
    processor.previewProgress = 0.5f;
    const auto stopped = paintOwnLayers (*editor);

    processor.previewPlaying = true;
    const auto playing = paintOwnLayers (*editor);
    processor.previewPlaying = false;

    const auto view = viewOf (*editor);
    // playheadX returns an optional. Dereferencing it assumes the halfway point lies inside the
    // visible view. The result is rounded to the pixel column the head is drawn in.
    const auto x = juce::roundToInt (*tollvane::pianoroll::playheadX (view, 0.5f));
    // A 3-pixel column centred on x. More differing pixels than the view's height means the head
    // is drawn there.
    const auto column = juce::Rectangle<int> (x - 1, view.y, 3, view.h);
    EXPECT_GT (differingPixels (stopped, playing, column), view.h);
    // Trimming the right by 980 - (x - 2) keeps columns 0 to x - 3, and trimming the left by x + 3
    // keeps x + 3 onwards. Only the five columns from x - 2 to x + 2 may change. For example, with
    // x = 500, columns 0 to 497 and 503 to 979 must match.
    EXPECT_EQ (differingPixels (stopped, playing, editor->getLocalBounds().withTrimmedRight (980 - (x - 2))), 0);
    EXPECT_EQ (differingPixels (stopped, playing, editor->getLocalBounds().withTrimmedLeft (x + 3)), 0);
}

TEST (EditorPaint, LampAndCaptureStripFollowTheProcessor)
{
    QuillfenPluginAudioProcessor processor;
    auto editor = openEditor (processor);
    const auto before = paintOwnLayers (*editor);

    // A nonzero activity count should light the lamp. Capture on with 20 elapsed steps should draw
    // the capture strip.
    processor.midiInputActivity = 4;
    processor.captureEnabled = true;
    processor.captureElapsedSteps = 20;
    const auto after = paintOwnLayers (*editor);
    processor.captureEnabled = false;

    const auto bypass = Access::bypassSlider (*editor).getBounds();
    // The lamp is expected 13 pixels right of the bypass knob, at the knob's vertical middle. The
    // pixel one row above that centre is read: its green is below 0x40 when unlit and above 0xC0
    // when lit.
    const auto lamp = juce::Point<int> (bypass.getRight() + 13, bypass.getY() + bypass.getHeight() / 2);
    EXPECT_LT (before.getPixelAt (lamp.x, lamp.y - 1).getGreen(), 0x40);
    EXPECT_GT (after.getPixelAt (lamp.x, lamp.y - 1).getGreen(), 0xC0);

    const auto roll = editor->getPianoRollBounds();
    const auto ruler = roll.withHeight (24);
    // The capture strip lies in the top 24 pixels of the roll. More than 200 pixels change there,
    // and none below, so the grid and notes stay as they were.
    EXPECT_GT (differingPixels (before, after, ruler), 200);
    EXPECT_EQ (differingPixels (before, after, roll.withTrimmedTop (24)), 0);
}

TEST (EditorPaint, PianoRollBackgroundIsReusedUntilItsKeyChanges)
{
    QuillfenPluginAudioProcessor processor;
    auto editor = openEditor (processor);
    // The first paint creates the grain tile and the cached roll background; both are kept as the
    // baseline.
    paintOwnLayers (*editor);
    const auto grain = Access::grainTexture (*editor);
    auto previous = Access::pianoRollImage (*editor);
    ASSERT_TRUE (previous.isValid());
    // The cache has the roll's own size at zero origin, so here it is drawn at scale 1.
    ASSERT_EQ (previous.getBounds(), editor->getPianoRollBounds().withZeroOrigin());

    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool redrawn;
    };
    // Each step changes one input and states whether the cached background must be rebuilt. Notes
    // and the playing state leave it alone. A zoom change, a scroll from 0.1 to 1.1 and a new loop
    // length replace it. A scroll from 0 to 0.1 keeps it.
    const Step steps[] = {
        { "repaint", [] {}, false },
        { "new notes only", [&]
          { Access::pianoRollNotesRef (*editor) = std::make_shared<const tollvane::NoteList> (tollvane::NoteList { { 0, 2, 60, 0.9f } }); },
          false },
        { "preview playing", [&]
          { processor.previewPlaying = true; },
          false },
        { "zoom step", [&]
          { Access::horizontalZoomIndex (*editor) = 2; },
          true },
        { "scroll within a quarter step", [&]
          { Access::scrollSteps (*editor) = 0.1f; },
          false },
        { "scroll by a step", [&]
          { Access::scrollSteps (*editor) = 1.1f; },
          true },
        { "new loop length", [&]
          { Access::pianoRollLengthStepsRef (*editor) = 40; },
          true },
    };
    for (const auto& step : steps)
    {
        step.change();
        paintOwnLayers (*editor);
        const auto current = Access::pianoRollImage (*editor);
        // juce::Image compares by its shared pixel data, so inequality means a new image was made.
        EXPECT_EQ (current != previous, step.redrawn) << step.what;
        previous = current;
    }
    // Puts the processor back to a stopped preview.
    processor.previewPlaying = false;
    EXPECT_TRUE (Access::grainTexture (*editor) == grain) << "the grain tile is made once per editor";
}

TEST (EditorPaint, DegenerateWindowSizesPaintWithoutFailing)
{
    QuillfenPluginAudioProcessor processor;
    auto editor = openEditor (processor);
    // Covers sizes far below the default, down to a single pixel and a window 60 high, on both
    // pages. Each case must finish painting and give an image of the requested width.
    for (const auto size : { juce::Point<int> (1, 1), { 30, 10 }, { 47, 700 }, { 200, 120 }, { 980, 60 } })
    {
        SCOPED_TRACE (size.toString());
        editor->setSize (size.x, size.y);
        for (const auto settings : { false, true })
        {
            editor->setSettingsPageVisible (settings);
            const auto image = paintOwnLayers (*editor);
            EXPECT_EQ (image.getWidth(), size.x);
        }
    }
}
