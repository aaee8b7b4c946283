// The arithmetic behind the piano roll's gestures; the gestures themselves are driven through real
// mouse events in PianoRollGestureTests.
#include "rendering/PianoRollGestureMath.h"

#include <gtest/gtest.h>

using namespace tollvane;

TEST (PianoRollGestureMath, NoteSpanAndHighestBottomLane)
{
    const std::vector<std::tuple<int, int, int>> cases { // zoom index, span, max low
                                                         { -3, 96, 31 },
                                                         { -2, 96, 31 },
                                                         { -1, 90, 37 },
                                                         { 0, 72, 55 },
                                                         { 1, 54, 73 },
                                                         { 2, 36, 91 },
                                                         { 5, 36, 91 }
    };
    for (const auto& [index, span, maxLow] : cases)
    {
        EXPECT_EQ (pianoRollNoteSpan (index), span) << index;
        EXPECT_EQ (pianoRollMaxLowestNote (span), maxLow) << index;
    }
}

TEST (PianoRollGestureMath, TimeAxis)
{
    struct Case
    {
        int length, zoomIndex;
        float visible, maxScroll;
    };
    const std::vector<Case> cases {
        { 16, 0, 16.0f, 0.0f }, // a one-bar loop at zoom 1 cannot be panned
        { 16, 4, 4.0f, 12.0f },
        { 64, 1, 64.0f / 1.5f, 64.0f - 64.0f / 1.5f },
        { 64, 9, 16.0f, 48.0f }, // zoom indices outside the table use its ends
        { 64, -3, 64.0f, 0.0f },
        { 0, 4, 4.0f, 0.0f }, // at least four steps always show
    };
    for (const auto& c : cases)
    {
        const auto axis = pianoRollTimeAxis (c.length, c.zoomIndex);
        EXPECT_FLOAT_EQ (axis.visible, c.visible) << c.length << " " << c.zoomIndex;
        EXPECT_FLOAT_EQ (axis.maxScroll, c.maxScroll) << c.length << " " << c.zoomIndex;
    }
}

TEST (PianoRollGestureMath, ScrollbarSitsAtTheRightEdgeBelowTheRuler)
{
    const juce::Rectangle<int> bounds (100, 200, 800, 300);
    const auto bar = verticalScrollbar (bounds, 72, 48);

    EXPECT_FLOAT_EQ (bar.trackX, 892.0f);
    EXPECT_FLOAT_EQ (bar.trackTop, 226.0f);
    EXPECT_FLOAT_EQ (bar.trackHeight, 266.0f); // grid 276 high, less 10
    EXPECT_FLOAT_EQ (bar.thumbHeight, 72.0f / 128.0f * 266.0f);
    EXPECT_FLOAT_EQ (bar.freeTravel, 266.0f - bar.thumbHeight);
    EXPECT_EQ (bar.maxLow, 55);
    EXPECT_FLOAT_EQ (bar.thumbTop, 226.0f + 48.0f / 55.0f * bar.freeTravel);

    // The lowest notes put the thumb at the top; notes out of range are clamped first.
    EXPECT_FLOAT_EQ (verticalScrollbar (bounds, 72, 0).thumbTop, 226.0f);
    EXPECT_FLOAT_EQ (verticalScrollbar (bounds, 72, -20).thumbTop, 226.0f);
    EXPECT_FLOAT_EQ (verticalScrollbar (bounds, 72, 120).thumbTop, 226.0f + bar.freeTravel);
}

TEST (PianoRollGestureMath, ScrollbarHitAreas)
{
    const auto bar = verticalScrollbar ({ 100, 200, 800, 300 }, 72, 0); // thumb 226 .. 375.6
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
                                                                    { 895.0f, 496.0f, false, false }
    };
    for (const auto& [x, y, thumb, track] : cases)
    {
        EXPECT_EQ (bar.thumbContains ({ x, y }), thumb) << x << ", " << y;
        EXPECT_EQ (bar.trackContains ({ x, y }), track) << x << ", " << y;
    }
}

TEST (PianoRollGestureMath, PointerPositionSelectsTheBottomLane)
{
    const auto bar = verticalScrollbar ({ 100, 200, 800, 300 }, 96, 0);
    const auto grab = bar.thumbHeight / 2.0f;
    EXPECT_EQ (bar.maxLow, 31);
    EXPECT_EQ (bar.lowestNoteForPointer (bar.trackTop + grab, grab), 0);
    EXPECT_EQ (bar.lowestNoteForPointer (bar.trackTop + grab + bar.freeTravel, grab), 31);
    EXPECT_EQ (bar.lowestNoteForPointer (bar.trackTop + grab + bar.freeTravel / 2.0f, grab), 16); // 15.5 rounds up
    EXPECT_EQ (bar.lowestNoteForPointer (-1000.0f, grab), 0);
    EXPECT_EQ (bar.lowestNoteForPointer (5000.0f, grab), 31);
}

TEST (PianoRollGestureMath, OnlyAClearlyHorizontalDragPans)
{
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
    const auto axis = pianoRollTimeAxis (16, 4); // 4 of 16 steps visible
    EXPECT_FLOAT_EQ (pannedScroll (0.0f, 100, 400, axis), 1.0f);
    EXPECT_FLOAT_EQ (pannedScroll (6.0f, -200, 400, axis), 4.0f);
    EXPECT_FLOAT_EQ (pannedScroll (6.0f, -2000, 400, axis), 0.0f);
    EXPECT_FLOAT_EQ (pannedScroll (6.0f, 2000, 400, axis), 12.0f);
    EXPECT_FLOAT_EQ (pannedScroll (40.0f, 0, 400, axis), 12.0f); // an old out-of-range scroll is clamped
    EXPECT_FLOAT_EQ (pannedScroll (0.0f, 3, 0, axis), 12.0f); // a grid without width counts as one pixel
}

TEST (PianoRollGestureMath, WheelSteps)
{
    const std::vector<std::pair<int, int>> noteSteps { { 36, 2 }, { 54, 3 }, { 72, 4 }, { 90, 5 }, { 96, 5 } };
    for (const auto& [span, step] : noteSteps)
        EXPECT_EQ (wheelNoteStep (span), step) << span;

    EXPECT_FLOAT_EQ (wheelTimeDelta (4.0f, 0.0f, -0.5f), 1.0f); // wheel down moves later, at least 2 steps a unit
    EXPECT_FLOAT_EQ (wheelTimeDelta (16.0f, 0.0f, 0.25f), -0.88f);
    EXPECT_FLOAT_EQ (wheelTimeDelta (16.0f, 0.5f, -0.25f), 1.76f); // the larger, horizontal, component wins
    EXPECT_FLOAT_EQ (wheelTimeDelta (16.0f, -0.25f, 0.25f), -0.88f); // equal: the vertical one
}
