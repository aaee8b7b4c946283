#include "editor/PluginEditor.h"

#include "rendering/AssetFonts.h"
#include "rendering/EditorBackdrop.h"
#include "rendering/EditorFrameGeometry.h"
#include "rendering/EditorHeader.h"
#include "rendering/GrainTile.h"
#include "rendering/PhysicalScaleImage.h"
#include "rendering/PianoRollBackground.h"
#include "rendering/PianoRollOverlay.h"
#include "rendering/SectionDivider.h"
#include "rendering/SettingsPage.h"

// Everything but the child components, back to front. The grain tile, the window's backdrop and
// the piano roll's background are cached; each is redrawn only when what it was drawn for changes,
// including the physical pixel scale of the screen or host the editor is shown at.
void QuillfenPluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    using namespace tollvane;

    // Held until the end of paint: the capture may publish a new list at any time.
    const auto capturedNotes = processor.capturedProcessedSnapshot.load();

    const auto W = getWidth();
    const auto frame = frame::makeEditorFrame (W, getHeight());

    // A new grain tile also means a new backdrop.
    if (backdrop::hasGrain (frame) && grain::ensureGrainTile (grainTexture, grainCacheSeed, grainCacheStrength, grainSeed, grainStrength))
        backdropCache.width = -1;
    const auto pixelScale = rendering::physicalScaleOf (g);
    backdrop::ensureBackdrop (backdropCache, frame, pixelScale, grainTexture);
    backdrop::drawCachedBackdrop (g, backdropCache);

    header::drawLogoAndSubtitle (g, frame);
    if (updateAvailable)
        header::drawUpdateBadge (g, W, latestVersionText);
    header::drawMidiActivityLamp (g, bypassSlider.getBounds(), processor.midiInputActivity.load() >= 1);

    drawPanel (g, frame.keyboardPanel, "KEYBOARD");
    drawSectionDivider (g, frame.verticalGroove, true);
    drawSectionDivider (g, frame.horizontalGroove, false);

    if (settingsVisible)
    {
        settings::drawSettingsPage (g, W, getHeight());
        return;
    }

    drawPanel (g, frame.groovePanel, "GROOVE");
    drawPanel (g, frame.shapePanel, "SHAPE");
    drawPanel (g, frame.pianoRollPanel, "PIANO ROLL");

    const auto view = pianoroll::makePianoRollView (pianoRollBounds, pianoRollLengthSteps, horizontalZoomIndex, verticalZoomIndex, scrollSteps, lowestVisibleNote);
    pianoroll::ensurePianoRollBackground (pianoRollImage, pianoRollCacheKey, view, pixelScale);
    pianoroll::drawCachedPianoRollBackground (g, pianoRollImage, pianoRollCacheKey, view);

    pianoroll::drawPianoRollNotes (g, view, pianoRollNotes.get(), processor.transposeSemitones.load());
    pianoroll::drawCaptureStatusStrip (g, view, pianoroll::makeCaptureStatus (processor.captureEnabled.load(), processor.captureElapsedSteps.load(), processor.activeNoteSource.load(), capturedNotes.get(), processor.capturedLengthSteps.load()));
    pianoroll::drawPianoRollScrollbars (g, view);
    if (processor.previewPlaying.load())
        pianoroll::drawPlayhead (g, view, processor.previewProgress.load());
}

// The children are the top layer; nothing is drawn over them.
void QuillfenPluginAudioProcessorEditor::paintOverChildren (juce::Graphics&) {}

void QuillfenPluginAudioProcessorEditor::drawPanel (juce::Graphics& g, juce::Rectangle<int> r, const juce::String& title)
{
    const auto frameColour = juce::Colours::black.withAlpha ((juce::uint8) 0x1F);

    // The three main panels sit under the grooves: their top edge is cut away and their title is
    // left to the child components.
    if (title == "GROOVE" || title == "SHAPE" || title == "PIANO ROLL")
    {
        g.saveState();
        g.reduceClipRegion (r.getX(), r.getY() + 2, r.getWidth(), juce::jmax (r.getHeight() - 2, 0));
        g.setColour (frameColour);
        g.drawRoundedRectangle (r.toFloat(), 10.0f, 0.8f);
        g.restoreState();
        return;
    }

    g.setColour (frameColour);
    g.drawRoundedRectangle (r.toFloat(), 10.0f, 0.8f);
    g.setColour (juce::Colour (0xEBF1F3F6));
    g.setFont (makeZoriveFont (13.0f, 1, 0.03f));
    g.drawFittedText (title, juce::Rectangle<int> (r.getX() + 10, r.getY() + 5, juce::jmax (r.getWidth() - 20, 0), juce::jmax (juce::jmin (r.getHeight(), 30), 16) - 16), juce::Justification::centred, 1, 0.0f);
}
