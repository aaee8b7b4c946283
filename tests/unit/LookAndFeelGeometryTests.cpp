// The numbers behind the look and feel: knob size and box, positions, filmstrip frames, corners,
// separators and tooltip placement.
#include "rendering/LookAndFeelGeometry.h"

#include <gtest/gtest.h>

using namespace tollvane::lookandfeel;

namespace
{
// Each case fits the smaller side less five, floored at 34: 100 x 80 gives 80 − 5 = 75, 39 x 39
// gives 34, and 38 x 200 falls under the floor. Zero and negative sides also land on the floor.
TEST (KnobGeometry, SizeNeverFallsBelowThirtyFour)
{
    struct Case
    {
        int w, h;
        float expected;
    };
    for (const auto& c : { Case { 100, 80, 75.0f }, Case { 80, 100, 75.0f }, Case { 39, 39, 34.0f }, Case { 38, 200, 34.0f }, Case { 20, 20, 34.0f }, Case { 0, 0, 34.0f }, Case { -10, 50, 34.0f } })
        EXPECT_FLOAT_EQ (knobSize (c.w, c.h), c.expected) << c.w << " x " << c.h;
}

// The box is a square of knobSize centred on the component, so it may spill past its bounds. 30 x
// 30 at (10, 20) has its centre at (25, 35) and a 34-wide box starting at x = 8, left of 10. 120 x
// 60 gives 60 − 5 = 55, centred at x = 60.
TEST (KnobGeometry, SmallComponentGetsACentredOverflowingKnob)
{
    const auto box = knobBox (10, 20, 30, 30);
    EXPECT_FLOAT_EQ (box.getWidth(), 34.0f);
    EXPECT_FLOAT_EQ (box.getCentreX(), 25.0f);
    EXPECT_FLOAT_EQ (box.getCentreY(), 35.0f);
    EXPECT_LT (box.getX(), 10.0f);

    const auto wide = knobBox (0, 0, 120, 60);
    EXPECT_FLOAT_EQ (wide.getWidth(), 55.0f);
    EXPECT_FLOAT_EQ (wide.getCentreX(), 60.0f);
}

// The position is (value − minimum) / (maximum − minimum), clamped to 0..1: 25 in 0..100 gives
// 0.25 and 150 gives 1. When minimum equals maximum the last argument, the slider position, is
// used instead and is clamped too, so −2 gives 0.
TEST (KnobGeometry, PositionFromValueOrSliderPosWhenRangeIsEmpty)
{
    EXPECT_FLOAT_EQ (knobPosition (25.0, 0.0, 100.0, 0.9f), 0.25f);
    EXPECT_FLOAT_EQ (knobPosition (5.0, 5.0, 5.0, 0.4f), 0.4f);
    EXPECT_FLOAT_EQ (knobPosition (150.0, 0.0, 100.0, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ (knobPosition (3.0, 5.0, 5.0, -2.0f), 0.0f);
}

TEST (KnobGeometry, ThreePositionsSnapWithHalvesToEven)
{
    struct Case
    {
        float p, expected;
    };
    for (const auto& c : { Case { 0.0f, 0.0f }, Case { 0.24f, 0.0f }, Case { 0.25f, 0.0f }, Case { 0.26f, 0.5f }, Case { 0.5f, 0.5f }, Case { 0.74f, 0.5f }, Case { 0.75f, 1.0f }, Case { 1.0f, 1.0f } })
        EXPECT_FLOAT_EQ (snapThreePositions (c.p), c.expected) << c.p;
}

// The angle is 150° + 240° × position, in radians, so 0.5 lands on 270° and 1 on 390°, past a full
// turn rather than wrapped to 30°.
TEST (KnobGeometry, AngleRunsFromSevenToFiveOClock)
{
    EXPECT_NEAR (knobAngle (0.0f), juce::degreesToRadians (150.0f), 1e-5);
    EXPECT_NEAR (knobAngle (0.5f), juce::degreesToRadians (270.0f), 1e-5);
    EXPECT_NEAR (knobAngle (1.0f), juce::degreesToRadians (390.0f), 1e-5);
}

// A picture counts as a strip when its long side holds at least two whole squares of its short
// side. frames is then long / short and frameSize is the short side: 96 x 6144 gives 64 vertical
// frames of 96, and 10 x 25 gives 2. 100 x 199, 199 x 100, square and empty pictures report one
// frame of size 0. Orientation is checked only for strips.
TEST (Filmstrips, ShapeDecidesStripOrPicture)
{
    struct Case
    {
        int w, h, frames;
        bool strip, vertical;
        int frameSize;
    };
    for (const auto& c : { Case { 96, 6144, 64, true, true, 96 }, Case { 10, 25, 2, true, true, 10 }, Case { 192, 96, 2, true, false, 96 }, Case { 100, 199, 1, false, true, 0 }, Case { 199, 100, 1, false, true, 0 }, Case { 64, 64, 1, false, true, 0 }, Case { 0, 10, 1, false, true, 0 } })
    {
        const auto strip = classifyKnobImage (c.w, c.h);
        EXPECT_EQ (strip.isStrip(), c.strip) << c.w << " x " << c.h;
        EXPECT_EQ (strip.frames, c.frames) << c.w << " x " << c.h;
        EXPECT_EQ (strip.frameSize, c.frameSize) << c.w << " x " << c.h;
        if (c.strip)
            EXPECT_EQ (strip.vertical, c.vertical);
    }
    // frameArea (i) steps i frame sizes along the strip: frame 3 of a 10 x 40 strip starts at y =
    // 30, and frame 2 of a 40 x 10 strip starts at x = 20.
    EXPECT_EQ (classifyKnobImage (10, 40).frameArea (3), juce::Rectangle<int> (0, 30, 10, 10));
    EXPECT_EQ (classifyKnobImage (40, 10).frameArea (2), juce::Rectangle<int> (20, 0, 10, 10));
}

// The cases fit round ((p + 1/12) × (frames − 1)), capped at the last frame, with p first snapped
// to three positions when three is set. For example, 0.5 on 64 frames gives 7/12 × 63 ≈ 36.75 →
// 37. 0.95 passes the cap and gives 63, and 0.3 snaps to 0.5. One or zero frames give frame 0
// here.
TEST (Filmstrips, MainKnobFrameIsOffsetByATwelfth)
{
    struct Case
    {
        int frames;
        float p;
        bool three;
        int expected;
    };
    for (const auto& c : {
             Case { 64, 0.0f, false, juce::roundToInt (63.0f / 12.0f) }, // 5
             Case { 64, 1.0f, false, 63 },
             Case { 64, 0.95f, false, 63 },
             Case { 64, 0.5f, false, juce::roundToInt (63.0f * 7.0f / 12.0f) },
             Case { 64, 0.5f, true, juce::roundToInt (7.0f / 12.0f * 63.0f) }, // the middle position is not the exact middle
             Case { 64, 0.3f, true, juce::roundToInt (7.0f / 12.0f * 63.0f) },
             Case { 64, 0.25f, true, juce::roundToInt (63.0f / 12.0f) },
             Case { 64, 0.75f, true, 63 },
             Case { 101, 0.5f, true, 58 },
             Case { 1, 0.7f, false, 0 },
             Case { 0, 0.7f, true, 0 },
         })
        EXPECT_EQ (mainKnobFrame (c.frames, c.p, c.three), c.expected) << c.frames << " frames at " << c.p;
    // With 101 frames the snapped middle is round (100 × 7/12) = 58, not the plain middle 50.
    EXPECT_NE (mainKnobFrame (101, 0.5f, true), 50);
}

TEST (Filmstrips, SelectorAndBypassFrames)
{
    EXPECT_EQ (selectorKnobFrame (37, 0.0f), 3); // round(36 / 12)
    EXPECT_EQ (selectorKnobFrame (37, 1.0f), 36);
    EXPECT_EQ (selectorKnobFrame (37, 0.5f), 21); // round(7/12 x 36)
    // The two-frame bypass picture switches at half: 0.49 stays on frame 0 and 0.5 shows frame 1.
    // A full value picks the last frame, 15 of 16.
    EXPECT_EQ (bypassKnobFrame (2, 0.0f), 0);
    EXPECT_EQ (bypassKnobFrame (2, 0.49f), 0);
    EXPECT_EQ (bypassKnobFrame (2, 0.5f), 1);
    EXPECT_EQ (bypassKnobFrame (16, 1.0f), 15);
}

// A corner stays rounded only when neither of its two edges is connected. Connected on the bottom
// and left leaves just the top-right corner rounded, and connected on both sides squares all four.
TEST (Pills, CornersFollowTheConnectedEdges)
{
    using B = juce::Button;
    struct Case
    {
        int flags;
        RoundedCorners expected;
    };
    for (const auto& c : { Case { 0, { true, true, true, true } },
                           Case { B::ConnectedOnRight, { true, false, true, false } },
                           Case { B::ConnectedOnLeft, { false, true, false, true } },
                           Case { B::ConnectedOnLeft | B::ConnectedOnRight, { false, false, false, false } },
                           Case { B::ConnectedOnTop, { false, false, true, true } },
                           Case { B::ConnectedOnBottom | B::ConnectedOnLeft, { false, true, false, false } } })
    {
        const auto corners = roundedCornersFor (c.flags);
        EXPECT_EQ (corners.topLeft, c.expected.topLeft) << c.flags;
        EXPECT_EQ (corners.topRight, c.expected.topRight) << c.flags;
        EXPECT_EQ (corners.bottomLeft, c.expected.bottomLeft) << c.flags;
        EXPECT_EQ (corners.bottomRight, c.expected.bottomRight) << c.flags;
    }
}

TEST (Pills, SeparatorOnlyOnTheRightEdgeOfTallEnoughButtons)
{
    // A separator needs a right-connected edge and a height above 4: 4.5 passes and 4 does not. A
    // left connection alone, or none, draws no separator.
    EXPECT_TRUE (pillHasSeparator (juce::Button::ConnectedOnRight, 28.0f));
    EXPECT_TRUE (pillHasSeparator (juce::Button::ConnectedOnRight | juce::Button::ConnectedOnLeft, 4.5f));
    EXPECT_FALSE (pillHasSeparator (juce::Button::ConnectedOnRight, 4.0f));
    EXPECT_FALSE (pillHasSeparator (juce::Button::ConnectedOnLeft, 28.0f));
    EXPECT_FALSE (pillHasSeparator (0, 28.0f));
    // Corner sizes sampled at three heights: 10 gives 3.5, 25 gives 6 and 40 gives 7.
    EXPECT_FLOAT_EQ (pillCornerSize (10), 3.5f);
    EXPECT_FLOAT_EQ (pillCornerSize (25), 6.0f);
    EXPECT_FLOAT_EQ (pillCornerSize (40), 7.0f);
}

// The tooltip's corner sits at the pointer plus (4, 3) and is then moved back inside the parent.
// At (950, 690) it would end at 1054 and 713, so it is pushed to (880, 680) against the right and
// bottom edges, and negative positions clamp to the parent's corner. When the tooltip is wider
// than the parent, the left edge wins. An empty parent leaves the offset position unclamped.
TEST (Tooltips, PlacedBelowRightOfThePointerInsideTheParent)
{
    struct Case
    {
        juce::Point<int> size, pos;
        juce::Rectangle<int> parent, expected;
    };
    for (const auto& c : {
             Case { { 100, 20 }, { 50, 60 }, { 0, 0, 980, 700 }, { 54, 63, 100, 20 } },
             Case { { 100, 20 }, { 950, 690 }, { 0, 0, 980, 700 }, { 880, 680, 100, 20 } },
             Case { { 100, 20 }, { -30, -30 }, { 0, 0, 980, 700 }, { 0, 0, 100, 20 } },
             Case { { 300, 20 }, { 50, 10 }, { 10, 10, 200, 100 }, { 10, 13, 300, 20 } }, // too wide: the left edge wins
             Case { { 100, 20 }, { 2000, 3000 }, {}, { 2004, 3003, 100, 20 } }, // no parent area: no limit
         })
        EXPECT_EQ (placeTooltip (c.size, c.pos, c.parent), c.expected);
}

// The separator is drawn only for widths above 16.
TEST (PopupMenus, SeparatorNeedsMoreThanSixteenPixels)
{
    EXPECT_FALSE (popupSeparatorVisible (0));
    EXPECT_FALSE (popupSeparatorVisible (16));
    EXPECT_TRUE (popupSeparatorVisible (17));
}

// The inset depends on both the width and the component ID. At width 60 a utility pill gets 8
// while a play-type button gets 10, and an empty ID at 120 also gets 10. Narrow buttons get small
// insets: 1 or 2 at width 12.
TEST (ButtonText, InsetByWidthAndKind)
{
    struct Case
    {
        int width;
        const char* id;
        int expected;
    };
    for (const auto& c : { Case { 12, "utility-pill-play", 1 }, Case { 30, "bar-length-1", 3 }, Case { 60, "utility-pill-play", 8 }, Case { 120, "", 10 }, Case { 60, "play-type-arp", 10 }, Case { 12, "play-type-arp", 2 }, Case { 200, "play-type-arp", 12 } })
        EXPECT_EQ (buttonTextInset (c.width, c.id), c.expected) << c.width << " " << c.id;
}
} // namespace
