// What the editor's buttons and the space bar do. Every button reports to one listener, which
// tells them apart by identity.
#include "editor/EditorParameters.h"
#include "editor/EditorRules.h"
#include "editor/PluginEditor.h"
#include "processor/ParameterIds.h"

using namespace tollvane::editor;

void QuillfenPluginAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    for (size_t i = 0; i < barLengthButtons.size(); ++i)
        if (button == &barLengthButtons[i])
            return chooseBarLength ((int) i);

    for (size_t i = 0; i < playTypeButtons.size(); ++i)
        if (button == &playTypeButtons[i])
            return choosePlayType ((int) i);

    for (size_t i = 0; i < learnButtons.size(); ++i)
        if (button == &learnButtons[i])
            return clickLearnButton ((int) i);

    if (button == &playButton)
        togglePreviewPlayback();
    else if (button == &loopButton)
        toggleLooping();
    else if (button == &detectKeyButton)
        detectPlayedKey();
    else if (button == &zoomInButton)
        zoomHorizontally (true);
    else if (button == &zoomOutButton)
        zoomHorizontally (false);
    else if (button == &transposeDownButton)
        stepTransposition (-12);
    else if (button == &transposeUpButton)
        stepTransposition (12);
    else if (button == &generateButton)
        generateNewPattern();
    else if (button == &copyButton)
        processor.copyPreviewMidiToClipboard();
    else if (button == &captureButton)
        toggleCapture();
    else if (button == &transformButton)
        chooseCapturedSource();
    else if (button == &lockButton)
        toggleLock();
    else if (button == &reverseButton)
        setModifier (true, reverseButton.getToggleState());
    else if (button == &legatoButton)
        setModifier (false, legatoButton.getToggleState());
    else if (button == &octaveDownButton)
        stepCaptureOctave (-12);
    else if (button == &octaveUpButton)
        stepCaptureOctave (12);
    else if (button == &verticalZoomInButton)
        zoomVertically (1);
    else if (button == &verticalZoomOutButton)
        zoomVertically (-1);
    else if (button == &settingsButton)
        toggleSettingsPage();
    // dragMidiButton: its drag is handled by the piano roll's mouse code, a click does nothing.
}

bool QuillfenPluginAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (stepPatternHistory (key))
        return true;

    const auto modifiers = key.getModifiers();
    if (key.getKeyCode() != juce::KeyPress::spaceKey || modifiers.isShiftDown() || modifiers.isCtrlDown()
        || modifiers.isAltDown() || modifiers.isCommandDown())
        return false;

    togglePreviewPlayback();
    return true;
}

void QuillfenPluginAudioProcessorEditor::chooseBarLength (int index)
{
    setChoiceIndex (processor.apvts, tollvane::ParameterIds::fillLength, index, 5);
    syncBarLengthButtons();
    processor.stopPreviewPattern();
    queuePreviewRefresh();
}

void QuillfenPluginAudioProcessorEditor::choosePlayType (int index)
{
    setChoiceIndex (processor.apvts, tollvane::ParameterIds::playMode, index, 3);
    syncPlayTypeButtons();
    processor.stopPreviewPattern();
    queuePreviewRefresh();
}

void QuillfenPluginAudioProcessorEditor::togglePreviewPlayback()
{
    // The host's song drives the preview while it plays; PLAY cannot stop or restart it.
    if (processor.followingHost.load())
        return;
    // A running capture would record the preview's own notes, so PLAY waits until it ends.
    if (processor.previewPlaying.load())
        processor.stopPreviewPattern();
    else if (! captureButton.getToggleState())
        processor.playPreviewPattern();
}

void QuillfenPluginAudioProcessorEditor::toggleLooping()
{
    // Following the host, the loop always repeats and the button stays lit.
    if (processor.followingHost.load())
    {
        loopButton.setToggleState (true, juce::dontSendNotification);
        return;
    }
    const auto looping = ! processor.previewLooping.load();
    processor.previewLooping.store (looping);
    loopButton.setToggleState (looping, juce::dontSendNotification);
}

juce::Rectangle<int> QuillfenPluginAudioProcessorEditor::detectKeyGlowArea() const
{
    return detectKeyButton.getBounds().expanded (12).getIntersection (getLocalBounds());
}

void QuillfenPluginAudioProcessorEditor::flashDetectKey()
{
    detectFlashTicks = 10;
    detectKeyButton.getProperties().set ("flashGlow", 1.0);
    repaint (detectKeyGlowArea());
}

void QuillfenPluginAudioProcessorEditor::zoomHorizontally (bool zoomIn)
{
    horizontalZoomIndex = zoomIn ? zoomedIn (horizontalZoomIndex) : zoomedOut (horizontalZoomIndex);
    repaint (pianoRollBounds);
}

void QuillfenPluginAudioProcessorEditor::zoomVertically (int step)
{
    verticalZoomIndex = verticalZoomStepped (verticalZoomIndex, step);
    fitKeyboardToWidth(); // the keyboard shows the roll's new span
    repaint (keyboard.getBounds());
    invalidatePianoRoll();
}

void QuillfenPluginAudioProcessorEditor::stepTransposition (int semitones)
{
    const auto transposed = transposedBy (processor.transposeSemitones.load(), semitones);
    if (processor.transposeSemitones.exchange (transposed) != transposed)
    {
        processor.transposeNotesOffRequested.store (true); // notes sounding at the old pitch stop
        // Notes that meet at 0 or 127 are resolved for the pitches they now sound at.
        processor.rebuildPreviewProcessedSnapshot();
        processor.rebuildCapturedProcessedSnapshot();
    }

    // The pattern is transposed where it is played, shown and exported, so only the view follows.
    reloadShownNotes();

    pianoRollCacheKey.scrollQuarters = -1;
    pianoRollCacheKey.lowestNote = -1;
    repaint (pianoRollBounds);
    repaint (keyboard.getBounds());
}

void QuillfenPluginAudioProcessorEditor::stepCaptureOctave (int semitones)
{
    // Counted from the processor's shift: it outlives the editor and comes back with a project.
    processor.captureTransposeSemitones.store (captureOctaveShifted (processor.captureTransposeSemitones.load(), semitones));

    if (processor.activeNoteSource.load() == 1)
    {
        processor.applyTransformToCapture();
        pianoRollNotes = processor.getCapturedNotesSnapshot();
        invalidatePianoRoll();
    }
}

void QuillfenPluginAudioProcessorEditor::setModifier (bool reverse, bool enabled)
{
    if (reverse)
        processor.setReverseMidiEnabled (enabled);
    else
        processor.setLegatoEnabled (enabled);
    reloadShownNotes();
}

void QuillfenPluginAudioProcessorEditor::toggleLock()
{
    processor.setVariationLocked (lockButton.getToggleState());
    showLockState();
}

void QuillfenPluginAudioProcessorEditor::showLockState()
{
    // The processor holds the lock: a reopened editor, or a restored state, shows it as it is.
    const auto locked = processor.variationLocked.load();
    if (lockButton.getToggleState() != locked)
        lockButton.setToggleState (locked, juce::dontSendNotification);
    const auto text = locked ? "UNLOCK" : "LOCK";
    if (lockButton.getButtonText() != text)
        lockButton.setButtonText (text);
}

void QuillfenPluginAudioProcessorEditor::toggleSettingsPage() { setSettingsPageVisible (! settingsVisible); }

void QuillfenPluginAudioProcessorEditor::invalidatePianoRoll()
{
    bringShownNotesIntoView();
    pianoRollCacheKey.lowestNote = -1;
    repaint (pianoRollBounds);
}

void QuillfenPluginAudioProcessorEditor::reloadShownNotes()
{
    const auto showsCapture = processor.activeNoteSource.load() == 1;
    pianoRollNotes = showsCapture ? processor.getCapturedNotesSnapshot() : processor.getPreviewNotesSnapshot();
    const auto length = showsCapture ? processor.capturedLengthSteps.load() : processor.previewLengthSteps.load();
    pianoRollLengthSteps = std::max (1, length);
    invalidatePianoRoll();
}
