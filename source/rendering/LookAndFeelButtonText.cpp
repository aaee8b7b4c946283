/*
 * Draws the foreground of text buttons, choosing what to draw by component ID and by the
 * upper-cased button text. drawButtonText returns early for the settings button, and gives subtle
 * and MIDI-learn buttons small monospaced text in the button's own colours. For all other buttons
 * it fills a TextArea, then draws either one of the vector glyphs in the anonymous namespace or a
 * two-pass label: a dark shadow one pixel below ivory text. Each glyph helper draws its shadow
 * first and the ivory shape over it.
 */
#include "rendering/QuillfenLookAndFeel.h"

#include "rendering/AssetFonts.h"
#include "rendering/AssetImages.h"
#include "rendering/LookAndFeelPaths.h"

using namespace tollvane::lookandfeel;

namespace
{
const juce::Colour kIvory { 0xFFEEE4D2 };
const juce::Colour kBrightIvory { 0xFFF8EDE0 };
const juce::Colour kTextShadow = withAlphaByte (juce::Colours::black, 0x4C);

// Words drawn in the monospaced face and the brighter ivory, like the utility pills.
bool isUtilityWord (const juce::String& t)
{
    // Matched against the upper-cased text, so labels in any case qualify.
    return juce::StringArray { "CAPTURE", "LOCK", "LEARN", "OCT-", "OCT+", "V-", "V+", "...", "PLAY" }.contains (t);
}

const juce::String& stopSymbol()
{
    // Built once from its UTF-8 bytes; drawButtonText compares the upper-cased button text with
    // it.
    static const juce::String symbol (juce::CharPointer_UTF8 ("\xe2\x8f\xb9"));
    return symbol;
}

// Where the text of a pill goes, in the button's own coordinates.
struct TextArea
{
    // pad is the side inset, tw and th the size of the text box, and cx and cy its centre. th
    // leaves out 4 pixels of the button height.
    int pad, tw, th, cx, cy;
};

void drawClipboardIcon (juce::Graphics& g, const TextArea& a, int h)
{
    // On buttons at least 22 tall, the icon height s follows the text height, giving 9..12 (th 30
    // gives 12); otherwise s is 9. The icon width is 78 percent of s.
    const auto s = (h - 4 >= 18) ? juce::jmin (a.th, 21) - 9 : 9;
    const auto iw = (float) juce::roundToInt (0.78f * (float) s);
    const auto x0 = (float) (a.cx - juce::roundToInt (iw) / 2);
    const auto y0 = (float) (a.th / 2 - s / 2);
    const auto draw = [&] (float dx, float dy, juce::Colour colour)
    {
        g.setColour (colour);
        g.strokePath (roundedRect (clampedRect (x0 + dx, y0 + dy, iw, (float) s), 2.0f), juce::PathStrokeType (1.2f));
        g.fillPath (roundedRect (clampedRect (x0 + dx + iw / 2.0f - 0.22f * iw, y0 + dy + 0.1f, 0.44f * iw, 3.0f), 1.0f));
    };
    // The same outline is drawn twice: a dark copy offset by 2, 3 as a shadow, then the ivory one
    // offset by 0, 2.
    draw (2.0f, 3.0f, withAlphaByte (juce::Colours::black, 0x47));
    draw (0.0f, 2.0f, kIvory);
}

void drawStopSquare (juce::Graphics& g, const TextArea& a, int h)
{
    // The side is s - 2. For example, a 20-pixel button gives th 16, s 14 and a 12-pixel square.
    const auto s = (h - 4 >= 12) ? juce::jmin (a.th, 18) - 2 : 10;
    const auto side = (float) (juce::jmax (s, 2) - 2);
    const auto x = (float) (a.cx - s / 2 + 1);
    const auto y = (float) (a.th / 2 - s / 2);
    g.setColour (kTextShadow);
    g.fillPath (roundedRect ({ x, y + 4.0f, side, side }, 1.6f));
    g.setColour (kIvory);
    g.fillPath (roundedRect ({ x, y + 3.0f, side, side }, 1.6f));
}

// The triangle before "PLAY"; returns its width so the text can move right of it.
int drawPlayTriangle (juce::Graphics& g, const TextArea& a, int h)
{
    // On buttons at least 16 tall, the size ts is th - 4, capped at 12; otherwise it is 8. The
    // triangle starts one pixel inside pad.
    const auto ts = (h - 4 >= 12) ? juce::jmin (a.th, 16) - 4 : 8;
    const auto ty = (float) (a.th / 2 - ts / 2 + 2);
    const auto left = (float) a.pad + 1.0f;
    juce::Path triangle;
    triangle.addTriangle (left, ty, (float) (a.pad + ts), ty + (float) ts / 2.0f, left, ty + (float) ts);
    g.setColour (kTextShadow);
    g.fillPath (triangle, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (kBrightIvory);
    g.fillPath (triangle);
    return ts;
}

void drawLoopSign (juce::Graphics& g, const TextArea& a, int h)
{
    // The radius k is 6 on buttons under 22 tall; otherwise it is half the text height less 3,
    // capped at 9.
    const auto k = (float) ((h - 4 < 18) ? 6 : juce::jmin (a.th / 2, 12) - 3);
    const juce::Point<float> centre ((float) a.cx, (float) a.cy + 2.0f);
    juce::Path arcs, heads;
    arcs.addCentredArc (centre.x, centre.y, k, k, 0.0f, 3.3929203f, 5.969026f, true);
    arcs.addCentredArc (centre.x, centre.y, k, k, 0.0f, 0.25132743f, 2.8274333f, true);
    const juce::Point<float> p1 (0.94f * k, -0.08f * k), p2 (0.53f * k, -0.43f * k), p3 (0.58f * k, 0.04f * k);
    heads.addTriangle (centre + p1, centre + p2, centre + p3);
    // Negating the three offsets mirrors the arrowhead through the centre, onto the end of the
    // other arc.
    heads.addTriangle (centre - p1, centre - p2, centre - p3);

    const auto down = juce::AffineTransform::translation (0.0f, 1.0f);
    g.setColour (kTextShadow);
    g.strokePath (arcs, juce::PathStrokeType (1.6f), down);
    g.fillPath (heads, down);
    g.setColour (kIvory);
    g.strokePath (arcs, juce::PathStrokeType (1.45f));
    g.fillPath (heads);
}

void drawDragDots (juce::Graphics& g, const TextArea& a)
{
    const juce::Point<float> centre ((float) a.cx, (float) a.cy + 2.0f);
    // The shadow pass, offset by 0.5, 1, runs before the ivory pass so the dots sit on top of it.
    for (const auto& [offset, colour] : { std::pair { juce::Point<float> (0.5f, 1.0f), kTextShadow },
                                          std::pair { juce::Point<float>(), kIvory } })
    {
        g.setColour (colour);
        // Four 4-pixel dots at ±5 from the centre, forming a square.
        for (const auto dx : { -5.0f, 5.0f })
            for (const auto dy : { -5.0f, 5.0f })
                g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (centre + offset + juce::Point<float> (dx, dy)));
    }
}
} // namespace

void QuillfenLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    const auto id = button.getComponentID();
    const int w = button.getWidth(), h = button.getHeight();
    // This button's face is its icon, which drawButtonBackground draws, so no text goes on top.
    if (id == "settings-button")
        return;

    if (id == "subtle-action-button" || id.startsWith ("midi-learn-button-"))
    {
        g.setFont (makeBodyMonoFont (11.0f, 1, 0.02f));
        g.setColour (button.findColour (highlighted || down ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
        // One line, inset 4 horizontally and 2 vertically, with width and height clamped at zero
        // for tiny buttons.
        g.drawFittedText (button.getButtonText(), 4, 2, juce::jmax (w - 8, 0), juce::jmax (h - 4, 0), juce::Justification::centred, 1);
        return;
    }

    const auto text = button.getButtonText().toUpperCase();
    TextArea a;
    a.pad = buttonTextInset (w, id);
    a.tw = juce::jmax (w - 2 * a.pad, 0);
    a.th = juce::jmax (h - 4, 0);
    a.cx = a.pad + a.tw / 2;
    a.cy = a.th / 2;

    // Bar-length, play-type and utility-pill buttons use the mono face whatever their text says.
    const bool utilityFont = isUtilityWord (text) || id.startsWith ("bar-length-") || id.startsWith ("play-type-")
                             || id.startsWith ("utility-pill-");
    g.setFont (utilityFont ? makeBodyMonoFont (11.8f, 1, 0.02f) : makeZoriveFont (11.8f, 1, 0.01f));

    // COPY and the stopSymbol string replace the label entirely with an icon.
    if (text == "COPY")
        return drawClipboardIcon (g, a, h);
    if (text == stopSymbol())
        return drawStopSquare (g, a, h);

    auto textX = a.pad, textW = a.tw;
    if (text == "PLAY")
    {
        const auto ts = drawPlayTriangle (g, a, h);
        // The label moves right by the triangle's width plus a 6-pixel gap, and narrows by the
        // same amount.
        textX = a.pad + ts + 6;
        textW = juce::jmax (w - 2 * a.pad - ts - 6, 0);
    }

    if (id == "loop-button")
    {
        // The drawable is drawn at 0.92 opacity inside the padded area, and the vector sign is the
        // fallback when it does not load. No text is drawn for this button.
        if (const auto* icon = loadLoopIconDrawable())
            icon->drawWithin (g, juce::Rectangle<int> (a.pad + 3, 5, juce::jmax (w - 2 * a.pad, 6) - 6, juce::jmax (h, 10) - 10).toFloat(), juce::RectanglePlacement::centred, 0.92f);
        else
            drawLoopSign (g, a, h);
        return;
    }
    if (id == "drag-midi-button")
        return drawDragDots (g, a);

    // The shadow pass sits at y 3, one pixel below the ivory pass at y 2.
    g.setColour (kTextShadow);
    g.drawFittedText (text, textX, 3, textW, a.th, juce::Justification::centred, 1);
    // PLAY, utility pills and utility words use the brighter ivory.
    const bool bright = text == "PLAY" || id.startsWith ("utility-pill-") || isUtilityWord (text);
    g.setColour (bright ? kBrightIvory : kIvory);
    g.drawFittedText (text, textX, 2, textW, a.th, juce::Justification::centred, 1);
}
