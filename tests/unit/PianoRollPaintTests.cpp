/*
 * Tests the piano roll's drawing and text helpers by themselves, without an editor: capture status
 * texts, the cached background, the note, playhead and scrollbar layers. Each drawing test paints
 * into an off-screen image the size of the roll, which `viewOf` places at the origin, and then
 * reads single pixels or compares the whole image with a copy taken before painting. `opaqueImage`
 * fills every pixel with one opaque colour, so any pixel a layer touches shows up as a difference.
 * The background tests keep an image and a `PianoRollCacheKey` between calls, because
 * `ensurePianoRollBackground` decides from that key whether to redraw.
 */
#include "rendering/CaptureStatusText.h"
#include "rendering/PianoRollBackground.h"
#include "rendering/PianoRollOverlay.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tollvane::pianoroll;
using tollvane::NoteList;
using tollvane::PreviewNote;

namespace
{
// The piano roll at the origin, so an image of its size holds it in editor coordinates too.
const juce::Rectangle<int> kRoll { 0, 0, 906, 176 };

// The vertical zoom index is always 0, which at the default lowest note of 48 shows notes from 48
// upward across a 72-note span.
PianoRollView viewOf (int lengthSteps, int zoomIndex = 0, float scroll = 0.0f, int lowestNote = 48)
{
    return makePianoRollView (kRoll, lengthSteps, zoomIndex, 0, scroll, lowestNote);
}

juce::Image opaqueImage()
{
    juce::Image image (juce::Image::ARGB, kRoll.getWidth(), kRoll.getHeight(), true, juce::SoftwareImageType());
    image.clear (image.getBounds(), juce::Colour (0xFF101010));
    return image;
}

// Compares over a's size, so it is only meaningful for two images of the same size, as every
// caller here passes.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace

//============================================================================== capture status
TEST (CaptureStatusText, ProgressCountsStartedBarsUpToSixteen)
{
    // A started bar counts as a whole one: 17 steps is 2 bars, and the count is capped at 16 bars.
    // Zero and negative step counts give 0.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 1 }, { 16, 1 }, { 17, 2 }, { 32, 2 }, { 33, 3 }, { 255, 16 }, { 256, 16 }, { 1000, 16 }, { -5, 0 }, { -40, 0 } };
    for (const auto& [steps, bars] : cases)
        EXPECT_EQ (captureProgressBars (steps), bars) << steps << " steps";

    // The loop length rounds up to whole bars with a minimum of 1, so both 0 and 16 steps give 1
    // bar and 20 steps give 2.
    const std::pair<int, int> loops[] = { { 0, 1 }, { 1, 1 }, { 16, 1 }, { 20, 2 }, { 64, 4 } };
    for (const auto& [steps, bars] : loops)
        EXPECT_EQ (capturedLoopBars (steps), bars) << steps << " steps";
}

TEST (CaptureStatusText, TextsForCapturingAndForACapturedSource)
{
    const NoteList three { { 0, 1, 60, 0.5f }, { 4, 1, 62, 0.5f }, { 8, 1, 64, 0.5f } };
    const NoteList none;
    struct Case
    {
        const char* what;
        bool capturing;
        int elapsed, source;
        const NoteList* captured;
        int capturedLength;
        const char* headline;
        const char* detail;
    };
    // While capturing, only the elapsed steps matter, and the source and captured list are
    // ignored. Otherwise a text needs source 1 and a non-empty captured list.
    const Case cases[] = {
        { "capturing, first bar", true, 1, 0, nullptr, 16, "READ FROM DAW: CAPTURING", "Auto-stop at 16 bars. Progress 1/16 bars. Press CAPTURE to stop early." },
        { "capturing, nothing yet", true, 0, 1, &three, 16, "READ FROM DAW: CAPTURING", "Auto-stop at 16 bars. Progress 0/16 bars. Press CAPTURE to stop early." },
        { "capturing past the end", true, 300, 0, nullptr, 16, "READ FROM DAW: CAPTURING", "Auto-stop at 16 bars. Progress 16/16 bars. Press CAPTURE to stop early." },
        { "captured source", false, 0, 1, &three, 20, "SOURCE: CAPTURED MIDI", "3 notes, 2 bar loop. Short captures keep their own shorter loop length." },
        { "captured source of length 0", false, 0, 1, &three, 0, "SOURCE: CAPTURED MIDI", "3 notes, 1 bar loop. Short captures keep their own shorter loop length." },
        { "empty capture", false, 0, 1, &none, 16, "", "" },
        { "no capture", false, 0, 1, nullptr, 16, "", "" },
        { "preview source", false, 0, 0, &three, 16, "", "" },
    };
    for (const auto& c : cases)
    {
        const auto status = makeCaptureStatus (c.capturing, c.elapsed, c.source, c.captured, c.capturedLength);
        EXPECT_EQ (status.headline, juce::String (c.headline)) << c.what;
        EXPECT_EQ (status.detail, juce::String (c.detail)) << c.what;
        EXPECT_EQ (status.capturing, c.capturing) << c.what;
        // A status counts as empty exactly when its headline is empty.
        EXPECT_EQ (status.isEmpty(), juce::String (c.headline).isEmpty()) << c.what;
    }
}

TEST (CaptureStatusStrip, DrawsNothingWhenThereIsNothingToTell)
{
    auto image = opaqueImage();
    const auto before = image.createCopy();
    {
        juce::Graphics g (image);
        drawCaptureStatusStrip (g, viewOf (16), {});
    }
    EXPECT_TRUE (sameImage (image, before));

    {
        juce::Graphics g (image);
        drawCaptureStatusStrip (g, viewOf (16), makeCaptureStatus (true, 3, 0, nullptr, 16));
    }
    EXPECT_FALSE (sameImage (image, before));
    // Pixel (3, 12) lies left of the strip, so the strip leaves it as it was.
    EXPECT_TRUE (image.getPixelAt (3, 12) == before.getPixelAt (3, 12)); // left of the strip
}

//============================================================================== cached background
TEST (PianoRollBackground, RedrawnOnlyWhenItsKeyChanges)
{
    juce::Image image;
    PianoRollCacheKey key;
    int length = 16, zoom = 0, lowest = 48, verticalZoom = 0;
    float scroll = 0.0f, pixelScale = 1.0f;
    juce::Rectangle<int> bounds { 36, 384, 906, 176 };

    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool redrawn;
    };
    // The expected results fit a key that rounds the scroll to the nearest quarter step: 0 and 0.1
    // give 0, and 0.2 and 0.3 give 0.25. Scrolls beyond the loop's end clamp before they enter the
    // key, so 50 and 80 share one key. The position of the bounds is not part of the key, only
    // their size.
    const Step steps[] = {
        { "first paint", [] {}, true },
        { "repaint", [] {}, false },
        { "zoom in", [&]
          { zoom = 4; },
          true },
        { "scroll by a tenth of a step", [&]
          { scroll = 0.1f; },
          false },
        { "scroll to 0.2 steps: a new quarter", [&]
          { scroll = 0.2f; },
          true },
        { "scroll within the same quarter", [&]
          { scroll = 0.3f; },
          false },
        { "scroll beyond the end clamps to the same place twice", [&]
          { scroll = 50.0f; },
          true },
        { "further beyond the end", [&]
          { scroll = 80.0f; },
          false },
        { "new loop length", [&]
          { length = 32; },
          true },
        { "zoom index beyond the table: same factor, new key", [&]
          { zoom = 7; },
          true },
        { "lowest note", [&]
          { lowest = 60; },
          true },
        { "vertical zoom alone is not part of the key", [&]
          { verticalZoom = 1; },
          false },
        { "whoever changes it resets the lowest note of the key", [&]
          { key.lowestNote = -1; },
          true },
        { "piano roll moved, same size", [&]
          { bounds = bounds.translated (10, 0); },
          false },
        { "piano roll resized", [&]
          { bounds = bounds.withWidth (500); },
          true },
        { "image dropped", [&]
          { image = {}; },
          true },
        { "window moved to a high-density screen", [&]
          { pixelScale = 2.0f; },
          true },
        { "repaint there", [] {}, false },
        { "host asks for 1.5x", [&]
          { pixelScale = 1.5f; },
          true },
    };
    int redraws = 0;
    for (const auto& step : steps)
    {
        step.change();
        const auto view = makePianoRollView (bounds, length, zoom, verticalZoom, scroll, lowest);
        const auto redrawn = ensurePianoRollBackground (image, key, view, pixelScale);
        EXPECT_EQ (redrawn, step.redrawn) << step.what;
        redraws += redrawn ? 1 : 0;
        // After every call, whether it redrew or not, the stored key equals the key made from the
        // current view and pixel scale.
        EXPECT_TRUE (key == makePianoRollCacheKey (view, pixelScale)) << step.what;
    }
    // The redrawing steps are the 1st, 3rd, 5th, 7th, 9th, 10th, 11th, 13th, 15th, 16th, 17th and
    // 19th: 12 in all.
    EXPECT_EQ (redraws, 12);
    // Drawn with the physical pixels of a 500 x 176 area at 1.5x.
    EXPECT_EQ (image.getWidth(), 750);
    EXPECT_EQ (image.getHeight(), 264);
}

TEST (PianoRollBackground, EmptyBoundsGiveAOnePixelImage)
{
    juce::Image image;
    PianoRollCacheKey key;
    // Even with empty bounds the call redraws and leaves a 1 x 1 image rather than none.
    EXPECT_TRUE (ensurePianoRollBackground (image, key, makePianoRollView ({}, 16, 0, 0, 0.0f, 48)));
    EXPECT_EQ (image.getWidth(), 1);
    EXPECT_EQ (image.getHeight(), 1);
}

TEST (PianoRollBackground, GuideLinesMarkTheCAndGLanes)
{
    juce::Image image;
    PianoRollCacheKey key;
    ensurePianoRollBackground (image, key, viewOf (16, 0, 0.0f, 55));

    // With 55 at the bottom: lane 0 is a G whose guide lies on the image's bottom row 176 - 0,
    // out of sight; lane 5 (C4) has its guide on row round(176 - 5 * 152 / 73) = 166 and lane 12
    // (G4) on row 151. Row 160 is inside the D lane between them.
    const auto x = 500; // between grid lines
    const auto cRow = image.getPixelAt (x, 166).getBrightness();
    const auto gRow = image.getPixelAt (x, 151).getBrightness();
    const auto plain = image.getPixelAt (x, 160).getBrightness();
    EXPECT_GT (cRow, 0.8f);
    EXPECT_GT (gRow, plain + 0.15f);
    EXPECT_LT (gRow, cRow);
    EXPECT_LT (plain, 0.15f);
    EXPECT_EQ (image.getPixelAt (x, 166).getAlpha(), 255);
}

TEST (PianoRollBackground, BarLinesAreBrighterThanStepLines)
{
    juce::Image image;
    PianoRollCacheKey key;
    // The grid starts at x 54. Bar 2 begins at 54 + 16 * 26.625 = 480, the first step line is at
    // 54 + 27 = 81, the first quarter-step line is at 54 + 7 = 61, and x 57 lies between lines.
    ensurePianoRollBackground (image, key, viewOf (32));

    // 32 steps across 852 px: 26.625 px a step, four lines a step. Bar 2 starts at x 480.
    const auto y = 100; // sample in a white-key lane of the grid
    const auto bar = image.getPixelAt (480, y).getBrightness();
    const auto step = image.getPixelAt (54 + juce::roundToInt (26.625f), y).getBrightness();
    const auto sub = image.getPixelAt (54 + juce::roundToInt (26.625f / 4.0f), y).getBrightness();
    const auto between = image.getPixelAt (54 + 3, y).getBrightness();
    EXPECT_GT (bar, step);
    EXPECT_GT (step, sub);
    EXPECT_GT (sub, between + 0.1f);
    EXPECT_GT (image.getPixelAt (481, y).getBrightness(), between + 0.1f); // the bar's light edge
}

TEST (PianoRollBackground, OctaveLabelsStayReadableOverTheKeysAboveThem)
{
    juce::Image image;
    PianoRollCacheKey key;
    const auto view = viewOf (16);
    ensurePianoRollBackground (image, key, view);

    // Each label is 11 px high over lanes about 2 px high: the keys of the lanes above must not
    // dim its upper half.
    for (const auto& label : octaveLabels (view))
    {
        float brightestTop = 0.0f, brightestBottom = 0.0f;
        for (int x = 6; x < 30; ++x)
        {
            for (int dy = 0; dy < 11; ++dy)
            {
                auto& brightest = dy < 5 ? brightestTop : brightestBottom;
                brightest = juce::jmax (brightest, image.getPixelAt (x, label.top + dy).getBrightness());
            }
        }
        EXPECT_GT (brightestTop, 0.85f) << octaveLabelText (label.noteNumber);
        EXPECT_GT (brightestBottom, 0.85f) << octaveLabelText (label.noteNumber);
    }
}

//============================================================================== live layers
TEST (PianoRollNotes, VelocityColoursFromOrangeToPale)
{
    // These are the two ends of the velocity range, checked exactly; the drawn pixels below are
    // checked only loosely, because the colour is translucent over the dark image.
    EXPECT_EQ (noteColour (1.0f), juce::Colour (0xEDF09F52));
    EXPECT_EQ (noteColour (0.0f), juce::Colour (0xEDFFD9AE));

    const NoteList notes { { 4, 4, 60, 1.0f }, { 10, 4, 72, 0.0f } };
    auto image = opaqueImage();
    {
        juce::Graphics g (image);
        drawPianoRollNotes (g, viewOf (16), &notes, 0);
    }
    const auto view = viewOf (16);
    // `noteRectangle` returns something that can be empty, and is dereferenced here because both
    // notes lie inside the view.
    const auto loud = noteRectangle (view, notes[0], 0)->getCentre().roundToInt();
    const auto soft = noteRectangle (view, notes[1], 0)->getCentre().roundToInt();
    const auto orange = image.getPixelAt (loud.x, loud.y);
    const auto pale = image.getPixelAt (soft.x, soft.y);
    EXPECT_GT (orange.getRed(), 0xD8);
    EXPECT_NEAR (orange.getGreen(), 0x96, 12);
    EXPECT_LT (orange.getBlue(), 0x60);
    EXPECT_GT (pale.getBlue(), 0x90);
    EXPECT_GT (pale.getGreen(), 0xB8);
    EXPECT_GT (pale.getBlue(), orange.getBlue() + 0x40);
}

TEST (PianoRollNotes, NoListAndNotesOutsideTheViewDrawNothing)
{
    // Pitch 30 lies below the view's lowest note 48, pitch 125 lies above the 72-note span, and
    // step 20 lies past the 16-step loop.
    const NoteList outside { { 0, 2, 30, 1.0f }, { 0, 2, 125, 1.0f }, { 20, 2, 60, 1.0f } };
    auto image = opaqueImage();
    const auto before = image.createCopy();
    {
        juce::Graphics g (image);
        drawPianoRollNotes (g, viewOf (16), nullptr, 0);
        drawPianoRollNotes (g, viewOf (16), &outside, 0);
    }
    EXPECT_TRUE (sameImage (image, before));
}

TEST (PianoRollPlayhead, ColumnAtTheLoopPositionOnlyInsideTheView)
{
    auto image = opaqueImage();
    const auto before = image.createCopy();
    {
        juce::Graphics g (image);
        drawPlayhead (g, viewOf (16, 4, 0.0f), 0.75f); // step 12 of a 4-step view
    }
    EXPECT_TRUE (sameImage (image, before));

    {
        juce::Graphics g (image);
        // Position 0.5 of a 16-step loop is step 8, which is 8 * 53.25 = 426 px into the 852-pixel
        // grid. The column is narrower than 4 px, so x 484 is left untouched.
        drawPlayhead (g, viewOf (16), 0.5f); // x = 54 + 426
    }
    const auto head = image.getPixelAt (480, 100);
    EXPECT_GT (head.getRed(), 0xA0);
    EXPECT_GT (head.getGreen(), 0x90);
    EXPECT_TRUE (image.getPixelAt (484, 100) == before.getPixelAt (484, 100));
}

TEST (PianoRollScrollbars, HorizontalOnlyWhenTheLoopIsWiderThanTheView)
{
    const auto trackPixel = [] (const PianoRollView& view)
    {
        auto image = opaqueImage();
        juce::Graphics g (image);
        drawPianoRollScrollbars (g, view);
        // Row 171 lies inside the horizontal scrollbar's track along the roll's bottom edge.
        return image.getPixelAt (400, 171); // middle of the horizontal track's height
    };
    const auto background = opaqueImage().getPixelAt (400, 171);
    // Sixteen steps at zoom 0 fit in the view, so no horizontal track is drawn; at zoom 4 only
    // part of the loop fits, and the track appears.
    EXPECT_TRUE (trackPixel (viewOf (16)) == background);
    EXPECT_FALSE (trackPixel (viewOf (16, 4)) == background);

    // The vertical thumb is at the top of its track for the lowest notes.
    auto image = opaqueImage();
    {
        juce::Graphics g (image);
        drawPianoRollScrollbars (g, viewOf (16, 0, 0.0f, 0));
    }
    // With note 0 at the bottom, x 900 shows a bright thumb near the top of the track and dark
    // track near its bottom.
    EXPECT_GT (image.getPixelAt (900, 30).getRed(), 0xC0);
    EXPECT_LT (image.getPixelAt (900, 160).getRed(), 0x40);
}
