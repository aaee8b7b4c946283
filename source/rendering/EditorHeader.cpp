/*
 * Draws the header band directly, with no caching: the embossed logo, then the subtitle and its
 * raised trademark, then the optional update badge and the MIDI lamp. Every position comes from
 * the frame's margin, logo height and logo width, or from the bounds passed in, so the band
 * follows the window size.
 */
#include "rendering/EditorHeader.h"

#include "rendering/AssetFonts.h"

namespace tollvane::header
{
namespace
{
    constexpr const char* kLogoText = "Tollvane Dav";
    constexpr const char* kSubtitleText = "tollvane audio";
    constexpr const char* kTrademarkText = "TM";

    juce::Colour alphaBlack (juce::uint8 alpha) { return juce::Colours::black.withAlpha (alpha); }

    // The logo is embossed by drawing it five times, offset by a pixel: shadow, bronze underlay,
    // face and two faint highlights up and to the left.
    void drawLogo (juce::Graphics& g, const tollvane::frame::EditorFrame& f)
    {
        auto font = makeTollvaneLogoFont (38.0f, 0.003f);
        font.setExtraKerningFactor (0.003f);
        font.setHorizontalScale (1.0f);
        g.setFont (font);

        struct Pass
        {
            juce::Colour colour;
            int x, dy;
        };
        // The passes are drawn in order, so each later one lies on top. x and dy shift each copy
        // by a pixel within the same logo-sized box.
        const Pass passes[] = {
            { alphaBlack (0x57), 41, 15 },
            { juce::Colour (0x8F8A7D62), 40, 15 },
            { juce::Colour (0xF5D8C39A), 40, 14 },
            { juce::Colour (0x2EE7E3DA), 39, 13 },
            { juce::Colour (0x1AF0EEE8), 40, 13 },
        };
        for (const auto& pass : passes)
        {
            g.setColour (pass.colour);
            // Each copy is fitted into one line of a box that starts at the frame's margin plus
            // the pass's dy.
            g.drawFittedText (kLogoText, juce::Rectangle<int> (pass.x, f.margin + pass.dy, f.logoW, f.logoH), juce::Justification::centred, 1, 0.0f);
        }
    }
} // namespace

void drawLogoAndSubtitle (juce::Graphics& g, const tollvane::frame::EditorFrame& f)
{
    drawLogo (g, f);

    auto subtitleFont = makeBodyMonoFont (11.0f, juce::Font::bold, 0.02f);
    subtitleFont.setExtraKerningFactor (0.03f);
    auto trademarkFont = makeBodyMonoFont (7.2f, juce::Font::bold, 0.02f);
    trademarkFont.setExtraKerningFactor (0.02f);

    // The subtitle and its raised "TM" are centred together under the logo.
    const auto w1 = subtitleFont.getStringWidthFloat (kSubtitleText);
    const auto w2 = trademarkFont.getStringWidthFloat (kTrademarkText);
    // The pair's total width, plus a 1-pixel gap, is centred on x = 40 + logoW / 2, the logo box's
    // middle. For example, logoW 900, w1 100 and w2 11 give x0 = 490 - 56 = 434, and trademarkX =
    // 434 + 100 + 5 = 539.
    const auto x0 = juce::roundToInt ((float) (f.logoW / 2 + 40) - (w1 + 1.0f + w2) / 2.0f);
    const auto trademarkX = x0 + juce::roundToInt (w1) + 5;
    // Both boxes are 4 pixels wider than their measured text, so left-justified text without
    // ellipses is not cut off.
    const auto subtitleW = juce::roundToInt (w1) + 4;
    const auto trademarkW = juce::roundToInt (w2) + 4;

    // The trademark is drawn 3 pixels above its subtitle's y, which raises it.
    const auto drawPair = [&] (juce::Colour colour, int subtitleY, int trademarkY)
    {
        g.setColour (colour);
        g.setFont (subtitleFont);
        g.drawText (kSubtitleText, x0, subtitleY, subtitleW, f.subtitleH, juce::Justification::centredLeft, false);
        g.setFont (trademarkFont);
        g.drawText (kTrademarkText, trademarkX, trademarkY, trademarkW, f.subtitleH, juce::Justification::centredLeft, false);
    };
    const auto top = f.margin + f.logoH;
    // The shadow pass goes first, one pixel below the face drawn over it.
    drawPair (alphaBlack (0x57), top + 15, top + 12);
    drawPair (juce::Colour (0xF09AA2AD), top + 14, top + 11);
}

void drawUpdateBadge (juce::Graphics& g, int editorWidth, const juce::String& latestVersionText)
{
    // The pill ends 40 pixels from the editor's right edge.
    const juce::Rectangle<int> badge (editorWidth - 190, 12, 150, 20);
    g.setColour (juce::Colour (0xEBCC7A2F));
    g.fillRoundedRectangle (badge.toFloat(), 6.0f);
    g.setColour (alphaBlack (0x4C));
    g.drawRoundedRectangle (badge.toFloat(), 6.0f, 1.0f);
    g.setColour (juce::Colours::white);
    g.setFont (makeBodyMonoFont (10.0f, juce::Font::bold, 0.01f));
    g.drawFittedText ("Update " + latestVersionText, badge, juce::Justification::centred, 1, 0.0f);
}

void drawMidiActivityLamp (juce::Graphics& g, juce::Rectangle<int> bypassBounds, bool lit)
{
    // X is the switch's right edge and Y its vertical middle, found by integer division.
    const auto X = (float) (bypassBounds.getX() + bypassBounds.getWidth());
    const auto Y = (float) (bypassBounds.getY() + bypassBounds.getHeight() / 2);

    // The dark ring, the well, the diode and both halos are all centred on (X + 13, Y).
    g.setColour (alphaBlack (0x94));
    g.fillEllipse (X + 8.0f, Y - 5.0f, 10.0f, 10.0f);
    g.setColour (juce::Colour (0xEB0E1210));
    g.fillEllipse (X + 9.0f, Y - 4.0f, 8.0f, 8.0f);

    // Unlit, only a dim diode of the same size fills the well.
    if (! lit)
    {
        g.setColour (juce::Colour (0xFF173326));
        g.fillEllipse (X + 10.0f, Y - 3.0f, 6.0f, 6.0f);
        return;
    }

    // Two faint halos, the lit diode and a pin-point reflection.
    g.setColour (juce::Colour (0x0D5AFF9B));
    g.fillEllipse (X + 5.0f, Y - 8.0f, 16.0f, 16.0f);
    g.setColour (juce::Colour (0x1A38EF84));
    g.fillEllipse (X + 8.0f, Y - 5.0f, 10.0f, 10.0f);
    g.setColour (juce::Colour (0xFF35D978));
    g.fillEllipse (X + 10.0f, Y - 3.0f, 6.0f, 6.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x57));
    // The highlight sits up and to the left of the diode's centre.
    g.fillEllipse (X + 11.0f, Y - 2.0f, 1.8f, 1.8f);
}
} // namespace tollvane::header
