// The arithmetic behind the piano roll's gestures; the gestures themselves are driven through real
// mouse events in PianoRollGestureTests.
#include "rendering/PianoRollGestureMath.h"

#include <gtest/gtest.h>

using namespace tollvane::pianoroll;

namespace
{
// A 300 px tall, 800 px wide roll at x 100, y 200, scrolled to step 0. It differs from the
// editor's bounds, so the pixel values below come from this view.
PianoRollView viewOf (int verticalZoomIndex, int low, int lengthSteps = 16, int horizontalZoomIndex = 0)
{
    return makePianoRollView ({ 100, 200, 800, 300 }, lengthSteps, horizontalZoomIndex, verticalZoomIndex, 0.0f, low);
}
} // namespace

TEST (PianoRollGestureMath, HighestBottomLaneLeavesAFullSpan)
{
    // maxLow is 127 minus the note span: 127 − 96 = 31, 127 − 72 = 55, 127 − 36 = 91.
    EXPECT_EQ (verticalScrollbar (viewOf (-2, 0)).maxLow, 31); // span 96
    EXPECT_EQ (verticalScrollbar (viewOf (0, 0)).maxLow, 55);
    EXPECT_EQ (verticalScrollbar (viewOf (2, 0)).maxLow, 91); // span 36
}

TEST (PianoRollGestureMath, ScrollbarHitAreas)
{
    const auto bar = verticalScrollbar (viewOf (0, 0)); // track x 892, 226..492; thumb 226..375.6
    ASSERT_FLOAT_EQ (bar.track.getX(), 892.0f);
    ASSERT_FLOAT_EQ (bar.track.getY(), 226.0f);
    ASSERT_FLOAT_EQ (bar.track.getHeight(), 266.0f);
    // Free travel is the track height minus the thumb, and the thumb takes span/128 of the track:
    // 266 − 149.625 = 116.375 px.
    ASSERT_FLOAT_EQ (bar.freeTravel, 266.0f - 72.0f / 128.0f * 266.0f);

    // Both areas reach 2 px either side of the 6 px track, x 890 up to 900. The track extends 2 px
    // above and below (224..494), while the thumb reaches about 3 px (223..378.6).
    const std::vector<std::tuple<float, float, bool, bool>> cases { // x, y, thumb, track
                                                                    { 890.0f, 223.0f, true, false }, // the thumb's slop reaches above the track's
                                                                    { 889.9f, 300.0f, false, false },
                                                                    { 899.9f, 300.0f, true, true },
                                                                    { 900.0f, 300.0f, false, false },
                                                                    { 895.0f, 222.9f, false, false },
                                                                    { 895.0f, 224.0f, true, true },
                                                                    { 895.0f, 378.0f, true, true },
                                                                    { 895.0f, 379.0f, false, true },
                                                                    { 895.0f, 493.9f, false, true },
                                                                    { 895.0f, 494.0f, false, false }
    };
    for (const auto& [x, y, thumb, track] : cases)
    {
        EXPECT_EQ (bar.thumbContains ({ x, y }), thumb) << x << ", " << y;
        EXPECT_EQ (bar.trackContains ({ x, y }), track) << x << ", " << y;
    }
}

TEST (PianoRollGestureMath, PointerPositionSelectsTheBottomLane)
{
    const auto bar = verticalScrollbar (viewOf (-2, 0));
    // Grabbing at the thumb's centre: the pointer minus the grab offset, over the free travel,
    // maps linearly onto 0..maxLow, rounded and clamped.
    const auto grab = bar.thumb.getHeight() / 2.0f;
    const auto top = bar.track.getY();
    EXPECT_EQ (bar.lowestNoteForPointer (top + grab, grab), 0);
    EXPECT_EQ (bar.lowestNoteForPointer (top + grab + bar.freeTravel, grab), 31);
    // Half the travel is 31 / 2 = 15.5, which rounds to 16.
    EXPECT_EQ (bar.lowestNoteForPointer (top + grab + bar.freeTravel / 2.0f, grab), 16); // 15.5 rounds up
    EXPECT_EQ (bar.lowestNoteForPointer (-1000.0f, grab), 0);
    EXPECT_EQ (bar.lowestNoteForPointer (5000.0f, grab), 31);
}

TEST (PianoRollGestureMath, OnlyAClearlyHorizontalDragPans)
{
    // The cases encode the rule: |dx| must be at least 6 and |dy| × 1.15 must stay below |dx|. For
    // 40, −34, 34 × 1.15 = 39.1 pans; for 35, 40.25 does not.
    const std::vector<std::tuple<int, int, bool>> cases { { 6, 0, true },
                                                          { -6, 0, true },
                                                          { 5, 0, false },
                                                          { 10, 8, true }, // 9.2 < 10
                                                          { 10, 9, false }, // 10.35 >= 10
                                                          { 0, 40, false },
                                                          { 40, -34, true },
                                                          { 40, -35, false } };
    for (const auto& [dx, dy, pans] : cases)
        EXPECT_EQ (isPanDrag ({ dx, dy }), pans) << dx << ", " << dy;
}

TEST (PianoRollGestureMath, PanMapsPixelsOntoStepsAndClamps)
{
    // The grid is 800 − 54 = 746 px wide for 4 visible steps, and scroll is clamped to 0..12 (16 −
    // 4).
    const auto view = viewOf (0, 48, 16, 4); // 4 of 16 steps across a 746-pixel grid
    const auto pixelsPerStep = 746.0f / 4.0f;
    // 373 px is half the grid, two steps: from 0 it gives 2, from 6 it gives 4.
    EXPECT_FLOAT_EQ (pannedScroll (view, 0.0f, 373), 373.0f / pixelsPerStep);
    EXPECT_FLOAT_EQ (pannedScroll (view, 6.0f, -373), 6.0f - 373.0f / pixelsPerStep);
    EXPECT_FLOAT_EQ (pannedScroll (view, 6.0f, -5000), 0.0f);
    EXPECT_FLOAT_EQ (pannedScroll (view, 6.0f, 5000), 12.0f);
    EXPECT_FLOAT_EQ (pannedScroll (view, 40.0f, 0), 12.0f); // an old out-of-range scroll is clamped
}

TEST (PianoRollGestureMath, WheelSteps)
{
    // The step is the span over 18, rounded: 36 → 2, 90 → 5, and 96 → 5.33 → 5.
    const std::vector<std::pair<int, int>> noteSteps { { 36, 2 }, { 54, 3 }, { 72, 4 }, { 90, 5 }, { 96, 5 } };
    for (const auto& [span, step] : noteSteps)
        EXPECT_EQ (wheelNoteStep (span), step) << span;

    const auto narrow = viewOf (0, 48, 16, 4); // 4 steps visible: at least 2 steps a unit
    const auto wide = viewOf (0, 48, 64, 2); // 32 steps visible
    // Each wheel unit moves the larger of visible × 0.22 and 2 steps: 4 × 0.22 is under 2, so −0.5
    // gives 1.0.
    EXPECT_FLOAT_EQ (wheelTimeDelta (narrow, 0.0f, -0.5f), 1.0f); // wheel down moves later
    // 32 visible steps give 7.04 steps a unit; wheel up by 0.25 moves 1.76 steps earlier.
    EXPECT_FLOAT_EQ (wheelTimeDelta (wide, 0.0f, 0.25f), -32.0f * 0.22f * 0.25f);
    EXPECT_FLOAT_EQ (wheelTimeDelta (wide, 0.5f, -0.25f), 32.0f * 0.22f * 0.5f); // the larger, horizontal, component wins
    // With |dx| equal to |dy|, the vertical value is used, so +0.25 moves earlier.
    EXPECT_FLOAT_EQ (wheelTimeDelta (wide, -0.25f, 0.25f), -32.0f * 0.22f * 0.25f); // equal: the vertical one
}
