/*
 * Holds the pure layout arithmetic behind the painting code: knob size and angle, filmstrip frame
 * selection, pill corners and separators, tooltip placement and text insets. Each function depends
 * only on its arguments and keeps no state, so callers may use them in any order.
 */
#include "rendering/LookAndFeelGeometry.h"

namespace tollvane::lookandfeel
{
float knobSize (int width, int height)
{
    // The diameter is the smaller side less 5, never below 34; a 20 x 20 slider still gets 34.
    return (float) juce::jmax (juce::jmin (juce::jmax (height - 5, 0), juce::jmax (width - 5, 0)), 34);
}

juce::Rectangle<float> knobBox (int x, int y, int width, int height)
{
    const auto d = knobSize (width, height);
    const auto r = d / 2.0f;
    // Centres the box on the area inset by 2.5 on each side. When the knob is larger than that
    // area, the box reaches past the component.
    return { (float) x + 2.5f + (float) juce::jmax (width - 5, 0) / 2.0f - r,
             (float) y + 2.5f + (float) juce::jmax (height - 5, 0) / 2.0f - r,
             d,
             d };
}

float knobPosition (double value, double minimum, double maximum, float sliderPos)
{
    // An empty or inverted range falls back to the slider's own position. Either way the result is
    // clamped to 0..1.
    const auto p = minimum < maximum ? (float) ((value - minimum) / (maximum - minimum)) : sliderPos;
    return juce::jlimit (0.0f, 1.0f, p);
}

float snapThreePositions (float position)
{
    // Snaps to 0, 0.5 or 1: 0.3 gives round(0.6) = 1, which becomes 0.5.
    return (float) juce::jlimit (0, 2, juce::roundToInt (2.0f * position)) / 2.0f;
}

// Linear from 2.6179938 radians at position 0 to 6.8067841 at position 1.
float knobAngle (float position) { return 2.6179938f + 4.1887903f * position; }

juce::Rectangle<int> Filmstrip::frameArea (int index) const
{
    if (! isStrip())
        return {};
    return vertical ? juce::Rectangle<int> (0, index * frameSize, frameSize, frameSize)
                    : juce::Rectangle<int> (index * frameSize, 0, frameSize, frameSize);
}

Filmstrip classifyKnobImage (int imageWidth, int imageHeight)
{
    // Images at least 2:1 tall are vertical strips, with square frames the width of the image;
    // images at least 2:1 wide are horizontal. Integer division drops a partial frame, so 64 x 200
    // gives 3 frames. Anything else is not a strip.
    if (imageWidth >= 1 && imageHeight >= 2 * imageWidth)
        return { imageHeight / imageWidth, true, imageWidth };
    if (imageHeight >= 1 && imageWidth >= 2 * imageHeight)
        return { imageWidth / imageHeight, false, imageHeight };
    return {};
}

namespace
{
    int frameFor (int frames, float fraction)
    {
        // Maps 0..1 to the nearest frame index; fractions outside 0..1 are clamped to the first or
        // last frame.
        return juce::jlimit (0, frames - 1, juce::roundToInt (fraction * (float) (frames - 1)));
    }
} // namespace

int mainKnobFrame (int frames, float position, bool threePositions)
{
    if (frames < 2)
        return 0;
    // Position is nudged by 1/12 before a frame is picked; with 13 frames, position 0 lands on
    // frame 1.
    const auto f = threePositions ? juce::jmin (snapThreePositions (position) + 1.0f / 12.0f, 1.0f)
                                  : juce::jlimit (0.0f, 1.0f, position + 1.0f / 12.0f);
    return frameFor (frames, f);
}

int selectorKnobFrame (int frames, float position)
{
    if (frames < 2)
        return 0;
    return frameFor (frames, juce::jmin (snapThreePositions (position) + 1.0f / 12.0f, 1.0f));
}

// Only the first and last frames are used, chosen by 0.5. A count of 0 still returns 0.
int bypassKnobFrame (int frames, float sliderPos) { return sliderPos < 0.5f ? 0 : juce::jmax (frames - 1, 0); }

RoundedCorners roundedCornersFor (int flags)
{
    const bool left = (flags & juce::Button::ConnectedOnLeft) != 0;
    const bool right = (flags & juce::Button::ConnectedOnRight) != 0;
    const bool top = (flags & juce::Button::ConnectedOnTop) != 0;
    const bool bottom = (flags & juce::Button::ConnectedOnBottom) != 0;
    // A corner stays rounded only when neither of the two sides meeting there is connected.
    return { ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom) };
}

bool pillHasSeparator (int flags, float bodyHeight)
{
    return (flags & juce::Button::ConnectedOnRight) != 0 && bodyHeight - 1.0f > 3.0f;
}

float pillCornerSize (int height) { return juce::jlimit (3.5f, 7.0f, (float) height * 0.24f); }

juce::Rectangle<int> placeTooltip (juce::Point<int> size, juce::Point<int> screenPos, juce::Rectangle<int> parentArea)
{
    // Places the box 4 pixels right of and 3 pixels below the pointer. An empty parent area leaves
    // that position unclamped.
    auto x = screenPos.x + 4;
    auto y = screenPos.y + 3;
    if (! parentArea.isEmpty())
    {
        // Upper limit first, so the lower limit wins for a box wider or taller than the area.
        x = juce::jmax (parentArea.getX(), juce::jmin (x, parentArea.getRight() - size.x));
        y = juce::jmax (parentArea.getY(), juce::jmin (y, parentArea.getBottom() - size.y));
    }
    return { x, y, size.x, size.y };
}

bool popupSeparatorVisible (int itemWidth) { return itemWidth > 16; }

int buttonTextInset (int width, const juce::String& componentID)
{
    // The base inset is a sixth of the width, capped at 12, or 2 when that sixth is under 3.
    // Buttons other than play-type use 2 less, or 1 when the base is below 4. For example, width
    // 60 gives 10, then 8.
    const auto q = width / 6;
    const auto p0 = q < 3 ? 2 : juce::jmin (q, 12);
    if (componentID.startsWith ("play-type-"))
        return p0;
    return p0 < 4 ? 1 : p0 - 2;
}
} // namespace tollvane::lookandfeel
