#include "rendering/PianoRollGeometry.h"

#include <gtest/gtest.h>

using namespace tollvane::pianoroll;

namespace
{
// The piano roll's place in the 980 x 700 editor.
const juce::Rectangle<int> kRollBounds { 36, 384, 906, 176 };

PianoRollView viewOf (int lengthSteps, int zoomIndex = 0, float scroll = 0.0f, int lowestNote = 48, int verticalZoom = 0, juce::Rectangle<int> bounds = kRollBounds)
{
    return makePianoRollView (bounds, lengthSteps, zoomIndex, verticalZoom, scroll, lowestNote);
}
} // namespace

TEST (PianoRollGeometry, AreasSplitTheBoundsIntoRulerKeysAndGrid)
{
    const auto v = viewOf (16);
    EXPECT_EQ (v.rulerH, 24);
    EXPECT_EQ (v.keysW, 54);
    EXPECT_EQ (v.gridW, 852);
    EXPECT_EQ (v.gridH, 152);
    EXPECT_EQ (v.gridX, 90);

    // A roll smaller than the ruler and key strip has no grid at all.
    const auto tiny = viewOf (16, 0, 0.0f, 48, 0, { 10, 20, 30, 12 });
    EXPECT_EQ (tiny.rulerH, 12);
    EXPECT_EQ (tiny.keysW, 30);
    EXPECT_EQ (tiny.gridW, 0);
    EXPECT_EQ (tiny.gridH, 0);
}

TEST (PianoRollGeometry, TimeWindowFollowsLengthZoomAndScroll)
{
    struct Case
    {
        int length, zoomIndex;
        float scroll;
        float total, visible, maxScroll, clampedScroll;
    };
    const Case cases[] = {
        { 16, 0, 0.0f, 16.0f, 16.0f, 0.0f, 0.0f },
        { 0, 0, 5.0f, 1.0f, 4.0f, 0.0f, 0.0f }, // an empty loop counts as one step
        { 1, 3, 0.0f, 1.0f, 4.0f, 0.0f, 0.0f }, // at least four steps are always shown
        { 16, 4, 20.0f, 16.0f, 4.0f, 12.0f, 12.0f }, // beyond the end draws as the end
        { 16, 4, -3.0f, 16.0f, 4.0f, 12.0f, 0.0f }, // before the start draws as the start
        { 64, 1, 10.0f, 64.0f, 64.0f / 1.5f, 64.0f - 64.0f / 1.5f, 10.0f },
        { 64, 9, 0.0f, 64.0f, 16.0f, 48.0f, 0.0f }, // zoom index above the table: factor 4
        { 64, -5, 30.0f, 64.0f, 64.0f, 0.0f, 0.0f }, // below the table: factor 1
        { 256, 2, 300.0f, 256.0f, 128.0f, 128.0f, 128.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.length) + " steps, zoom " + juce::String (c.zoomIndex) + ", scroll " + juce::String (c.scroll));
        const auto v = viewOf (c.length, c.zoomIndex, c.scroll);
        EXPECT_FLOAT_EQ (v.total, c.total);
        EXPECT_FLOAT_EQ (v.visible, c.visible);
        EXPECT_FLOAT_EQ (v.maxScroll, c.maxScroll);
        EXPECT_FLOAT_EQ (v.scroll, c.clampedScroll);
        EXPECT_FLOAT_EQ (v.viewEnd, c.clampedScroll + c.visible);
        EXPECT_EQ (v.horizontalZoomIndex, c.zoomIndex); // kept raw for the cache key
    }
}

TEST (PianoRollGeometry, NoteSpanFollowsVerticalZoomWithinLimits)
{
    struct Case
    {
        int verticalZoom, lowest, span, high, rows;
    };
    const Case cases[] = {
        { -2, 0, 96, 96, 97 }, // 108 is held at 96
        { -1, 0, 90, 90, 91 },
        { 0, 48, 72, 120, 73 },
        { 1, 48, 54, 102, 55 },
        { 2, 48, 36, 84, 37 },
        { 5, 48, 36, 84, 37 },
        { 0, 100, 72, 127, 28 }, // the top lane never passes 127
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("vertical zoom " + juce::String (c.verticalZoom) + ", lowest " + juce::String (c.lowest));
        const auto v = viewOf (16, 0, 0.0f, c.lowest, c.verticalZoom);
        EXPECT_EQ (v.span, c.span);
        EXPECT_EQ (v.high, c.high);
        EXPECT_EQ (v.rowCount, c.rows);
    }
}

TEST (PianoRollGeometry, LanesTileTheGridFromTheBottomUp)
{
    for (const auto lowest : { 48, 100 })
    {
        const auto v = viewOf (16, 0, 0.0f, lowest);
        const auto laneHeight = (float) v.gridH / (float) v.rowCount;
        EXPECT_FLOAT_EQ (laneBottom (v, 0), (float) v.h);
        EXPECT_NEAR (laneTop (v, v.rowCount - 1), (float) v.rulerH, 1.0e-3f);
        for (int lane = 0; lane < v.rowCount; ++lane)
        {
            EXPECT_NEAR (laneBottom (v, lane) - laneTop (v, lane), laneHeight, 1.0e-3f);
            if (lane > 0)
                EXPECT_FLOAT_EQ (laneBottom (v, lane), laneTop (v, lane - 1));
        }
    }
}

TEST (PianoRollGeometry, BlackKeysAreTheFiveSharps)
{
    const bool expected[12] = { false, true, false, true, false, false, true, false, true, false, true, false };
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (isBlackKey (note), expected[note % 12]) << note;
}

TEST (PianoRollGeometry, GridDensityAndLineKindsFollowTheZoom)
{
    struct Case
    {
        int length, zoomIndex;
        float scroll;
        int perStep, lines, bars, beats, eighths, oddSteps, subSteps;
    };
    const Case cases[] = {
        { 16, 0, 0.0f, 4, 65, 2, 3, 4, 8, 48 }, // 53 px a step
        { 64, 0, 0.0f, 2, 129, 5, 12, 16, 32, 64 }, // 13 px a step
        { 256, 0, 0.0f, 1, 257, 17, 48, 64, 128, 0 }, // 3 px a step
        { 64, 4, 10.3f, 4, 66, 1, 3, 4, 8, 50 }, // lines 41..106 (steps 10.25..26.5) of a scrolled view
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.length) + " steps, zoom " + juce::String (c.zoomIndex));
        const auto v = viewOf (c.length, c.zoomIndex, c.scroll);
        EXPECT_EQ (gridLinesPerStep (v), c.perStep);
        const auto lines = gridLines (v);
        ASSERT_EQ ((int) lines.size(), c.lines);
        int counts[5] = {};
        for (const auto& line : lines)
            ++counts[(int) line.kind];
        EXPECT_EQ (counts[(int) GridLineKind::bar], c.bars);
        EXPECT_EQ (counts[(int) GridLineKind::beat], c.beats);
        EXPECT_EQ (counts[(int) GridLineKind::eighth], c.eighths);
        EXPECT_EQ (counts[(int) GridLineKind::oddStep], c.oddSteps);
        EXPECT_EQ (counts[(int) GridLineKind::subStep], c.subSteps);
    }

    // The loop's first and last bar lines sit on the grid's left and right edges.
    const auto lines = gridLines (viewOf (16));
    EXPECT_EQ (lines.front().x, 54);
    EXPECT_EQ (lines.back().x, 906);
    EXPECT_EQ (lines.back().step, 16);
    EXPECT_EQ (lines[1].x, 54 + 13); // a quarter step of 53.25 px
}

TEST (PianoRollGeometry, OctaveLabelTexts)
{
    EXPECT_EQ (octaveLabelText (60), "C4");
    EXPECT_EQ (octaveLabelText (0), "C-1");
    EXPECT_EQ (octaveLabelText (11), "C-1");
    EXPECT_EQ (octaveLabelText (120), "C9");
}

TEST (PianoRollGeometry, OctaveLabelsSitOnTheirCLanesAndSkipCrowdedOnes)
{
    struct Case
    {
        int lowest, height;
        std::vector<int> notes;
        int firstTop, lastTop;
    };
    const Case cases[] = {
        // The bottom lane of 55 is a G: the first label is C4 on lane 60.
        { 55, 176, { 60, 72, 84, 96, 108, 120 }, 159, 34 },
        // C9 in the top lane is raised to the ruler's edge.
        { 48, 176, { 48, 60, 72, 84, 96, 108, 120 }, 165, 24 },
        // A short roll pushes labels together; each is compared with the last one drawn, not
        // the last one considered, so C6 is kept although C5 was skipped.
        { 48, 60, { 48, 84, 108 }, 49, 25 },
        // A very short roll keeps one label, at the bottom limit.
        { 48, 40, { 48 }, 29, 29 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("lowest " + juce::String (c.lowest) + ", height " + juce::String (c.height));
        const auto v = viewOf (16, 0, 0.0f, c.lowest, 0, kRollBounds.withHeight (c.height));
        const auto labels = octaveLabels (v);
        std::vector<int> notes;
        for (const auto& label : labels)
            notes.push_back (label.noteNumber);
        EXPECT_EQ (notes, c.notes);
        ASSERT_FALSE (labels.empty());
        EXPECT_EQ (labels.front().top, c.firstTop);
        EXPECT_EQ (labels.back().top, c.lastTop);
        for (size_t i = 1; i < labels.size(); ++i)
            EXPECT_GT (std::abs (labels[i].top - labels[i - 1].top), 9);
    }
}

TEST (PianoRollGeometry, ShownPitchIsTransposedThenHeldInMidiRange)
{
    EXPECT_EQ (shownPitch (60, 7), 67);
    EXPECT_EQ (shownPitch (120, 12), 127);
    EXPECT_EQ (shownPitch (5, -12), 0);
}

TEST (PianoRollGeometry, NoteRectangles)
{
    using tollvane::PreviewNote;
    struct Case
    {
        const char* what;
        PreviewNote note;
        int transpose, length, zoomIndex;
        float scroll;
        int lowest;
        bool drawn;
        float x, bottom, width, height;
    };
    // 16 steps across 852 px: 53.25 px a step; 73 lanes of 152 / 73 px; notes are at least 4 px high.
    const auto lane = 152.0f / 73.0f;
    const Case cases[] = {
        { "plain", { 4, 2, 60, 1.0f }, 0, 16, 0, 0.0f, 48, true, 304.0f, 560.0f - 12.0f * lane, 104.5f, 4.0f },
        { "transposed", { 4, 2, 60, 1.0f }, 3, 16, 0, 0.0f, 48, true, 304.0f, 560.0f - 15.0f * lane, 104.5f, 4.0f },
        { "above 127 lands in lane 127", { 0, 1, 120, 0.5f }, 12, 16, 0, 0.0f, 100, true, 91.0f, 560.0f - 27.0f * 152.0f / 28.0f, 51.25f, 152.0f / 28.0f * 1.35f },
        { "below 0 lands in lane 0", { 0, 1, 5, 0.5f }, -12, 16, 0, 0.0f, 0, true, 91.0f, 560.0f, 51.25f, 4.0f },
        { "below the lowest lane", { 0, 1, 47, 0.5f }, 0, 16, 0, 0.0f, 48, false, 0, 0, 0, 0 },
        { "above the top lane", { 0, 1, 121, 0.5f }, 0, 16, 0, 0.0f, 48, false, 0, 0, 0, 0 },
        { "entirely left of the view", { 2, 4, 60, 0.5f }, 0, 16, 4, 8.0f, 48, false, 0, 0, 0, 0 },
        { "starting left of the view is cut", { 6, 4, 60, 0.5f }, 0, 16, 4, 8.0f, 48, true, 91.0f, 560.0f - 12.0f * lane, 424.0f, 4.0f },
        { "starting at the view's end", { 12, 1, 60, 0.5f }, 0, 16, 4, 8.0f, 48, false, 0, 0, 0, 0 },
        { "a step of 3.3 px is still 3 px wide", { 10, 1, 60, 0.5f }, 0, 256, 0, 0.0f, 48, true, 90.0f + 10.0f * 852.0f / 256.0f + 1.0f, 560.0f - 12.0f * lane, 3.0f, 4.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto r = noteRectangle (viewOf (c.length, c.zoomIndex, c.scroll, c.lowest), c.note, c.transpose);
        ASSERT_EQ (r.has_value(), c.drawn);
        if (! r)
            continue;
        EXPECT_NEAR (r->getX(), c.x, 1.0e-3f);
        EXPECT_NEAR (r->getBottom(), c.bottom, 1.0e-3f);
        EXPECT_NEAR (r->getWidth(), c.width, 1.0e-3f);
        EXPECT_NEAR (r->getHeight(), c.height, 1.0e-3f);
    }
}

TEST (PianoRollGeometry, VerticalScrollbarThumbTracksTheLowestNote)
{
    struct Case
    {
        int lowest, verticalZoom;
        float thumbY, thumbH;
    };
    // Track from y 410, 142 px high; a span of 72 of 128 notes makes a 79.875 px thumb.
    const Case cases[] = {
        { 0, 0, 410.0f, 79.875f }, // lowest notes: top of the track
        { 48, 0, 410.0f + 48.0f / 55.0f * 62.125f, 79.875f },
        { 55, 0, 472.125f, 79.875f }, // highest possible: bottom
        { 100, 0, 472.125f, 79.875f }, // beyond the range: still the bottom
        { 0, 2, 410.0f, 142.0f * 36.0f / 128.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("lowest " + juce::String (c.lowest));
        const auto v = viewOf (16, 0, 0.0f, c.lowest, c.verticalZoom);
        EXPECT_EQ (verticalScrollbarTrack (v), juce::Rectangle<float> (934.0f, 410.0f, 6.0f, 142.0f));
        const auto thumb = verticalScrollbarThumb (v);
        EXPECT_FLOAT_EQ (thumb.getX(), 935.0f);
        EXPECT_FLOAT_EQ (thumb.getWidth(), 4.0f);
        EXPECT_NEAR (thumb.getY(), c.thumbY, 1.0e-3f);
        EXPECT_NEAR (thumb.getHeight(), c.thumbH, 1.0e-3f);
    }

    // In a very short roll the thumb keeps a usable 12 px.
    const auto shortRoll = viewOf (16, 0, 0.0f, 48, 2, kRollBounds.withHeight (40));
    EXPECT_FLOAT_EQ (verticalScrollbarThumb (shortRoll).getHeight(), 12.0f);
}

TEST (PianoRollGeometry, HorizontalScrollbarOnlyWhenThereIsSomethingToScroll)
{
    EXPECT_FALSE (hasHorizontalScrollbar (viewOf (16)));
    EXPECT_FALSE (hasHorizontalScrollbar (viewOf (1, 4)));
    EXPECT_TRUE (hasHorizontalScrollbar (viewOf (6, 1))); // 4 of 6 steps shown
    EXPECT_TRUE (hasHorizontalScrollbar (viewOf (16, 4)));

    struct Case
    {
        int length, zoomIndex;
        float scroll, thumbX, thumbW;
    };
    // Track from x 92, 842 px wide.
    const Case cases[] = {
        { 16, 4, 0.0f, 92.0f, 210.5f },
        { 16, 4, 12.0f, 92.0f + 631.5f, 210.5f },
        { 16, 4, 6.0f, 92.0f + 315.75f, 210.5f },
        { 256, 4, 0.0f, 92.0f, 842.0f * 0.25f },
        { 6, 1, 2.0f, 92.0f + 842.0f * (1.0f - 4.0f / 6.0f), 842.0f * 4.0f / 6.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.length) + " steps, scroll " + juce::String (c.scroll));
        const auto v = viewOf (c.length, c.zoomIndex, c.scroll);
        EXPECT_EQ (horizontalScrollbarTrack (v), juce::Rectangle<float> (92.0f, 552.0f, 842.0f, 6.0f));
        const auto thumb = horizontalScrollbarThumb (v);
        EXPECT_NEAR (thumb.getX(), c.thumbX, 1.0e-3f);
        EXPECT_NEAR (thumb.getWidth(), c.thumbW, 1.0e-3f);
        EXPECT_FLOAT_EQ (thumb.getY(), 553.0f);
        EXPECT_FLOAT_EQ (thumb.getHeight(), 4.0f);
    }

    // A narrow roll keeps a 14 px thumb: a quarter of its 22 px track would be 5.5 px.
    const auto narrow = viewOf (256, 4, 0.0f, 48, 0, kRollBounds.withWidth (86));
    EXPECT_FLOAT_EQ (horizontalScrollbarThumb (narrow).getWidth(), 14.0f);
}

TEST (PianoRollGeometry, PlayheadOnlyInsideTheGrid)
{
    struct Case
    {
        int length, zoomIndex;
        float scroll, progress;
        bool shown;
        float x;
    };
    const Case cases[] = {
        { 16, 0, 0.0f, 0.5f, true, 516.0f },
        { 16, 0, 0.0f, 0.0f, true, 90.0f }, // the grid's left edge
        { 16, 0, 0.0f, 1.0f, true, 942.0f }, // the roll's right edge
        { 16, 4, 0.0f, 0.5f, false, 0.0f }, // beyond the zoomed view
        { 16, 4, 12.0f, 0.25f, false, 0.0f }, // before the scrolled view
        { 16, 4, 12.0f, 0.875f, true, 90.0f + 2.0f / 4.0f * 852.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("progress " + juce::String (c.progress) + ", scroll " + juce::String (c.scroll));
        const auto x = playheadX (viewOf (c.length, c.zoomIndex, c.scroll), c.progress);
        ASSERT_EQ (x.has_value(), c.shown);
        if (x)
            EXPECT_NEAR (*x, c.x, 1.0e-3f);
    }
}
