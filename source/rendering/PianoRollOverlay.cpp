/*
 * Paints the piano roll's per-frame layers from a PianoRollView: note boxes shaded by velocity, a
 * two-part status strip inside the ruler band, rounded scrollbars and a playhead line. Geometry
 * comes from the PianoRollGeometry helpers, and some of them may give an empty result, in which
 * case the item is skipped rather than drawn. The functions share no state, and each one sets its
 * own colour and font before it draws.
 */
#include "rendering/PianoRollOverlay.h"

#include "rendering/AssetFonts.h"
#include "rendering/Palette.h"

namespace tollvane::pianoroll
{
namespace
{
    const juce::Colour kScrollTrack { 0x9E0D1116 };
    const juce::Colour kScrollThumb { 0xF5D8C39A };
    const juce::Colour kScrollThumbEdge { 0x57F4E2BE };

    // Fills the thumb, then outlines a separately computed edge rectangle, so each caller decides
    // how the highlight is inset within its thumb.
    void drawThumb (juce::Graphics& g, juce::Rectangle<float> thumb, juce::Rectangle<float> edge)
    {
        g.setColour (kScrollThumb);
        g.fillRoundedRectangle (thumb, 2.5f);
        g.setColour (kScrollThumbEdge);
        g.drawRoundedRectangle (edge, 2.5f, 0.7f);
    }
} // namespace

juce::Colour noteColour (float velocity) noexcept
{
    // The factor 1 - velocity blends toward the pale colour: velocity 1 gives the orange, 0 the
    // pale tone, and 0.5 lands halfway. Values outside 0..1 clamp to the end colours, and the
    // alpha is fixed whatever the velocity.
    return juce::Colour (0xFFF09F52).interpolatedWith (juce::Colour (0xFFFFD9AE), 1.0f - velocity).withAlpha ((juce::uint8) 0xED);
}

void drawPianoRollNotes (juce::Graphics& g, const PianoRollView& view, const tollvane::NoteList* notes, int transposeSemitones)
{
    // A null list draws nothing.
    if (notes == nullptr)
        return;

    const juce::Colour outline (0x73FFF1DE);
    for (const auto& note : *notes)
    {
        // The transpose is applied only to the drawn rectangle, so the note list itself is left
        // untouched.
        const auto r = noteRectangle (view, note, transposeSemitones);
        if (! r)
            continue;
        g.setColour (noteColour (note.velocity));
        g.fillRoundedRectangle (*r, 2.2f);
        g.setColour (outline);
        g.drawRoundedRectangle (*r, 2.2f, 0.9f);
    }
}

void drawCaptureStatusStrip (juce::Graphics& g, const PianoRollView& view, const CaptureStatus& status)
{
    if (status.isEmpty())
        return;

    // The strip is inset 6 px at each side and 3 px top and bottom of the ruler band. jmax keeps
    // its size non-negative on tiny views. For w = 200, sw = 188.
    const auto sw = juce::jmax (view.w - 12, 0);
    const auto sh = juce::jmax (view.rulerH - 6, 0);
    const juce::Rectangle<int> strip (view.x + 6, view.y + 3, sw, sh);
    g.setColour (juce::Colour (0x9E0B0C0E));
    g.fillRoundedRectangle (strip.toFloat(), 4.0f);

    // The headline colour switches on the capturing flag.
    g.setColour (juce::Colour (status.capturing ? 0xFFD5A35C : 0xFFB8CADF));
    g.setFont (makeZoriveFont (10.2f, 1, 0.02f));
    g.drawFittedText (status.headline, strip.withWidth (sw / 2), juce::Justification::centredLeft, 1, 0.0f);

    g.setColour (tollvane::palette::textSubtle.brighter (0.24f));
    g.setFont (makeZoriveFont (9.2f, 0, 0.01f));
    // The detail takes the right part; sw - sw / 2 gives it any odd pixel. For sw = 187, the
    // headline gets 93 px and the detail 94 px.
    g.drawFittedText (status.detail, juce::Rectangle<int> (view.x + 6 + sw / 2, view.y + 3, sw - sw / 2, sh), juce::Justification::centredRight, 1, 0.0f);
}

void drawPianoRollScrollbars (juce::Graphics& g, const PianoRollView& view)
{
    // The vertical bar is always drawn, while the horizontal one depends on hasHorizontalScrollbar
    // below.
    const auto vTrack = verticalScrollbarTrack (view);
    g.setColour (kScrollTrack);
    g.fillRoundedRectangle (vTrack, 3.0f);
    const auto vThumb = verticalScrollbarThumb (view);
    // The edge is inset 0.35 px with a fixed 3.3 px width. Its height shrinks by 0.7 px but never
    // below zero.
    drawThumb (g, vThumb, { vThumb.getX() + 0.35f, vThumb.getY() + 0.35f, 3.3f, juce::jmax (vThumb.getHeight() - 0.7f, 0.0f) });

    if (! hasHorizontalScrollbar (view))
        return;

    const auto hTrack = horizontalScrollbarTrack (view);
    g.setColour (kScrollTrack);
    g.fillRoundedRectangle (hTrack, 3.0f);
    g.setColour (juce::Colour (0xB88F7B55));
    // The horizontal track gets an extra outline of fixed 5 px height, inset half a pixel.
    g.drawRoundedRectangle ({ hTrack.getX() + 0.5f, hTrack.getY() + 0.5f, juce::jmax (hTrack.getWidth() - 1.0f, 0.0f), 5.0f }, 3.0f, 0.8f);
    const auto hThumb = horizontalScrollbarThumb (view);
    // The edge's y is taken from the track rather than the thumb, keeping it aligned inside the
    // track.
    drawThumb (g, hThumb, { hThumb.getX() + 0.35f, hTrack.getY() + 1.35f, juce::jmax (hThumb.getWidth() - 0.7f, 0.0f), 3.3f });
}

void drawPlayhead (juce::Graphics& g, const PianoRollView& view, float progress)
{
    // With no position there is no line; otherwise the line spans the view's full height.
    const auto px = playheadX (view, progress);
    if (! px)
        return;
    g.setColour (juce::Colour (0xF2F6D37F));
    g.drawLine (*px, (float) view.y, *px, (float) (view.y + view.h), 1.6f);
}
} // namespace tollvane::pianoroll
