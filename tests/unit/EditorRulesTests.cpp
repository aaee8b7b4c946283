// The editor's arithmetic, checked at the edges where it decides something.
#include "editor/EditorRules.h"

#include <gtest/gtest.h>

using namespace tollvane::editor;

TEST (EditorRules, SteppersStopAtTheirEnds)
{
    struct Case
    {
        const char* name;
        int (*step) (int);
        int from, to;
    };
    const Case cases[] {
        { "zoom in at 4", zoomedIn, 4, 4 },
        { "zoom in from -1", zoomedIn, -1, 0 },
        { "zoom in below -1", zoomedIn, -5, 0 },
        { "zoom out at 0", zoomedOut, 0, 0 },
        { "zoom out at 4", zoomedOut, 4, 3 },
        { "zoom out above 4", zoomedOut, 9, 4 },
        { "vertical in at 2", [] (int i)
          { return verticalZoomStepped (i, 1); },
          2,
          2 },
        { "vertical out at -2", [] (int i)
          { return verticalZoomStepped (i, -1); },
          -2,
          -2 },
        { "TRN+ at 60", [] (int t)
          { return transposedBy (t, 12); },
          60,
          60 },
        { "TRN+ at 54", [] (int t)
          { return transposedBy (t, 12); },
          54,
          60 },
        { "TRN- at -24", [] (int t)
          { return transposedBy (t, -12); },
          -24,
          -24 },
        { "OCT+ at 24", [] (int s)
          { return captureOctaveShifted (s, 12); },
          24,
          24 },
        { "OCT- at -24", [] (int s)
          { return captureOctaveShifted (s, -12); },
          -24,
          -24 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.step (c.from), c.to) << c.name;
}

TEST (EditorRules, BarCounts)
{
    const std::pair<int, int> tooltipCases[] { { 0, 0 }, { 1, 1 }, { 16, 1 }, { 17, 2 }, { 32, 2 }, { 255, 16 }, { 256, 16 }, { 300, 16 } };
    for (const auto& [elapsed, bars] : tooltipCases)
        EXPECT_EQ (captureTooltipBars (elapsed), bars) << elapsed;

    const std::pair<int, int> capturedCases[] { { 0, 1 }, { 1, 1 }, { 16, 1 }, { 17, 2 }, { 256, 16 } };
    for (const auto& [length, bars] : capturedCases)
        EXPECT_EQ (capturedBars (length), bars) << length;
}

TEST (EditorRules, PlayheadJumpsWhenItNearsAnEdgeOfTheView)
{
    // 64 steps at zoom index 2 (factor 2) show 32; the right margin is 0.18 * 32 = 5.76 steps.
    struct Case
    {
        float scroll;
        int length, zoomIndex;
        float head;
        std::optional<float> expected;
    };
    const Case cases[] {
        { 0.0f, 64, 2, 26.0f, std::nullopt },
        { 0.0f, 64, 2, 26.5f, 26.5f - 11.2f },
        { 0.0f, 64, 2, 63.0f, 32.0f }, // clamped to the last view
        { 20.0f, 64, 2, 3.0f, 0.0f }, // behind the view: back to the start
        { 0.0f, 64, 2, 0.0f, 0.0f }, // the head at 0 is inside the left margin; the view stays at 0
        { 40.0f, 64, 2, 36.0f, 36.0f - 11.2f }, // a scroll beyond the last view counts as the last view
        { 0.0f, 16, 0, 8.0f, std::nullopt },
        { 0.0f, 2, 4, 0.5f, 0.0f }, // views are at least four steps wide, so a short loop never scrolls
    };
    for (const auto& c : cases)
    {
        const auto result = playheadFollowingScroll (c.scroll, c.length, c.zoomIndex, c.head / (float) c.length);
        ASSERT_EQ (result.has_value(), c.expected.has_value()) << c.head;
        if (result)
        {
            EXPECT_NEAR (*result, *c.expected, 1e-4f) << c.head;
        }
    }
}
