/*
 * Draws the look and feel's combo boxes, labels, popup menus, value bubbles and tooltips. Most
 * surfaces follow one recipe: a translucent black shadow shape offset slightly downward, then a
 * rounded body with a vertical gradient and a translucent black outline. The base colour of those
 * bodies is mixed toward kRaisedBase. All text uses makeBodyMonoFont, and labels are engraved by
 * drawing the same text three times. For tooltips, the framework measures the box and placeTooltip
 * decides where it goes.
 */
#include "rendering/QuillfenLookAndFeel.h"

#include "rendering/AssetFonts.h"
#include "rendering/LookAndFeelPaths.h"
#include "rendering/Palette.h"

using namespace tollvane::lookandfeel;

namespace
{
const juce::Colour kRaisedBase { 0xFF1A1D22 };
const juce::Colour kWarmShade { 0xFF232117 };

// The menu's base tone: panelInner moved 60% of the way toward kWarmShade; the menu background
// then moves it another 48% toward kRaisedBase.
juce::Colour menuColour() { return tollvane::palette::panelInner.interpolatedWith (kWarmShade, 0.6f); }
} // namespace

void QuillfenLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    // The box's own background colour pulled 48% toward kRaisedBase; top and bottom are its
    // slightly lighter and darker versions for the gradients.
    const auto b = box.findColour (juce::ComboBox::backgroundColourId).interpolatedWith (kRaisedBase, 0.48f);
    const auto top = b.brighter (0.05f), bottom = b.darker (0.08f);
    // Shapes span one pixel less than the component, clamped at zero for empty boxes.
    const auto w = (float) juce::jmax (width - 1, 0), h = (float) juce::jmax (height - 1, 0);
    const auto bodyHeight = juce::jmax (h - 2.0f, 0.0f);

    g.setColour (withAlphaByte (juce::Colours::black, 0x1F));
    // The shadow shape sits 0.85 px lower than the body, so it shows as a dark rim beneath it.
    g.fillPath (roundedRect ({ 0.5f, 0.85f, w, h }, 6.0f));

    const auto body = roundedRect (clampedRect (1.5f, 1.5f, w - 2.0f, bodyHeight), 5.2f);
    // The gradient runs from the body's top edge at 1.5 down to its bottom edge, matching the
    // body's extent.
    verticalGradient (g, top, 1.5f, bottom, bodyHeight + 1.5f, 1.5f);
    g.fillPath (body);
    g.setColour (withAlphaByte (juce::Colours::black, 0x3D));
    g.strokePath (body, juce::PathStrokeType (0.8f));

    // A gloss band over the upper body that fades from faint white to clear: a height of 24 gives
    // h 23, a body of 21 and a 5.4 px gloss (0.4 × 21 − 3).
    const auto glossHeight = juce::jmax (0.4f * bodyHeight - 3.0f, 0.0f);
    verticalGradient (g, withAlphaByte (juce::Colours::white, 0x14), 3.0f, juce::Colours::white.withAlpha (0.0f), 3.0f + glossHeight, 3.5f);
    g.fillPath (roundedRect (clampedRect (3.5f, 3.0f, juce::jmax (w - 2.0f, 0.0f) - 4.0f, glossHeight), 3.5f));

    g.setColour (withAlphaByte (juce::Colours::black, 0x38));
    // A 1 px divider at the button's left edge, stopping 2 px short of its top and bottom.
    g.fillRect (buttonX, buttonY + 2, 1, juce::jmax (buttonH - 4, 0));

    // The arrow button's face is inset 2 px on each side of the area the framework gives it.
    const auto button = clampedRect ((float) buttonX + 2.0f, (float) buttonY + 2.0f, (float) buttonW - 4.0f, (float) buttonH - 4.0f);
    verticalGradient (g, top.darker (0.03f), button.getY(), bottom.darker (0.06f), button.getBottom(), button.getX());
    g.fillPath (roundedRect (button, 4.0f));
    g.setColour (withAlphaByte (juce::Colours::black, 0x33));
    g.strokePath (roundedRect (button, 4.0f), juce::PathStrokeType (0.45f));

    // Integer halves give the centre of the 8 px wide, 5 px tall downward triangle.
    const auto ax = (float) (buttonX + buttonW / 2), ay = (float) (buttonY + buttonH / 2);
    juce::Path arrow;
    arrow.addTriangle (ax - 4.0f, ay - 2.0f, ax + 4.0f, ay - 2.0f, ax, ay + 3.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.fillPath (arrow);
    g.setColour (withAlphaByte (juce::Colours::black, 0x2E));
    g.strokePath (arrow, juce::PathStrokeType (0.5f));
}

juce::Font QuillfenLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // The font grows at 0.44 of the box's height, kept within 11 to 15: a height of 24 gives
    // 10.56, raised to 11; a height of 30 gives 13.2.
    return makeBodyMonoFont (juce::jlimit (11.0f, 15.0f, (float) box.getHeight() * 0.44f), 1, 0.02f);
}

void QuillfenLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto w = box.getWidth(), h = box.getHeight();
    // The text starts 10 px in and ends 32 px before the right edge; boxes 42 px wide or narrower
    // get a zero-width label instead of a negative one.
    label.setBounds (10, 1, w - 20 > 22 ? w - 42 : 0, juce::jmax (h - 2, 0));
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centredLeft);
}

void QuillfenLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto text = label.getText();
    // Nothing is drawn for empty text or a zero or negative size.
    if (label.getWidth() <= 0 || label.getHeight() <= 0 || text.isEmpty())
        return;

    // Engraved: a dark line below, a faint light line above, the text between.
    g.setFont (makeBodyMonoFont (11.0f, 1, 0.03f));
    const auto area = label.getLocalBounds();
    const auto justification = label.getJustificationType();
    g.setColour (withAlphaByte (juce::Colours::black, 0x70));
    // Each pass fits the text to one line; the shadow pass sits one pixel lower and the highlight
    // pass one pixel higher, with the text itself drawn last on top.
    g.drawFittedText (text, area.translated (0, 1), justification, 1);
    g.setColour (withAlphaByte (juce::Colours::white, 0x1C));
    g.drawFittedText (text, area.translated (0, -1), justification, 1);
    // The label's own text colour, darkened by 40% and given alpha 0xDB.
    g.setColour (withAlphaByte (label.findColour (juce::Label::textColourId).darker (0.4f), 0xDB));
    g.drawFittedText (text, area, justification, 1);
}

juce::Font QuillfenLookAndFeel::getLabelFont (juce::Label&) { return makeBodyMonoFont (11.0f, 1, 0.03f); }

// No border is reserved around the items; the background draws its own inset edge.
int QuillfenLookAndFeel::getPopupMenuBorderSize() { return 0; }

void QuillfenLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height, const juce::PopupMenu::Options&)
{
    const auto base = menuColour().interpolatedWith (kRaisedBase, 0.48f);
    // Fills the whole window first, so the corners outside the rounded body are painted too.
    g.fillAll (base.darker (0.1f));
    g.setColour (withAlphaByte (juce::Colours::black, 0x24));
    // The shadow starts 1 px in and 1.6 px down, beneath the body, which is inset 2 px from every
    // edge.
    g.fillPath (roundedRect (clampedRect (1.0f, 1.6f, (float) width - 2.0f, (float) height - 2.0f), 6.0f));

    const auto inner = clampedRect (2.0f, 2.0f, (float) width - 4.0f, (float) height - 4.0f);
    verticalGradient (g, base.brighter (0.05f), 2.0f, base.darker (0.08f), inner.getHeight() + 2.0f, 2.0f);
    g.fillPath (roundedRect (inner, 4.8f));
    g.setColour (withAlphaByte (juce::Colours::black, 0x3D));
    g.strokePath (roundedRect (inner, 4.8f), juce::PathStrokeType (0.8f));
}

void QuillfenLookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area, bool isHighlighted, const juce::PopupMenu::Item& item, const juce::PopupMenu::Options&)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (item.isSeparator)
    {
        // Narrow separators draw nothing; otherwise a 1 px line at mid height, 8 px in from each
        // side.
        if (popupSeparatorVisible (w))
        {
            g.setColour (juce::Colour (0x57626874));
            g.fillRect (x + 8, y + h / 2, w - 16, 1);
        }
        return;
    }

    // Disabled items get no highlight even when highlighted.
    if (isHighlighted && item.isEnabled)
    {
        const auto m = menuColour();
        // The highlight is inset 4 px left and right and 2 px top and bottom, clamped so a tiny
        // item gives no negative size.
        const auto r = clampedRect ((float) x + 4.0f, (float) y + 2.0f, (float) w - 8.0f, (float) h - 4.0f);
        verticalGradient (g, withAlphaByte (m.brighter (0.1f), 0x52), r.getY(), withAlphaByte (m.darker (0.16f), 0x42), r.getBottom(), r.getX());
        g.fillPath (roundedRect (r, 4.0f));
    }

    if (item.isTicked)
    {
        // The tick mark runs from 5 px to 13.5 px from the item's left, inside the text indent.
        const auto midY = (float) y + (float) (h / 2);
        juce::Path tick;
        tick.startNewSubPath ((float) x + 5.0f, midY);
        tick.lineTo ((float) x + 8.0f, midY + 3.0f);
        tick.lineTo ((float) x + 13.5f, midY - 3.5f);
        g.setColour (juce::Colour (item.isEnabled ? 0xFAF1C67C : 0x73F1C67C));
        g.strokePath (tick, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // Text starts at x + 4 plus an indent of 18 px, or of the whole width if narrower: a 200 px
    // item puts text at x + 22 with 174 px of room, and the width is clamped at zero.
    const auto indent = juce::jmin (w, 18);
    g.setFont (makeBodyMonoFont (12.0f, 1, 0.02f));
    g.setColour (juce::Colour (item.isEnabled ? 0xFFECE4D5 : 0xFF8F95A0));
    g.drawText (item.text, x + 4 + indent, y, juce::jmax (w - 8 - indent, 0), h, juce::Justification::centredLeft, true);
}

void QuillfenLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    juce::Path bubble;
    // The arrow points at tip, the body expanded by 20 px is the area it may use, the corners
    // round by 7 and the arrow's base is 10 px wide.
    bubble.addBubble (body, body.expanded (20.0f), tip, 7.0f, 10.0f);
    g.setColour (withAlphaByte (juce::Colours::black, 0x42));
    // The same shape, one pixel lower, serves as the shadow and is filled before the body.
    g.fillPath (bubble, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (juce::Colour (0xFA2F3338));
    g.fillPath (bubble);
}

juce::Rectangle<int> QuillfenLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos, juce::Rectangle<int> parentArea)
{
    // The framework's box fits the text; an empty parent area would squash it to nothing.
    const auto sizingArea = parentArea.isEmpty() ? juce::Rectangle<int> (0, 0, 1 << 20, 1 << 20) : parentArea;
    // Only the size of the framework's box is kept; placeTooltip positions it using the real
    // parent area.
    const auto size = juce::LookAndFeel_V2::getTooltipBounds (tipText, screenPos, sizingArea);
    return placeTooltip ({ size.getWidth(), size.getHeight() }, screenPos, parentArea);
}

void QuillfenLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // The shadow sits one pixel below the body, and both are one pixel smaller than the component.
    const auto w = (float) juce::jmax (width - 1, 0), h = (float) juce::jmax (height - 1, 0);
    g.setColour (withAlphaByte (juce::Colours::black, 0x42));
    g.fillPath (roundedRect ({ 0.5f, 1.5f, w, h }, 5.0f));
    g.setColour (juce::Colour (0xFA2F3338));
    g.fillPath (roundedRect ({ 0.5f, 0.5f, w, h }, 5.0f));
    g.setFont (makeBodyMonoFont (12.0f, 1, 0.02f));
    g.setColour (juce::Colour (0xFFD8C39A));
    // Text sits 8 px from the left and 4 px from the top, on up to two lines, with widths clamped
    // at zero.
    g.drawFittedText (text, 8, 4, juce::jmax (width - 15, 0), juce::jmax (height - 7, 0), juce::Justification::centred, 2);
}
