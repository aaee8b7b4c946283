/*
 * Draws the look and feel's rotary sliders. drawRotarySlider reads the slider's component ID to
 * pick a style. The choices are the bypass switch's own image, a tick ring with either the main
 * knob image or the selector image, or a plain knob built from shapes when no image is available.
 * The position comes from the slider's value through knobPosition and is snapped for the two
 * three-position knobs. knobAngle then turns it into the one angle that the tick ring, the labels
 * and the pointer share. Images are either filmstrips, shown one frame per position, or single
 * pictures rotated about the knob centre.
 */
#include "rendering/QuillfenLookAndFeel.h"

#include "rendering/AssetFonts.h"
#include "rendering/AssetImages.h"
#include "rendering/KnobFrameCache.h"
#include "rendering/LookAndFeelPaths.h"
#include "rendering/Palette.h"

using namespace tollvane::lookandfeel;

namespace
{
const juce::Colour kTick { 0xFFC2BAAB };
const juce::Colour kKnobWell { 0xFF1A1D22 };

// The two IDs that get three ticks, three captions and snapped positions; every other knob gets
// eleven ticks and a continuous position.
bool isThreePositionKnob (const juce::String& id) { return id == "swing-grid" || id == "humanize-profile"; }

// Knobs drawn with the main knob image when it loads; both three-position knobs are included, and
// bypass is not.
bool usesMainKnobImage (const juce::String& id)
{
    return id == "density-knob" || id == "variation-knob" || id == "velocity-knob" || isThreePositionKnob (id);
}

// A tick with its shadow below right and a highlight above left, as if cut into the panel.
void drawEngravedLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, juce::Colour colour, float thickness, float shadowAlpha, float shadowThickness, float highlightAlpha, float highlightThickness)
{
    // The shadow falls half a pixel below right and the highlight a quarter pixel above left; the
    // coloured line is drawn last, between them, so only thin edges of both stay visible.
    const juce::Point<float> shadowOffset (0.45f, 0.55f), highlightOffset (-0.25f, -0.25f);
    g.setColour (juce::Colours::black.withAlpha (shadowAlpha));
    strokeLine (g, from + shadowOffset, to + shadowOffset, shadowThickness);
    g.setColour (colour);
    strokeLine (g, from, to, thickness);
    g.setColour (juce::Colours::white.withAlpha (highlightAlpha));
    strokeLine (g, from + highlightOffset, to + highlightOffset, highlightThickness);
}

// Ticks are spread over the sweep with knobAngle, so they line up with the pointer: on the
// eleven-tick ring tick i sits at position i/10, and the three-position ring puts its ticks at 0,
// 0.5 and 1.
void drawTickRing (juce::Graphics& g, juce::Point<float> centre, float r, bool threePositions, bool enabled)
{
    const int count = threePositions ? 3 : 11;
    // Disabled knobs scale the tick colour, shadow and highlight alphas together by 0.46 instead
    // of 0.86.
    const auto a = enabled ? 0.86f : 0.46f;
    for (int i = 0; i < count; ++i)
    {
        const auto angle = knobAngle ((float) i / (float) (count - 1));
        // On the eleven-tick ring the even ticks (positions 0, 0.2 up to 1, six in all) are major:
        // longer, from 0.62 r to 0.70 r, thicker and brighter; the five odd ones run from 0.64 r
        // to 0.69 r at 1.2 px.
        const bool major = threePositions || i % 2 == 0;
        const auto inner = (major ? 0.62f : 0.64f) * r, outer = (major ? 0.70f : 0.69f) * r;
        const auto thickness = major ? (threePositions ? 2.0f : 2.15f) : 1.2f;
        const auto colour = major ? kTick : kTick.darker (0.22f);
        // The highlight is 0.42 of the tick's thickness but never below 0.8 px: a 1.2 px minor
        // tick gets 0.8, a 2.15 px major one about 0.9.
        drawEngravedLine (g, polar (centre, angle, inner), polar (centre, angle, outer), colour.withAlpha (a), thickness, 0.3f * a, thickness + 0.12f, 0.16f * a, juce::jmax (0.42f * thickness, 0.8f));
    }
}

// Captions the three stops of a three-position knob: each stop gets its own engraved tick and a
// caption just beyond the tick's outer end, kept inside the slider's area.
void drawPositionLabels (juce::Graphics& g, const juce::String& id, juce::Rectangle<int> area, juce::Point<float> centre, float r, bool enabled)
{
    // Any ID other than swing-grid gets the second set of captions.
    const auto labels = id == "swing-grid" ? juce::StringArray { "16TH", "8TH", "TRIP" }
                                           : juce::StringArray { "TIGHT", "NATURAL", "LOOSE" };
    const auto font = makeBodyMonoFont (9.5f, 1, 0.02f);
    g.setFont (font);
    const auto b = enabled ? 0.9f : 0.48f;
    const auto m = enabled ? 0.92f : 0.48f;
    const auto textColour = tollvane::palette::textSubtle.brighter (0.25f).darker (0.4f);

    for (int i = 0; i < 3; ++i)
    {
        // Positions 0, 0.5 and 1, the same stops the pointer snaps to, so each caption sits at a
        // stop's angle.
        const auto angle = knobAngle ((float) i / 2.0f);
        drawEngravedLine (g, polar (centre, angle, 0.62f * r), polar (centre, angle, 0.70f * r), kTick.withAlpha (b), 1.75f, 0.32f * b, 1.92f, 0.16f * b, 0.92f);

        const auto boxWidth = font.getStringWidthFloat (labels[i]) + 8.0f;
        // The outer captions are nudged 5 px further out, left for the first and right for the
        // last; the middle one stays centred.
        const auto edge = i == 0 ? -5.0f : i == 2 ? 5.0f
                                                  : 0.0f;
        // The caption box is centred on a point 8 px beyond the tick's outer radius, along the
        // tick's angle.
        auto left = centre.x + (0.70f * r + 8.0f) * std::cos (angle) - boxWidth / 2.0f + edge;
        const auto minLeft = (float) area.getX() + 1.0f;
        // Clamped to the area inset by 1 px; jmax is applied last, so a caption wider than the
        // area starts at its left edge and overflows to the right.
        left = juce::jmax (minLeft, juce::jmin (left, minLeft + (float) juce::jmax (area.getWidth() - 2, 0) - boxWidth));
        // Subtracting 6 centres the 12 px text line on the point; the side captions, which lie
        // below the centre, drop a further 5 px.
        auto top = centre.y + (0.70f * r + 8.0f) * std::sin (angle) - 6.0f + (i == 1 ? 0.0f : 5.0f);
        const auto minTop = (float) area.getY() + 1.0f;
        // Same clamp vertically for the 12 px line: an area at y 0 and 60 high keeps top between 1
        // and 47.
        top = juce::jmax (minTop, juce::jmin (top, minTop + (float) juce::jmax (area.getHeight() - 2, 0) - 12.0f));

        const auto x = juce::roundToInt (left), w = juce::roundToInt (boxWidth);
        const auto draw = [&] (juce::Colour colour, float y)
        {
            g.setColour (colour);
            g.drawText (labels[i], x, juce::roundToInt (y), w, 12, juce::Justification::centred, false);
        };
        // Drawn three times for the engraved look: a shadow one pixel lower, a highlight one pixel
        // higher, then the text on top; m dims all three when disabled.
        draw (juce::Colours::black.withAlpha (0.44f * m), top + 1.0f);
        draw (juce::Colours::white.withAlpha (0.11f * m), top - 1.0f);
        draw (textColour.withAlpha (0.86f * m), top);
    }
}

// One frame of a strip, or the whole picture turned by `angle` about `centre`.
void drawKnobImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, int frame, float singleImageAngle, juce::Point<float> centre, bool fillAlphaWithBrush)
{
    // Strips are shown frame by frame and never rotated; only a single picture uses the angle.
    const auto strip = classifyKnobImage (image.getWidth(), image.getHeight());
    if (strip.isStrip())
    {
        // The target area is rounded to whole pixels before the frame is drawn into it.
        tollvane::knobs::drawFrame (g, image, strip.frameArea (frame), area.toNearestInt(), fillAlphaWithBrush);
        return;
    }
    // Restores the transform on return, so the rotation does not carry over into later drawing on
    // g.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::rotation (singleImageAngle, centre.x, centre.y));
    g.drawImage (image, area, juce::RectanglePlacement::centred, fillAlphaWithBrush);
}

void drawKnobPointer (juce::Graphics& g, juce::Point<float> centre, float angle, float from, float to, juce::Point<float> shadowOffset, float shadowThickness, juce::Colour shadowColour, float thickness, juce::Colour colour)
{
    g.setColour (shadowColour);
    strokeLine (g, polar (centre, angle, from) + shadowOffset, polar (centre, angle, to) + shadowOffset, shadowThickness);
    g.setColour (colour);
    strokeLine (g, polar (centre, angle, from), polar (centre, angle, to), thickness);
}

// Fallback knob made from shapes alone, used when no knob image is available for the slider.
void drawPlainKnob (juce::Graphics& g, juce::Point<float> centre, float d, float angle, bool enabled)
{
    juce::Path octagon;
    // Eight vertices, one every 45° starting at 22.5°, at 0.22 d from the centre, outline an
    // octagon around the cap.
    for (int k = 0; k < 8; ++k)
    {
        const auto vertex = polar (centre, juce::degreesToRadians (22.5f + 45.0f * (float) k), 0.22f * d);
        k == 0 ? octagon.startNewSubPath (vertex) : octagon.lineTo (vertex);
    }
    octagon.closeSubPath();
    g.setColour (juce::Colour (0xB239414B));
    g.strokePath (octagon, juce::PathStrokeType (0.8f));

    // The cap's diameter u works out to 0.26 d, for example 8.84 px for a 34 px knob.
    const auto u = juce::jmax (0.94f * d - 0.4f * d - 0.28f * d, 0.0f);
    // A radial gradient whose centre is offset up and left of the cap's centre and whose outer
    // colour lies down and right of it.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFF7F8FA), centre.x - 0.3f * u, centre.y - 0.3f * u, juce::Colour (0xFFA0A8B2), centre.x + 0.34f * u, centre.y + 0.34f * u, true));
    g.fillEllipse (juce::Rectangle<float> (u, u).withCentre (centre));

    // 36 faint spokes, one every 10°, alternating in strength, from 0.07 u to 0.47 u so they stay
    // inside the cap's 0.5 u radius; disabled knobs draw them at 55%.
    for (int j = 0; j < 36; ++j)
    {
        const auto a = juce::degreesToRadians (10.0f * (float) j);
        g.setColour (juce::Colours::white.withAlpha ((j % 2 == 0 ? 0.03f : 0.014f) * (enabled ? 1.0f : 0.55f)));
        strokeLine (g, polar (centre, a, 0.07f * u), polar (centre, a, 0.47f * u), 0.65f);
    }

    // The pointer runs from 0.1 u to 0.44 u along the value's angle, with its shadow offset down
    // and right; it is drawn over the spokes and under the centre disc.
    drawKnobPointer (g, centre, angle, 0.1f * u, 0.44f * u, { 0.55f, 0.75f }, 3.4f, withAlphaByte (juce::Colours::black, 0x3D), 3.0f, juce::Colour (enabled ? 0xFAF8F9FB : 0x8CF8F9FB));
    g.setColour (juce::Colour (0xD1C3CAD2));
    g.fillEllipse (juce::Rectangle<float> (0.16f * u, 0.16f * u).withCentre (centre));
}
} // namespace

// The square box from knobBox is centred in the slider, d is its side and r half of it; the rotary
// angle arguments are ignored in favour of knobAngle.
void QuillfenLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float, juce::Slider& slider)
{
    const auto id = slider.getComponentID();
    const auto box = knobBox (x, y, width, height);
    const auto d = box.getWidth();
    const auto centre = box.getCentre();
    const bool enabled = slider.isEnabled();
    // The bypass switch tries its own image first and otherwise falls through to the selector or
    // plain drawing below.
    const bool isBypass = id == "bypass-audio";

    if (isBypass)
    {
        if (const auto image = loadBypassKnobImage(); image.isValid())
        {
            // The switch's frames are drawn in their own colours: an alpha mask filled with
            // whatever colour the Graphics last had would be black on the dark panel.
            const auto strip = classifyKnobImage (image.getWidth(), image.getHeight());
            // Used only when the bypass image is a single picture: a quarter turn one way when on
            // (sliderPos 0.5 or more), the other way when off.
            const auto turn = juce::MathConstants<float>::halfPi * (sliderPos >= 0.5f ? -1.0f : 1.0f);
            // Inset by 3% of d on each side, so the switch fills nearly the whole box; the return
            // skips the tick ring.
            drawKnobImage (g, image, box.reduced (0.03f * d), bypassKnobFrame (strip.frames, sliderPos), turn, centre, false);
            return;
        }
    }

    // Taken from the slider's value and range; sliderPos is used only when the range is empty.
    const auto p = knobPosition (slider.getValue(), slider.getMinimum(), slider.getMaximum(), sliderPos);
    const bool threePositions = isThreePositionKnob (id);
    // Three-position knobs draw at the nearest stop, so a value between stops still points at a
    // stop.
    const auto position = threePositions ? snapThreePositions (p) : p;
    const auto angle = knobAngle (position);
    const auto r = d / 2.0f;

    // Ticks start at 0.62 r, outside the image area, whose radius is 0.58 r once 0.21 d is taken
    // off each side.
    drawTickRing (g, centre, r, threePositions, enabled);
    if (threePositions)
        drawPositionLabels (g, id, { x, y, width, height }, centre, r, enabled);

    const auto imageArea = box.reduced (0.21f * d);
    // Each image is loaded only for the IDs that use it; an ID with neither image, or whose image
    // fails to load, gets drawPlainKnob.
    const auto mainImage = usesMainKnobImage (id) ? loadMoogishKnobImage() : juce::Image();
    const auto selectorImage = isBypass ? loadMiniMoogSelectorKnobImage() : juce::Image();
    const auto& image = mainImage.isValid() ? mainImage : selectorImage;
    if (! image.isValid())
        return drawPlainKnob (g, centre, d, angle, enabled);

    // A filled well the size of the image area shows through any transparent parts of the knob
    // image.
    g.setColour (kKnobWell);
    g.fillEllipse (imageArea);
    // drawImage uses the context's current opacity, so this makes the image draw fully opaque.
    g.setOpacity (1.0f);
    const auto strip = classifyKnobImage (image.getWidth(), image.getHeight());
    if (isBypass)
    {
        // For a single selector picture, the angle is the snapped stop plus a twelfth of the
        // range, capped at 1, then a quarter turn: p = 0 gives fs = 1/12, knobAngle 170°, plus
        // 90°.
        const auto fs = juce::jmin (snapThreePositions (p) + 1.0f / 12.0f, 1.0f);
        drawKnobImage (g, image, imageArea, selectorKnobFrame (strip.frames, p), knobAngle (fs) + juce::MathConstants<float>::halfPi, centre, false);
        return;
    }

    // A single main picture is drawn at a fixed 20° turn and does not follow the value; the
    // pointer drawn next shows the value instead.
    drawKnobImage (g, image, imageArea, mainKnobFrame (strip.frames, p, threePositions), juce::degreesToRadians (20.0f), centre, false);
    // Pointer lengths use the image's width rounded to whole pixels: from 0.12 s to 0.34 s from
    // its centre, 2.8 px thick on three-position knobs and 2.5 px on the others, with a shadow 0.7
    // px wider.
    const auto s = (float) juce::roundToInt (imageArea.getWidth());
    const auto t = threePositions ? 2.8f : 2.5f;
    drawKnobPointer (g, imageArea.getCentre(), angle, 0.12f * s, 0.34f * s, { 0.5f, 0.6f }, t + 0.7f, withAlphaByte (juce::Colours::black, 0x47), t, juce::Colour (enabled ? 0xF2F8F6F1 : 0x8CF8F6F1));
}

juce::Font QuillfenLookAndFeel::getSliderPopupFont (juce::Slider&) { return makeBodyMonoFont (12.0f, 1, 0.02f); }

int QuillfenLookAndFeel::getSliderPopupPlacement (juce::Slider&)
{
    // Allows the value bubble either above or below the slider.
    return juce::BubbleComponent::above | juce::BubbleComponent::below;
}
