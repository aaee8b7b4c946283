/*
 * Turns the editor's view state into a PianoRollView, then derives every position in the roll from
 * that one struct: lanes, time grid lines, octave labels, note rectangles, scrollbars and the
 * playhead. makePianoRollView clamps the scroll and fixes the note span and lane count, so the
 * other functions take its fields as they are. Horizontal positions map a step to pixels as (step
 * - scroll) / visible * gridW. Vertical ones split gridH into rowCount equal lanes, counted up
 * from the bottom.
 */
#include "rendering/PianoRollGeometry.h"

#include <cmath>

namespace tollvane::pianoroll
{
float zoomFactorForIndex (int horizontalZoomIndex) noexcept
{
    // Index 7 gives 4.0 and index -1 gives 1.0.
    return kPianoRollZoomLevels[(size_t) juce::jlimit (0, (int) kPianoRollZoomLevels.size() - 1, horizontalZoomIndex)];
}

int noteSpanForVerticalZoom (int verticalZoomIndex) noexcept
{
    // Step 1 gives 54 and step 2 gives 36; step 3 would give 18 and is raised to 36, and step -2
    // would give 108 and is cut to 96.
    return juce::jlimit (36, 96, 72 - 18 * verticalZoomIndex);
}

float visibleStepsFor (int lengthSteps, int horizontalZoomIndex) noexcept
{
    const auto total = (float) juce::jmax (lengthSteps, 1);
    // 16 steps at index 2 show 8 steps; 8 steps at index 4 would show 2, which is raised to 4.
    return juce::jmax (total / zoomFactorForIndex (horizontalZoomIndex), 4.0f);
}

float maxScrollFor (int lengthSteps, int horizontalZoomIndex) noexcept
{
    const auto total = (float) juce::jmax (lengthSteps, 1);
    // A loop shorter than the 4 visible steps leaves nothing to scroll, so the result is 0 rather
    // than negative.
    return juce::jmax (total - visibleStepsFor (lengthSteps, horizontalZoomIndex), 0.0f);
}

float clampScroll (float scrollSteps, int lengthSteps, int horizontalZoomIndex) noexcept
{
    return juce::jlimit (0.0f, maxScrollFor (lengthSteps, horizontalZoomIndex), scrollSteps);
}

PianoRollView makePianoRollView (juce::Rectangle<int> bounds,
                                 int lengthSteps,
                                 int horizontalZoomIndex,
                                 int verticalZoomIndex,
                                 float scrollSteps,
                                 int lowestVisibleNote) noexcept
{
    PianoRollView v;
    v.x = bounds.getX();
    v.y = bounds.getY();
    v.w = bounds.getWidth();
    v.h = bounds.getHeight();
    // The ruler and key strip take 24 and 54 pixels, shrunk to the whole height or width in
    // smaller bounds, so gridW and gridH never go negative.
    v.rulerH = juce::jmin (v.h, 24);
    v.keysW = juce::jmin (v.w, 54);
    v.gridW = v.w - v.keysW;
    v.gridH = v.h - v.rulerH;
    v.gridX = v.x + v.keysW;

    v.total = (float) juce::jmax (lengthSteps, 1);
    v.zoom = zoomFactorForIndex (horizontalZoomIndex);
    v.visible = visibleStepsFor (lengthSteps, horizontalZoomIndex);
    v.maxScroll = maxScrollFor (lengthSteps, horizontalZoomIndex);
    v.scroll = clampScroll (scrollSteps, lengthSteps, horizontalZoomIndex);
    v.viewEnd = v.scroll + v.visible;
    v.horizontalZoomIndex = horizontalZoomIndex;

    v.span = noteSpanForVerticalZoom (verticalZoomIndex);
    // low is used unclamped; high stops at 127, so near the top the roll has fewer than span + 1
    // lanes (low 60, span 72 gives high 127 and 68 lanes).
    v.low = lowestVisibleNote;
    v.high = juce::jmin (v.low + v.span, 127);
    v.rowCount = v.high - v.low + 1;
    return v;
}

float laneBottom (const PianoRollView& view, int lane) noexcept
{
    // Local coordinates: lane 0's bottom is h, and lane rowCount's bottom is h - gridH, the
    // ruler's lower edge.
    return (float) view.h - (float) lane * (float) view.gridH / (float) view.rowCount;
}

float laneTop (const PianoRollView& view, int lane) noexcept
{
    // Each lane's top is the next lane's bottom, so the lanes tile the grid without gaps.
    return laneBottom (view, lane + 1);
}

bool isBlackKey (int noteNumber) noexcept
{
    // The second modulo maps negative note numbers into 0..11, since in C++ -11 % 12 is -11.
    switch (((noteNumber % 12) + 12) % 12)
    {
        case 1:
        case 3:
        case 6:
        case 8:
        case 10:
            return true;
        default:
            return false;
    }
}

int gridLinesPerStep (const PianoRollView& view) noexcept
{
    // gridW 400 over 16 visible steps gives 25 pixels per step, so 4 lines per step.
    const auto pixelsPerStep = (float) view.gridW / view.visible;
    if (pixelsPerStep > 18.0f)
        return 4;
    if (pixelsPerStep > 9.0f)
        return 2;
    return 1;
}

std::vector<GridLine> gridLines (const PianoRollView& view)
{
    const auto sub = gridLinesPerStep (view);
    // Lines are counted in 1/sub steps, both ends inclusive; the last is capped at the loop's end,
    // so a loop shorter than the view gets no lines past it.
    const auto first = juce::jmax ((int) std::floor (view.scroll * (float) sub), 0);
    const auto last = juce::jmin ((int) std::ceil (view.viewEnd * (float) sub), (int) view.total * sub);

    std::vector<GridLine> lines;
    lines.reserve ((size_t) juce::jmax (last - first + 1, 0));
    for (int i = first; i <= last; ++i)
    {
        GridLine line;
        // Offset by keysW, not gridX, so x is local. With sub 2 and i 5 (step 2.5), scroll 2,
        // visible 8, gridW 400, keysW 54: 0.5 / 8 * 400 + 54 = 79.
        line.x = juce::roundToInt (((float) i / (float) sub - view.scroll) / view.visible * (float) view.gridW + (float) view.keysW);
        line.step = i / sub;
        // Sub-step is tested first, and bar before beat, since every bar line also falls on a
        // beat.
        if (i % sub != 0)
            line.kind = GridLineKind::subStep;
        else if (line.step % tollvane::kStepsPerBar == 0)
            line.kind = GridLineKind::bar;
        else if (line.step % tollvane::kStepsPerBeat == 0)
            line.kind = GridLineKind::beat;
        else if (line.step % 2 == 0)
            line.kind = GridLineKind::eighth;
        else
            line.kind = GridLineKind::oddStep;
        lines.push_back (line);
    }
    return lines;
}

juce::String octaveLabelText (int noteNumber)
{
    // Integer division truncates towards zero, so notes 0 to 11 give C-1 and note 60 gives C4.
    return "C" + juce::String (noteNumber / 12 - 1);
}

std::vector<OctaveLabel> octaveLabels (const PianoRollView& view)
{
    std::vector<OctaveLabel> labels;
    // Far enough away that the first label can never count as crowding.
    int lastTop = -1000;
    for (int lane = 0; lane < view.rowCount; ++lane)
    {
        const auto note = view.low + lane;
        if (((note % 12) + 12) % 12 != 0)
            continue;

        // Centres an 11-pixel box on the lane, then keeps it between the ruler and 11 pixels above
        // the bottom edge.
        auto top = juce::roundToInt ((laneTop (view, lane) + laneBottom (view, lane)) / 2.0f - 5.5f);
        if (top < view.rulerH)
            top = view.rulerH;
        else if (top > view.h - 11)
            top = view.h - 11;

        // Thin lanes or clamping against an edge bring labels within 9 pixels of the last drawn
        // one; those are dropped.
        if (std::abs (top - lastTop) <= 9)
            continue;
        labels.push_back ({ note, top });
        lastTop = top;
    }
    return labels;
}

int shownPitch (int noteNumber, int transposeSemitones) noexcept
{
    return juce::jmax (juce::jmin (noteNumber + transposeSemitones, 127), 0);
}

int lowestNoteShowing (const tollvane::NoteList& notes, int transposeSemitones, int lowestVisibleNote, int span) noexcept
{
    if (notes.empty())
        return lowestVisibleNote;

    // Starts inverted so the first note sets both bounds.
    auto lowest = 127, highest = 0;
    for (const auto& note : notes)
    {
        const auto pitch = shownPitch (note.noteNumber, transposeSemitones);
        lowest = juce::jmin (lowest, pitch);
        highest = juce::jmax (highest, pitch);
    }

    const auto maxLow = juce::jmax (127 - span, 0);
    if (lowest >= lowestVisibleNote && highest <= lowestVisibleNote + span)
        return lowestVisibleNote;
    if (highest - lowest > span)
        return juce::jlimit (0, maxLow, lowest);

    // Any bottom lane from highest - span up to lowest shows them all; the one nearest the
    // current view is the smallest move, and a C close to it reads better.
    const auto target = lowest < lowestVisibleNote ? lowest : highest - span;
    // Moving down rounds the target down to a C, moving up rounds it up. View 48, span 36, notes
    // 70..90: target 54, octaveC 60, which lies within 54..70, so 60.
    const auto octaveC = lowest < lowestVisibleNote ? target - target % 12 : target + (12 - target % 12) % 12;
    const auto low = (octaveC >= highest - span && octaveC <= lowest) ? octaveC : target;
    return juce::jlimit (0, maxLow, low);
}

std::optional<juce::Rectangle<float>> noteRectangle (const PianoRollView& view,
                                                     const tollvane::PreviewNote& note,
                                                     int transposeSemitones) noexcept
{
    const auto pitch = shownPitch (note.noteNumber, transposeSemitones);
    if (pitch < view.low || pitch > view.high)
        return std::nullopt;

    const auto start = (float) note.startStep;
    const auto end = (float) (note.startStep + note.lengthSteps);
    // Half-open overlap: a note ending exactly at scroll, or starting exactly at viewEnd, is not
    // shown.
    if (! (start < view.viewEnd && view.scroll < end))
        return std::nullopt;

    const auto gridW = (float) view.gridW;
    const auto gridH = (float) view.gridH;
    const auto rows = (float) view.rowCount;

    // A note stands on the bottom of its lane and reaches 1.35 lanes up.
    const auto noteH = juce::jmax (gridH / rows * 1.35f, 4.0f);
    const auto visibleStart = juce::jmax (start, view.scroll);
    // A note cut off at the left edge starts at scroll; the 1-pixel inset and the 2 pixels taken
    // from the width leave a gap between neighbouring notes.
    const auto nx = (float) view.gridX + (visibleStart - view.scroll) / view.visible * gridW + 1.0f;
    // Editor coordinates: the note's bottom sits on its lane's bottom, view.y + laneBottom, and
    // the note reaches noteH above it.
    const auto ny = (float) (view.y + view.h) - (float) (pitch - view.low) / rows * gridH - noteH;
    // 0.25 steps at 25 pixels per step: 6.25 - 2 = 4.25 wide; no note is narrower than 3.
    const auto nw = juce::jmax (juce::jmax ((juce::jmin (view.viewEnd, end) - visibleStart) / view.visible * gridW, 2.0f) - 2.0f, 3.0f);
    return juce::Rectangle<float> (nx, ny, nw, noteH);
}

juce::Rectangle<float> verticalScrollbarTrack (const PianoRollView& view) noexcept
{
    // The track starts 2 pixels below the ruler, 8 pixels in from the right edge, and is never
    // shorter than 10 pixels.
    const auto th = juce::jmax (view.gridH, 20) - 10;
    return { (float) (view.x + view.w - 8), (float) (view.y + view.rulerH + 2), 6.0f, (float) th };
}

juce::Rectangle<float> verticalScrollbarThumb (const PianoRollView& view) noexcept
{
    const auto track = verticalScrollbarTrack (view);
    const auto th = track.getHeight();
    // Span 72 on a 190-pixel track: 72 / 128 * 190, about 107 pixels; never below 12.
    const auto thumbH = juce::jmax (juce::jlimit (0.08f, 1.0f, (float) view.span / 128.0f) * th, 12.0f);
    // The lowest notes put the thumb at the top of its track.
    const auto range = 127 - view.span;
    // low 48 with span 72 gives range 55 and f about 0.87, near the bottom.
    const auto f = juce::jlimit (0.0f, 1.0f, (float) juce::jlimit (0, range, view.low) / (float) range);
    return { track.getX() + 1.0f, track.getY() + f * juce::jmax (th - thumbH, 0.0f), 4.0f, thumbH };
}

bool hasHorizontalScrollbar (const PianoRollView& view) noexcept
{
    return view.maxScroll > 0.5f;
}

juce::Rectangle<float> horizontalScrollbarTrack (const PianoRollView& view) noexcept
{
    const auto tw = juce::jmax (view.gridW, 20) - 10;
    return { (float) (view.gridX + 2), (float) (view.y + view.h - 8), (float) tw, 6.0f };
}

juce::Rectangle<float> horizontalScrollbarThumb (const PianoRollView& view) noexcept
{
    const auto track = horizontalScrollbarTrack (view);
    const auto tw = track.getWidth();
    const auto thumbW = juce::jmax (juce::jlimit (0.08f, 1.0f, view.visible / view.total) * tw, 14.0f);
    // Dividing by at least 1 step keeps a zero maxScroll from dividing by zero.
    const auto f = juce::jlimit (0.0f, 1.0f, view.scroll / juce::jmax (view.maxScroll, 1.0f));
    return { track.getX() + f * juce::jmax (tw - thumbW, 0.0f), track.getY() + 1.0f, thumbW, 4.0f };
}

std::optional<float> playheadX (const PianoRollView& view, float progress) noexcept
{
    // Total 16, progress 0.5 gives step 8; with scroll 4, visible 8, gridW 400, gridX 64 the x is
    // 264. Anything up to the roll's right edge counts, the scrollbar column included.
    const auto px = (view.total * progress - view.scroll) / view.visible * (float) view.gridW + (float) view.gridX;
    if ((float) view.gridX <= px && px <= (float) (view.x + view.w))
        return px;
    return std::nullopt;
}
} // namespace tollvane::pianoroll
