/*
 * Paints the piano roll's static background (panels, time grid, lanes and keys, octave labels) and
 * caches it as an image. ensurePianoRollBackground builds a key from the view and pixel scale and
 * compares it with the stored key. It repaints into a fresh ScaledCanvas only when they differ,
 * and returns whether it did. The caller keeps the image and key together and shows them with
 * drawCachedPianoRollBackground. That function reuses the key's scale to draw the image back at
 * logical size.
 */
#include "rendering/PianoRollBackground.h"

#include "rendering/AssetFonts.h"
#include "rendering/Palette.h"
#include "rendering/PhysicalScaleImage.h"

namespace tollvane::pianoroll
{
namespace
{
    void drawPanels (juce::Graphics& g, const PianoRollView& v)
    {
        g.setColour (juce::Colour (0xFF111317));
        // Fills one pixel past every edge, so the area around the rounded panels is covered.
        g.fillRect (-1, -1, v.w + 2, v.h + 2);
        g.setColour (juce::Colour (0xFF121314));
        // Three rounded panels: the ruler across the full width at the top, the keys column below
        // it on the left, and the grid beside the keys.
        g.fillRoundedRectangle (0.0f, 0.0f, (float) v.w, (float) v.rulerH, 6.0f);
        g.setColour (juce::Colour (0xFF111213));
        g.fillRoundedRectangle (0.0f, (float) v.rulerH, (float) v.keysW, (float) v.gridH, 7.0f);
        g.setColour (juce::Colour (0xFF0F1011));
        g.fillRoundedRectangle ((float) v.keysW, (float) v.rulerH, (float) v.gridW, (float) v.gridH, 8.0f);
    }

    juce::Colour gridLineColour (GridLineKind kind) noexcept
    {
        switch (kind)
        {
            case GridLineKind::bar:
                return juce::Colour (0xFFC9DCF4);
            case GridLineKind::beat:
                return juce::Colour (0xFABDD1E9);
            case GridLineKind::eighth:
                return juce::Colour (0xE0ABC0D8);
            case GridLineKind::oddStep:
                return juce::Colour (0xC299AEC6);
            // Sub-steps, and any value not listed, take the colour after the switch.
            case GridLineKind::subStep:
                break;
        }
        return juce::Colour (0x9E879CB3);
    }

    void drawTimeGrid (juce::Graphics& g, const PianoRollView& v)
    {
        const auto barNumberFont = makeZoriveFont (11.0f, 0, 0.01f);
        const auto barNumberColour = tollvane::palette::textSubtle.brighter (0.2f);
        // With no room below the ruler, the lines are skipped but the bar numbers are still drawn
        // in the ruler.
        const auto hasGrid = v.rulerH < v.h;

        for (const auto& line : gridLines (v))
        {
            if (hasGrid)
            {
                g.setColour (gridLineColour (line.kind));
                // Each line is one pixel wide and runs from the ruler's bottom to the view's
                // bottom.
                g.fillRect (line.x, v.rulerH, 1, v.h - v.rulerH);
            }

            // Bars and beats get a faint light edge so they stand out from the step lines.
            const auto edgeAlpha = line.kind == GridLineKind::bar ? 0x6B : line.kind == GridLineKind::beat ? 0x4C
                                                                                                           : 0;
            if (edgeAlpha != 0 && hasGrid)
            {
                g.setColour (juce::Colours::white.withAlpha ((juce::uint8) edgeAlpha));
                g.fillRect (line.x + 1, v.rulerH, 1, v.h - v.rulerH);
            }

            if (line.kind == GridLineKind::bar)
            {
                g.setColour (barNumberColour);
                g.setFont (barNumberFont);
                // Bar numbers count from 1: the line at step 0 reads 1, and the next bar's first
                // step reads 2.
                g.drawText (juce::String (line.step / tollvane::kStepsPerBar + 1), line.x + 3, 4, 28, 16, juce::Justification::left, true);
            }
        }
    }

    void drawOctaveLabel (juce::Graphics& g, const PianoRollView& v, const OctaveLabel& label)
    {
        const auto text = octaveLabelText (label.noteNumber);
        g.setColour (juce::Colour (0x700B0F14));
        // The backing box is at least 22 px wide (any keysW of 44 or less gives 22) and 13 px
        // tall, starting one pixel above the text.
        g.fillRoundedRectangle (4.0f, (float) (label.top - 1), (float) (juce::jmax (v.keysW, 44) - 22), 13.0f, 3.0f);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x75));
        // A shadow copy one pixel right and down, then the text itself.
        g.drawText (text, 7, label.top + 1, v.keysW - 10, 11, juce::Justification::centredLeft, true);
        g.setColour (juce::Colour (0xFAF3F7FF));
        g.drawText (text, 6, label.top, v.keysW - 10, 11, juce::Justification::centredLeft, true);
    }

    // Lanes are translucent and drawn after the grid, so the lines show through them.
    void drawLanesAndKeys (juce::Graphics& g, const PianoRollView& v)
    {
        const auto gGuide = tollvane::palette::panelOutline.brighter (0.64f).withAlpha ((juce::uint8) 0xDE);
        const auto keySeparator = tollvane::palette::panelOutline.brighter (0.6f).withAlpha ((juce::uint8) 0xCF);

        // Lane i holds note low + i; laneTop and laneBottom give its vertical extent.
        for (int lane = 0; lane < v.rowCount; ++lane)
        {
            const auto note = v.low + lane;
            const auto black = isBlackKey (note);
            // Keeps the pitch class within 0 to 11 even for negative notes: note −1 gives −1 % 12
            // = −1, then 11.
            const auto pitchClass = ((note % 12) + 12) % 12;
            const auto top = laneTop (v, lane);
            const auto bottom = laneBottom (v, lane);

            g.setColour (juce::Colour (black ? 0x57171819 : 0x381B1C1D));
            // The grid part of the lane first, then the key part, each with a different colour for
            // black and white keys.
            g.fillRect (juce::Rectangle<float> ((float) v.keysW, top, (float) v.gridW, bottom - top));
            g.setColour (juce::Colour (black ? 0xBD1B1D20 : 0x9925282C));
            g.fillRect (juce::Rectangle<float> (0.0f, top, (float) v.keysW, bottom - top));

            const auto yb = juce::roundToInt (bottom);
            // Lanes of pitch class 0 and 7 get a line along their bottom edge across the grid, a
            // brighter one for 0; skipped when the keys take the whole width.
            if ((pitchClass == 0 || pitchClass == 7) && v.keysW < v.w)
            {
                g.setColour (pitchClass == 0 ? juce::Colour (0xFCC9DCF4) : gGuide);
                g.fillRect (v.keysW, yb, v.w - v.keysW, 1);
            }
            // Each white key gets a separator across the keys column at its bottom edge.
            if (! black && v.w > 0)
            {
                g.setColour (keySeparator);
                g.fillRect (0, yb, v.keysW, 1);
            }
        }
    }
} // namespace

PianoRollCacheKey makePianoRollCacheKey (const PianoRollView& view, float pixelScale) noexcept
{
    PianoRollCacheKey key;
    key.width = view.w;
    key.height = view.h;
    // total is truncated to whole steps.
    key.lengthSteps = (int) view.total;
    key.zoomIndex = view.horizontalZoomIndex;
    // Scroll is kept in quarter units: 2.3 gives 9, so scrolls that round to the same quarter
    // share a key and therefore the cached image.
    key.scrollQuarters = juce::roundToInt (view.scroll * 4.0f);
    key.lowestNote = view.low;
    key.pixelScale = pixelScale;
    return key;
}

void drawPianoRollBackground (juce::Graphics& g, const PianoRollView& view)
{
    drawPanels (g, view);
    drawTimeGrid (g, view);
    drawLanesAndKeys (g, view);

    // Labels go on top of all keys: drawn with their own lane, the keys above would cover half
    // of each label.
    g.setFont (makeZoriveFont (10.6f, 1, 0.02f));
    // The font is set once here; drawOctaveLabel draws with whatever font is current.
    for (const auto& label : octaveLabels (view))
        drawOctaveLabel (g, view, label);
}

bool ensurePianoRollBackground (juce::Image& image, PianoRollCacheKey& key, const PianoRollView& view, float pixelScale)
{
    const auto wanted = makePianoRollCacheKey (view, pixelScale);
    // Redraws only when there is no image yet or some field of the key changed.
    if (image.isValid() && key == wanted)
        return false;

    // The key is updated before drawing, and the old image is replaced rather than drawn over,
    // because the canvas starts cleared.
    key = wanted;
    tollvane::rendering::ScaledCanvas canvas (view.w, view.h, pixelScale, true);
    drawPianoRollBackground (canvas.graphics, view);
    image = canvas.image;
    return true;
}

void drawCachedPianoRollBackground (juce::Graphics& g, const juce::Image& image, const PianoRollCacheKey& key, const PianoRollView& view)
{
    // Uses the scale stored in the key, which is the scale the image was made at.
    tollvane::rendering::drawAtScale (g, image, key.pixelScale, view.x, view.y);
}
} // namespace tollvane::pianoroll
