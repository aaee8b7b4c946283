/*
 * Small inline helpers that wrap JUCE path, colour and gradient calls, so the drawing files can
 * pass plain numbers.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "rendering/LookAndFeelGeometry.h"

// Small shape helpers shared by the look and feel's drawing files.
namespace tollvane::lookandfeel
{
// Negative sizes become 0 before a shape is made.
inline juce::Rectangle<float> clampedRect (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (w, 0.0f), juce::jmax (h, 0.0f) };
}

// Both corner radii are the same; the flags let joined corners stay square, and all four corners
// are rounded by default.
inline juce::Path roundedRect (juce::Rectangle<float> r, float corner, RoundedCorners corners = { true, true, true, true })
{
    juce::Path path;
    path.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner, corners.topLeft, corners.topRight, corners.bottomLeft, corners.bottomRight);
    return path;
}

inline juce::Colour withAlphaByte (juce::Colour c, int alpha) { return c.withAlpha ((juce::uint8) alpha); }

// Angles are in radians from the positive x axis; because y points down on screen, they turn
// clockwise.
inline juce::Point<float> polar (juce::Point<float> centre, float angle, float radius)
{
    return centre + juce::Point<float> (radius * std::cos (angle), radius * std::sin (angle));
}

inline void strokeLine (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, float thickness)
{
    g.drawLine ({ a, b }, thickness);
}

// Both ends share x, so the colour changes only with y.
inline void verticalGradient (juce::Graphics& g, juce::Colour top, float topY, juce::Colour bottom, float bottomY, float x)
{
    g.setGradientFill (juce::ColourGradient (top, x, topY, bottom, x, bottomY, false));
}
} // namespace tollvane::lookandfeel
