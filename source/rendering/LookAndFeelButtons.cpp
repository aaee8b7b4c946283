/*
 * Paints button backgrounds, dispatching on component ID. drawButtonBackground sends the settings,
 * drag-MIDI, subtle and detect-key buttons to their own painters and everything else to drawPill.
 * The detect-key button falls through to a pill when its image does not load. drawPill builds the
 * shared pill in layers: a faint drop shadow, a gradient body and a hairline edge. When lit or
 * hovered it adds a glow ring, when lit an inner wash, and for buttons joined on the right a
 * divider.
 */
#include "rendering/QuillfenLookAndFeel.h"

#include "rendering/AssetFonts.h"
#include "rendering/AssetImages.h"
#include "rendering/LookAndFeelPaths.h"
#include "rendering/Palette.h"

using namespace tollvane::lookandfeel;

namespace
{
const juce::Colour kGlowAccent { 0xFFD6843F };

bool isSubtleButton (const juce::String& id)
{
    // Has to match the test in drawButtonText, which then gives these buttons their small
    // monospaced text.
    return id == "subtle-action-button" || id.startsWith ("midi-learn-button-");
}
} // namespace

void QuillfenLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour, bool highlighted, bool down)
{
    const auto id = button.getComponentID();
    if (id == "settings-button")
        return drawSettingsIcon (g, button);
    if (id == "drag-midi-button")
        return drawDragMidiBackground (g, button, highlighted, down);
    if (isSubtleButton (id))
        return drawSubtleBackground (g, button, highlighted, down);
    if (id == "detect-key-button")
        if (const auto image = loadDetectKeyButtonImage(); image.isValid())
            return drawDetectKeyImage (g, button, image, highlighted, down);
    drawPill (g, button, backgroundColour, highlighted, down);
}

void QuillfenLookAndFeel::drawSettingsIcon (juce::Graphics& g, juce::Button& button)
{
    // Nothing is drawn when the drawable does not load; 0.9 is its opacity.
    if (const auto* icon = loadSettingsIconDrawable())
        icon->drawWithin (g, clampedRect (2.0f, 2.0f, (float) button.getWidth() - 4.0f, (float) button.getHeight() - 4.0f), juce::RectanglePlacement::centred, 0.9f);
}

void QuillfenLookAndFeel::drawDragMidiBackground (juce::Graphics& g, juce::Button& button, bool highlighted, bool down)
{
    const auto area = clampedRect (2.0f, 2.0f, (float) button.getWidth() - 4.0f, (float) button.getHeight() - 4.0f);
    g.setColour (juce::Colour (0xFF2A2E34));
    g.fillPath (roundedRect (area, 4.0f));

    g.setColour (juce::Colour (down ? 0xFFE9D8BF : highlighted ? 0xFFFFF4E8
                                                               : 0xFFF8EDE0));
    // The +2 converts back to button coordinates, since area starts at 2, 2.
    const juce::Point<float> centre (area.getWidth() / 2.0f + 2.0f, area.getHeight() / 2.0f + 2.0f);
    // The arm length is 0.32 of the shorter side and each head stroke 0.4 of that. A 30-pixel
    // button gives area 26, r 8.32 and a 3.33.
    const auto r = juce::jmin (area.getWidth(), area.getHeight()) * 0.32f;
    const auto a = 0.4f * r;
    for (int arm = 0; arm < 4; ++arm)
    {
        // Arms at quarter turns. Each head is two strokes from the tip pointing back along the
        // arm, 45 degrees either side.
        const auto angle = (float) arm * juce::MathConstants<float>::halfPi;
        const auto tip = polar (centre, angle, r);
        strokeLine (g, centre, tip, 1.5f);
        for (const auto side : { -1.0f, 1.0f })
            strokeLine (g, tip, polar (tip, angle + juce::MathConstants<float>::pi + side * juce::MathConstants<float>::pi / 4.0f, a), 1.5f);
    }
}

void QuillfenLookAndFeel::drawSubtleBackground (juce::Graphics& g, juce::Button& button, bool highlighted, bool down)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // Pressed takes precedence over hover. The idle colour is the only one with alpha below full.
    g.setColour (juce::Colour (down ? 0xFF252B33 : highlighted ? 0xFF2A3139
                                                               : 0xEB1F242A));
    g.fillPath (roundedRect (clampedRect (0.0f, 0.0f, w, h), 4.0f));
    g.setColour (withAlphaByte (tollvane::palette::panelOutline, 0x99));
    // Inset by half a pixel so the 1-pixel stroke is centred on whole pixels.
    g.strokePath (roundedRect (clampedRect (0.5f, 0.5f, w - 1.0f, h - 1.0f), 4.0f), juce::PathStrokeType (1.0f));
}

void QuillfenLookAndFeel::drawDetectKeyImage (juce::Graphics& g, juce::Button& button, const juce::Image& image, bool highlighted, bool down)
{
    const auto r = clampedRect (1.0f, 1.0f, (float) button.getWidth() - 2.0f, (float) button.getHeight() - 2.0f);
    g.drawImage (image, r, juce::RectanglePlacement::centred);

    // Pressed or toggled on darkens the face; hover alone lightens it. The two are never applied
    // together.
    if (down || button.getToggleState())
    {
        g.setColour (withAlphaByte (juce::Colours::black, 0x2E));
        g.fillEllipse (r);
    }
    else if (highlighted)
    {
        g.setColour (withAlphaByte (juce::Colours::white, 0x17));
        g.fillEllipse (r);
    }

    // The glow after a key detection fades as the editor lowers "flashGlow" towards 0.
    const auto f = (float) (double) button.getProperties().getWithDefault ("flashGlow", 0.0);
    if (f <= 0.001f)
        return;
    // Each glow layer's alpha grows linearly with f and is clamped to 0..1. At f 1 the fill
    // reaches 0.18 and the first ring 0.28.
    const auto alpha = [f] (float base, float slope)
    { return juce::jlimit (0.0f, 1.0f, base + slope * f); };
    // Shrinks r by the given amount on every side, for the nested rings.
    const auto inset = [&r] (float by)
    { return clampedRect (r.getX() + by, r.getY() + by, r.getWidth() - 2.0f * by, r.getHeight() - 2.0f * by); };
    g.setColour (juce::Colour (0xFFFFD98E).withAlpha (alpha (0.06f, 0.12f)));
    g.fillEllipse (r);
    g.setColour (juce::Colour (0xFFFFC866).withAlpha (alpha (0.1f, 0.18f)));
    g.drawEllipse (inset (1.0f), 1.1f);
    g.setColour (juce::Colour (0xFFFFEFC0).withAlpha (alpha (0.08f, 0.14f)));
    g.fillEllipse (inset (2.6f));
    g.setColour (juce::Colour (0xFFFFF6DC).withAlpha (alpha (0.05f, 0.1f)));
    g.drawEllipse (inset (4.2f), 0.9f);
}

void QuillfenLookAndFeel::drawPill (juce::Graphics& g, juce::Button& button, juce::Colour b, bool highlighted, bool down)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // Corner size is 24 percent of the height, held to 3.5..7; a 24-pixel button gives 5.76.
    const auto c = pillCornerSize (button.getHeight());
    const auto wb = juce::jmax (w - 2.0f, 0.0f), hb = juce::jmax (h - 2.0f, 0.0f);
    // Lit covers both pressed and toggled on, and it takes precedence over hover below.
    const bool lit = down || button.getToggleState();
    const auto edges = button.getConnectedEdgeFlags();
    // Corners on a connected side stay square, so that joined pills meet flush.
    const auto corners = roundedCornersFor (edges);

    // glow moves the button colour 30 percent towards kGlowAccent; base moves it 48 percent
    // towards a fixed colour.
    const auto glow = b.interpolatedWith (kGlowAccent, 0.3f);
    const auto base = b.interpolatedWith (juce::Colour (0xFF1A1D22), 0.48f);
    auto top = base.brighter (0.05f), bottom = base.darker (0.08f);
    if (lit)
    {
        top = top.darker (0.16f);
        bottom = bottom.darker (0.08f);
    }
    else if (highlighted)
    {
        top = top.brighter (0.08f);
        bottom = bottom.brighter (0.03f);
    }

    g.setColour (withAlphaByte (juce::Colours::black, 0x17));
    // The drop shadow is the full-size shape moved down 0.35 pixels, drawn before the body covers
    // it.
    g.fillPath (roundedRect (clampedRect (0.0f, 0.35f, w, h), c, corners));

    const auto body = roundedRect (clampedRect (1.0f, 1.0f, wb, hb), c - 0.8f, corners);
    // The gradient is set before the body is filled, so the fill runs from top to bottom over the
    // body's height.
    verticalGradient (g, top, 1.0f, bottom, hb + 1.0f, 1.0f);
    g.fillPath (body);
    g.setColour (withAlphaByte (juce::Colours::white, 0x0A));
    g.strokePath (body, juce::PathStrokeType (0.55f));

    if (lit || highlighted)
    {
        // The ring is stronger when lit (alpha byte 0x85) than on hover (0x3D).
        g.setColour (withAlphaByte (glow, lit ? 0x85 : 0x3D));
        g.strokePath (roundedRect (clampedRect (1.3f, 1.3f, wb - 0.6f, hb - 0.6f), c - 1.0f, corners), juce::PathStrokeType (1.15f));
    }

    if (lit)
    {
        const auto inner = clampedRect (2.9f, 2.7f, wb - 3.8f, hb - 3.4f);
        verticalGradient (g, withAlphaByte (glow, 0x29), inner.getY(), withAlphaByte (glow, 0x0A), inner.getBottom(), inner.getX());
        g.fillPath (roundedRect (inner, juce::jmax (c - 2.2f, 1.0f), corners));
    }

    // A dark line, then a light one, at the right edge. They are drawn only when the button is
    // joined on the right and the body is taller than 4 pixels.
    if (pillHasSeparator (edges, hb))
    {
        const auto x = juce::roundToInt (wb + 1.0f);
        g.setColour (withAlphaByte (juce::Colours::black, 0x59));
        g.fillRect (juce::Rectangle<float> ((float) (x - 1), 3.0f, 1.0f, hb - 4.0f));
        g.setColour (withAlphaByte (juce::Colours::white, 0x0D));
        g.fillRect (juce::Rectangle<float> ((float) x, 3.0f, 1.0f, hb - 4.0f));
    }
}

juce::Font QuillfenLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The font height is 0.45 of the button height, held to 10..14; a 24-pixel button gives 10.8.
    return makeZoriveFont (juce::jlimit (10.0f, 14.0f, (float) buttonHeight * 0.45f), 1, 0.03f);
}
