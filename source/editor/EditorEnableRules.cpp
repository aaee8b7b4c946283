// Which controls may be used in the current state, and the tooltips that explain a disabled one.
// Rebuilt on every tick: they follow the preview, the capture session and the note source.
#include "editor/EditorRules.h"
#include "editor/PluginEditor.h"

namespace
{
void setTooltipIfChanged (juce::SettableTooltipClient& client, const juce::String& text)
{
    if (client.getTooltip() != text)
        client.setTooltip (text);
}

juce::String captureTooltip (bool playing, bool armed, int elapsedSteps, const juce::String& pendingMessage)
{
    if (playing)
        return "Capture disabled while internal PLAY preview is running";
    if (armed)
        return "Read from DAW active (" + juce::String (tollvane::editor::captureTooltipBars (elapsedSteps)) + "/16 bars). Press CAPTURE to stop.";
    // The window has no status line: the outcome of the last capture is shown here until the next one.
    if (pendingMessage.isNotEmpty())
        return pendingMessage;
    return "Read from DAW: capture incoming MIDI. Auto-stops after 16 bars.";
}

juce::String signedSemitones (int semitones)
{
    return (semitones > 0 ? "+" : "") + juce::String (semitones) + " semitones";
}

juce::String transpositionNow (int semitones)
{
    return " (now " + (semitones == 0 ? juce::String ("untransposed") : signedSemitones (semitones)) + ")";
}

juce::String octaveShiftNow (int shift, int transposition)
{
    auto text = " (now " + (shift == 0 ? juce::String ("unshifted") : signedSemitones (shift));
    if (transposition != 0)
        text << "; TRN adds " << signedSemitones (transposition);
    return text + ")";
}
} // namespace

void QuillfenPluginAudioProcessorEditor::applyEnableRules (bool playing, bool armed, int elapsedSteps, bool hasCapture, int capturedLength)
{
    // A capture would record the preview's notes, so the two exclude each other.
    playButton.setEnabled (! armed);
    setTooltipIfChanged (playButton, armed ? "PLAY disabled while CAPTURE is armed" : "Play/stop the pattern preview");

    captureButton.setEnabled (! playing);
    setTooltipIfChanged (captureButton, captureTooltip (playing, armed, elapsedSteps, captureMessage));

    // Nothing may change the pattern or take it away while a session records.
    for (juce::Component* control : { (juce::Component*) &generateButton, (juce::Component*) &transformButton, (juce::Component*) &copyButton, (juce::Component*) &dragMidiButton, (juce::Component*) &keyBox, (juce::Component*) &sectionBox, (juce::Component*) &styleBox })
        control->setEnabled (! armed);
    for (auto& button : barLengthButtons)
        button.setEnabled (! armed && processor.activeNoteSource.load() != 1);
    for (auto& button : playTypeButtons)
        button.setEnabled (! armed);

    setTooltipIfChanged (transformButton, hasCapture ? "Use captured MIDI as source (" + juce::String (tollvane::editor::capturedBars (capturedLength)) + " bar loop)" : "No captured MIDI yet. Arm CAPTURE (Read from DAW) first.");
}

void QuillfenPluginAudioProcessorEditor::applyTransformControls (int source)
{
    const auto transformMode = source == 1;

    // TRN moves what plays, shows and exports in either source, so it can always be undone where it
    // is seen; OCT shifts the capture before its transform, so it belongs to the capture alone.
    const auto transposition = processor.transposeSemitones.load();
    setTooltipIfChanged (transposeDownButton, "Transpose the loop down one octave, generated or captured" + transpositionNow (transposition));
    setTooltipIfChanged (transposeUpButton, "Transpose the loop up one octave, generated or captured" + transpositionNow (transposition));

    const auto octaveShift = processor.captureTransposeSemitones.load();
    octaveDownButton.setEnabled (transformMode);
    octaveUpButton.setEnabled (transformMode);
    setTooltipIfChanged (octaveDownButton, transformMode ? "Shift captured notes down one octave" + octaveShiftNow (octaveShift, transposition) : "OCT disabled outside TRANSFORM/CAPTURE mode");
    setTooltipIfChanged (octaveUpButton, transformMode ? "Shift captured notes up one octave" + octaveShiftNow (octaveShift, transposition) : "OCT disabled outside TRANSFORM/CAPTURE mode");

    syncBarLengthButtons();

    // CAPTURED shows the source as it is now, however it last changed (this tick may have ended a capture).
    const auto capturedIsSource = processor.activeNoteSource.load() == 1;
    if (transformButton.getToggleState() != capturedIsSource)
        transformButton.setToggleState (capturedIsSource, juce::dontSendNotification);

    if ((int) transformMode == transformControlsShown)
        return;

    // OCT shows with the capture; neither pair belongs on the settings page, whose closing lays
    // them out again.
    octaveDownButton.setVisible (transformMode && ! settingsVisible);
    octaveUpButton.setVisible (transformMode && ! settingsVisible);
    transformControlsShown = (int) transformMode;
    repaint();
}
