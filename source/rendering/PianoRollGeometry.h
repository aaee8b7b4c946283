#pragma once

#include "engine/PreviewNote.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>
#include <vector>

// Where everything of the piano roll lies, as pure arithmetic over the editor's view state, so the
// painting, the mouse gestures and the tests share one set of formulas.
namespace tollvane::pianoroll
{
// Horizontal zoom factors, by zoom index.
inline constexpr std::array<float, 5> kPianoRollZoomLevels { 1.0f, 1.5f, 2.0f, 3.0f, 4.0f };

// The zoom factor of an index; indices outside the table take its nearest end.
float zoomFactorForIndex (int horizontalZoomIndex) noexcept;

// Semitones shown for a vertical zoom step: 72 at step 0, 18 fewer per step, between 36 and 96.
int noteSpanForVerticalZoom (int verticalZoomIndex) noexcept;

// Steps shown at once (never fewer than 4), the largest first visible step, and a scroll position
// limited to 0..maxScroll. A length below 1 counts as 1 step.
float visibleStepsFor (int lengthSteps, int horizontalZoomIndex) noexcept;
float maxScrollFor (int lengthSteps, int horizontalZoomIndex) noexcept;
float clampScroll (float scrollSteps, int lengthSteps, int horizontalZoomIndex) noexcept;

// Everything the drawing and the gestures need, in editor coordinates unless noted.
struct PianoRollView
{
    int x = 0, y = 0, w = 0, h = 0;
    int rulerH = 0, keysW = 0, gridW = 0, gridH = 0, gridX = 0;

    float total = 1.0f; // loop length in steps, at least 1
    float zoom = 1.0f; // horizontal zoom factor
    float visible = 4.0f; // steps across the grid
    float maxScroll = 0.0f;
    float scroll = 0.0f; // first visible step, clamped
    float viewEnd = 4.0f;
    int horizontalZoomIndex = 0; // as stored by the editor, unclamped (part of the cache key)

    int span = 72;
    int low = 48; // note of the bottom lane
    int high = 120; // note of the top lane
    int rowCount = 73;
};

PianoRollView makePianoRollView (juce::Rectangle<int> bounds,
                                 int lengthSteps,
                                 int horizontalZoomIndex,
                                 int verticalZoomIndex,
                                 float scrollSteps,
                                 int lowestVisibleNote) noexcept;

// Lane j (0 at the bottom) in the piano roll's own coordinates: its lower and upper edge.
float laneBottom (const PianoRollView& view, int lane) noexcept;
float laneTop (const PianoRollView& view, int lane) noexcept;

bool isBlackKey (int noteNumber) noexcept;

//============================================================================== time grid
// Grid lines per step: more as the steps get wider on screen.
int gridLinesPerStep (const PianoRollView& view) noexcept;

enum class GridLineKind
{
    bar,
    beat,
    eighth,
    oddStep,
    subStep
};

struct GridLine
{
    int x = 0; // column, in the piano roll's own coordinates
    int step = 0; // the step the line lies on (meaningful for all but sub-step lines)
    GridLineKind kind = GridLineKind::subStep;
};

// The lines inside the view, from left to right, clipped to the loop's end.
std::vector<GridLine> gridLines (const PianoRollView& view);

//============================================================================== key strip
// "C4" for note 60, "C-1" for notes 0 to 11.
juce::String octaveLabelText (int noteNumber);

struct OctaveLabel
{
    int noteNumber = 0;
    int top = 0; // in the piano roll's own coordinates
};

// The octave labels that get drawn, bottom to top; labels that would crowd the previous one
// (pushed against the ruler or the bottom edge in a short roll) are left out.
std::vector<OctaveLabel> octaveLabels (const PianoRollView& view);

//============================================================================== notes
// A note's pitch as shown: transposed, then held within 0..127.
int shownPitch (int noteNumber, int transposeSemitones) noexcept;

// The bottom lane that brings the shown notes into a view of `span` semitones above it. A view
// that already shows them all stays where it is; otherwise it moves as little as it must, onto a
// C where that still shows them all, and shows the lowest notes first when they cannot all fit.
// No notes keep the view. The result lies within 0..127 - span.
int lowestNoteShowing (const tollvane::NoteList& notes, int transposeSemitones, int lowestVisibleNote, int span) noexcept;

// The rectangle of a note in editor coordinates, or nothing when it lies outside the view.
std::optional<juce::Rectangle<float>> noteRectangle (const PianoRollView& view,
                                                     const tollvane::PreviewNote& note,
                                                     int transposeSemitones) noexcept;

//============================================================================== scrollbars, playhead
juce::Rectangle<float> verticalScrollbarTrack (const PianoRollView& view) noexcept;
juce::Rectangle<float> verticalScrollbarThumb (const PianoRollView& view) noexcept;

// The horizontal scrollbar only appears when there is more than half a step to scroll.
bool hasHorizontalScrollbar (const PianoRollView& view) noexcept;
juce::Rectangle<float> horizontalScrollbarTrack (const PianoRollView& view) noexcept;
juce::Rectangle<float> horizontalScrollbarThumb (const PianoRollView& view) noexcept;

// The playhead's x for a loop position 0..1, or nothing when it lies outside the grid.
std::optional<float> playheadX (const PianoRollView& view, float progress) noexcept;
} // namespace tollvane::pianoroll
