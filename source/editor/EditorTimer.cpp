// The editor's 83 ms tick. The editor never listens to the processor; it polls it here and acts
// only on what changed against its cached copies, so an idle tick repaints nothing.
#include "editor/EditorParameters.h"
#include "editor/EditorRules.h"
#include "editor/PluginEditor.h"
#include "editor/SelectorPositions.h"
#include "engine/CaptureLimit.h"
#include "processor/ParameterIds.h"

using namespace tollvane::editor;
using namespace tollvane::selectors;

void QuillfenPluginAudioProcessorEditor::timerCallback()
{
    // Runs first so the detect-key glow drops one step every tick, whatever the rest of the tick
    // does.
    fadeDetectKeyGlow();

    // Moves recorded MIDI over from the audio thread while a capture records or is the note
    // source, before takeCapturedNotes reads the capture snapshot below.
    if (processor.captureEnabled.load() || processor.activeNoteSource.load() == 1)
        processor.syncCapturedMidiFromRealtime (false);

    assignLearnedController();
    applyLearnedControllerValues();
    // Follows applyLearnedControllerValues, which skips variation while locked, and pulls back any
    // other change to it in the same tick.
    holdLockedVariation();
    updateMidiActivityLamp();

    const auto bypassText = bypassSlider.getValue() >= 0.5 ? "TRACK" : "INT";
    if (bypassLabel.getText() != bypassText)
        bypassLabel.setText (bypassText, juce::dontSendNotification);

    takeCapturedNotes();

    // Read once for the rest of the tick; the audio thread may move on meanwhile.
    const auto playing = processor.previewPlaying.load();
    const auto armed = processor.captureEnabled.load();
    const auto source = processor.activeNoteSource.load();
    // One load of the snapshot pointer; hasCapture describes this copy even if a newer one is
    // published meanwhile.
    const auto captured = processor.capturedProcessedSnapshot.load();
    const auto hasCapture = captured != nullptr && ! captured->empty();
    const auto capturedLength = processor.capturedLengthSteps.load();
    const auto elapsed = processor.captureElapsedSteps.load();

    // May clear captureEnabled, which is why the flag is read afresh below instead of reusing
    // armed.
    stopCaptureAtLimit (elapsed, armed);

    if (captureButton.getToggleState() != processor.captureEnabled.load())
        captureButton.setToggleState (processor.captureEnabled.load(), juce::dontSendNotification);
    const auto armedNow = processor.captureEnabled.load();

    applyEnableRules (playing, armedNow, elapsed, hasCapture, capturedLength);

    if (reverseButton.getToggleState() != processor.reverseMidiEnabled.load())
        reverseButton.setToggleState (processor.reverseMidiEnabled.load(), juce::dontSendNotification);
    if (legatoButton.getToggleState() != processor.legatoEnabled.load())
        legatoButton.setToggleState (processor.legatoEnabled.load(), juce::dontSendNotification);

    applyTransformControls (source);

    // While the host's song drives the preview, PLAY and the loop button show it as playing, looped.
    const auto following = processor.followingHost.load();
    const auto shownPlaying = playing || following;
    // Taken before the update below, so followPlayhead can tell that playback has just stopped.
    const auto wasPlaying = lastPreviewPlaying;
    // Example: the host's song starts while the preview is stopped; following makes shownPlaying
    // true, PLAY's text is swapped once, and later ticks skip this block.
    if (shownPlaying != lastPreviewPlaying)
    {
        const auto text = shownPlaying ? juce::String (juce::CharPointer_UTF8 ("\xe2\x8f\xb9")) : juce::String ("PLAY");
        if (playButton.getButtonText() != text)
            playButton.setButtonText (text);
        lastPreviewPlaying = shownPlaying;
    }

    const auto looping = processor.previewLooping.load() || following;
    if (looping != lastLooping)
    {
        loopButton.setToggleState (looping, juce::dontSendNotification);
        lastLooping = looping;
    }

    syncParameterControls();

    const auto version = processor.previewSnapshotVersion.load();
    const auto snapshotChanged = version != lastSnapshotVersion;
    if (snapshotChanged)
    {
        // Source 0 takes the generated preview; with the capture as source, takeCapturedNotes has
        // already set the notes, yet the version is still recorded so this change is not handled
        // again.
        if (processor.activeNoteSource.load() == 0)
        {
            pianoRollNotes = processor.previewProcessedSnapshot.load();
            pianoRollLengthSteps = std::max (1, processor.previewLengthSteps.load());
        }
        lastSnapshotVersion = version;
    }
    bringShownNotesIntoView();

    followPlayhead (shownPlaying, wasPlaying, snapshotChanged);
}

void QuillfenPluginAudioProcessorEditor::fadeDetectKeyGlow()
{
    auto& glow = detectKeyButton.getProperties();

    if (detectFlashTicks < 1)
    {
        // With no ticks left the glow is zeroed and repainted once; later ticks return above
        // without repainting.
        if ((double) glow.getWithDefault ("flashGlow", 0.0) <= 0.0)
            return;
        glow.set ("flashGlow", 0.0);
    }
    else
    {
        --detectFlashTicks;
        // Example: with 6 ticks left, the count drops to 5 and the glow is set to 0.5.
        glow.set ("flashGlow", (float) detectFlashTicks / 10.0f);
    }
    repaint (detectKeyGlowArea());
}

void QuillfenPluginAudioProcessorEditor::holdLockedVariation()
{
    showLockState();

    auto* variation = processor.apvts.getParameter (tollvane::ParameterIds::variation);
    if (! processor.variationLocked.load() || variation == nullptr)
        return;

    auto& lockedValue = processor.lockedVariationValue;
    // A negative value means nothing is stored yet; the first locked tick records the current
    // normalised value, which later ticks enforce.
    if (lockedValue < 0.0f)
        lockedValue = variation->getValue();

    // Automation and the knob are pulled back within one tick.
    const auto target = juce::jlimit (0.0f, 1.0f, lockedValue);
    // The tolerance keeps float rounding from re-sending the same value to the host each tick.
    if (std::abs (variation->getValue() - target) > 0.0005f)
        variation->setValueNotifyingHost (target);
}

void QuillfenPluginAudioProcessorEditor::updateMidiActivityLamp()
{
    const auto activity = processor.midiInputActivity.load();
    const auto lit = activity > 0;

    if (lit != midiActivityLit)
    {
        midiActivityLit = lit;
        // The lamp area sits right of the bypass slider and is clipped to the editor's bounds
        // before the repaint.
        const juce::Rectangle<int> lamp (bypassSlider.getRight(), bypassSlider.getBounds().getCentreY() - 14, 40, 40);
        repaint (lamp.getIntersection (getLocalBounds()));
    }

    // The audio thread sets eight ticks on each note-on; count one down unless it just did.
    if (activity > 0)
    {
        auto current = processor.midiInputActivity.load();
        // On failure compare_exchange_weak reloads current, so a count the audio thread just
        // raised is decremented from its new value; the loop ends once the count reaches zero.
        while (current > 0 && ! processor.midiInputActivity.compare_exchange_weak (current, current - 1))
        {
        }
    }
}

void QuillfenPluginAudioProcessorEditor::takeCapturedNotes()
{
    if (processor.activeNoteSource.load() != 1)
        return;

    const auto captured = processor.capturedProcessedSnapshot.load();
    if (captured == nullptr || captured == pianoRollNotes)
        return;

    pianoRollNotes = captured;
    pianoRollLengthSteps = std::max (1, processor.capturedLengthSteps.load());
    invalidatePianoRoll();
}

void QuillfenPluginAudioProcessorEditor::stopCaptureAtLimit (int elapsedSteps, bool armed)
{
    if (elapsedSteps < tollvane::kCaptureLimitSteps || ! armed)
        return;

    captureButton.setToggleState (false, juce::dontSendNotification);
    // The final sync, passing true, runs before the flag is cleared and the session finished.
    if (processor.captureEnabled.load())
        processor.syncCapturedMidiFromRealtime (true);
    processor.captureEnabled.store (false);
    finishCaptureSession (true);
    repaint (pianoRollBounds);
}

void QuillfenPluginAudioProcessorEditor::syncParameterControls()
{
    // The maxima 3 and 5 match the four play-type and six bar-length buttons.
    const auto playType = choiceIndex (processor.apvts, tollvane::ParameterIds::playMode, 3);
    if (playType != lastPlayTypeIndex)
    {
        syncPlayTypeButtons();
        lastPlayTypeIndex = playType;
    }

    const auto barLength = choiceIndex (processor.apvts, tollvane::ParameterIds::fillLength, 5);
    if (barLength != lastBarLengthIndex)
    {
        syncBarLengthButtons();
        lastBarLengthIndex = barLength;
    }

    // Set without notification, so the knobs' callbacks do not write the position's value back.
    if (const auto swing = rawValueOf (processor.apvts, tollvane::ParameterIds::swing))
    {
        // The slider holds a position on the value grid, not the raw parameter, so only a change
        // of nearest position moves it.
        const auto position = nearestPosition (*swing, kSwingGridValues);
        if (position != lastSwingIndex)
        {
            swingSlider.setValue (position, juce::dontSendNotification);
            lastSwingIndex = position;
        }
    }

    if (const auto humanize = rawValueOf (processor.apvts, tollvane::ParameterIds::humanize))
    {
        const auto profile = nearestPosition (*humanize, kHumanizeProfileValues);
        if (profile != lastHumanizeIndex)
        {
            humanizeSlider.setValue (profile, juce::dontSendNotification);
            lastHumanizeIndex = profile;
        }
    }
}

void QuillfenPluginAudioProcessorEditor::followPlayhead (bool playing, bool wasPlaying, bool snapshotChanged)
{
    if (playing)
    {
        // Example: 64 steps with 32 visible and scroll 0 give a margin of 5.76; at progress 0.9
        // the head at 57.6 passes 26.24, so the scroll becomes 46.4, which clampScroll then
        // bounds.
        if (const auto scroll = playheadFollowingScroll (scrollSteps, pianoRollLengthSteps, horizontalZoomIndex, processor.previewProgress.load()))
            scrollSteps = *scroll;
        repaint (pianoRollBounds); // the playhead moves every tick
        return;
    }

    // The view returns to the start when the preview stops or a new pattern arrives.
    if (wasPlaying != playing || snapshotChanged)
    {
        // Driven by the shown playing state, so a host stop counts as a stop too; a tick with
        // neither change skips the repaint.
        scrollSteps = 0.0f;
        repaint (pianoRollBounds);
    }
}
