/*
 * Draws a groove of three 1 px lines: shadow in the centre, highlight one pixel after it and a
 * softer edge one pixel before it. Horizontal lines use flat colours, while vertical columns use a
 * gradient from transparent at the top.
 */
#include "rendering/SectionDivider.h"

namespace
{
const juce::Colour kGrooveShadow { 0x85000000 };
const juce::Colour kGrooveHighlight { 0x1FFFFFFF };
const juce::Colour kGrooveEdge { 0x38000000 };

void fillFadingColumn (juce::Graphics& g, juce::Rectangle<int> r, int x, juce::Colour colour)
{
    const auto top = (float) r.getY();
    // The colour reaches full strength 28% of the way down and stays solid below. For y = 0 and
    // height 100, it is full from 28.
    const auto full = top + 0.28f * (float) r.getHeight();
    g.setGradientFill (juce::ColourGradient (colour.withAlpha ((juce::uint8) 0), (float) x, top, colour, (float) x, full, false));
    g.fillRect (x, r.getY(), 1, r.getHeight());
}
} // namespace

void drawSectionDivider (juce::Graphics& g, juce::Rectangle<int> r, bool vertical)
{
    // An empty rectangle draws nothing.
    if (r.getWidth() < 1 || r.getHeight() < 1)
        return;

    if (vertical)
    {
        const auto cx = r.getX() + r.getWidth() / 2;
        fillFadingColumn (g, r, cx, kGrooveShadow);
        fillFadingColumn (g, r, cx + 1, kGrooveHighlight);
        fillFadingColumn (g, r, cx - 1, kGrooveEdge);
        return;
    }

    const auto cy = r.getY() + r.getHeight() / 2;
    g.setColour (kGrooveShadow);
    g.fillRect (r.getX(), cy, r.getWidth(), 1);
    g.setColour (kGrooveHighlight);
    g.fillRect (r.getX(), cy + 1, r.getWidth(), 1);
    g.setColour (kGrooveEdge);
    g.fillRect (r.getX(), cy - 1, r.getWidth(), 1);
}
