// Placing the editor's children: the arithmetic is in EditorLayout.cpp, this file applies it and
// switches between the main controls and the settings page.
#include "editor/EditorLayout.h"
#include "editor/PluginEditor.h"

void QuillfenPluginAudioProcessorEditor::resized()
{
    using namespace tollvane::layout;
    // Every rectangle comes from the pure layout function, recomputed on each call, so positions
    // follow only from the current width and height.
    const auto l = computeEditorLayout (getWidth(), getHeight());

    bypassSlider.setBounds (l.bypassSlider);
    bypassLabel.setBounds (l.bypassLabel);
    detectKeyButton.setBounds (l.detectKeyButton);
    detectKeyLabel.setBounds (l.detectKeyLabel);
    settingsButton.setBounds (l.settingsButton);
    // The settings button is in neither page's visibility list, so it is shown and raised on every
    // pass; toFront (false) raises it without taking keyboard focus.
    settingsButton.setVisible (true);
    settingsButton.toFront (false);

    keyboard.setBounds (l.keyboard);
    // Must follow setBounds: the key width is derived from the keyboard's new width.
    fitKeyboardToWidth();

    // These arrays must keep the slot order of l.knobs (density, variation, velocity, swing,
    // humanize); reordering one alone would swap the knobs' places.
    juce::Slider* knobs[] = { &densitySlider, &variationSlider, &velocitySlider, &swingSlider, &humanizeSlider };
    juce::Label* knobLabels[] = { &densityLabel, &variationLabel, &velocityLabel, &swingLabel, &humanizeLabel };
    for (size_t i = 0; i < l.knobs.size(); ++i)
    {
        knobs[i]->setBounds (l.knobs[i]);
        knobLabels[i]->setBounds (l.knobLabels[i]);
    }
    barLengthLabel.setBounds (l.barLengthLabel);
    playTypeLabel.setBounds (l.playTypeLabel);
    for (size_t i = 0; i < barLengthButtons.size(); ++i)
        barLengthButtons[i].setBounds (l.barLengthButtons[i]);
    for (size_t i = 0; i < playTypeButtons.size(); ++i)
        playTypeButtons[i].setBounds (l.playTypeButtons[i]);
    keyLabel.setBounds (l.keyLabel);
    keyBox.setBounds (l.keyBox);
    sectionLabel.setBounds (l.sectionLabel);
    sectionBox.setBounds (l.sectionBox);
    styleLabel.setBounds (l.styleLabel);
    styleBox.setBounds (l.styleBox);

    // Same 0.5 threshold as the timer tick, so a resize never shows a label the next tick would
    // change.
    bypassLabel.setText (bypassSlider.getValue() >= 0.5 ? "TRACK" : "INT", juce::dontSendNotification);

    generateButton.setBounds (l.generateButton);
    playButton.setBounds (l.playButton);
    loopButton.setBounds (l.loopButton);
    captureButton.setBounds (l.captureButton);
    lockButton.setBounds (l.lockButton);
    reverseButton.setBounds (l.reverseButton);
    legatoButton.setBounds (l.legatoButton);
    transformButton.setBounds (l.transformButton);
    verticalZoomInButton.setBounds (l.verticalZoomInButton);
    verticalZoomOutButton.setBounds (l.verticalZoomOutButton);
    octaveUpButton.setBounds (l.octaveUpButton);
    octaveDownButton.setBounds (l.octaveDownButton);
    transposeDownButton.setBounds (l.transposeDownButton);
    transposeUpButton.setBounds (l.transposeUpButton);
    zoomOutButton.setBounds (l.zoomOutButton);
    zoomInButton.setBounds (l.zoomInButton);
    copyButton.setBounds (l.copyButton);
    dragMidiButton.setBounds (l.dragMidiButton);
    // The piano roll has no child component here; only its rectangle is kept, for the repaints
    // that target it.
    pianoRollBounds = l.pianoRoll;

    // Learn rows are placed only while the settings page shows; opening it goes through
    // setSettingsPageVisible, which calls this, so they are placed before applyPageVisibility
    // makes them visible.
    if (settingsVisible)
    {
        const auto page = computeSettingsPageLayout (getWidth(), getHeight());
        for (size_t k = 0; k < learnButtons.size(); ++k)
        {
            learnLabels[k].setBounds (page.learnLabels[k]);
            learnButtons[k].setBounds (page.learnButtons[k]);
        }
        followHostRow.setBounds (page.followHostRow);
    }

    // Visibility goes last and on every pass, so a page switch needs nothing but a call to
    // resized.
    applyPageVisibility();
}

void QuillfenPluginAudioProcessorEditor::applyPageVisibility()
{
    const bool main = ! settingsVisible;
    const bool captureIsSource = processor.activeNoteSource.load() == 1;

    juce::Component* mainControls[] = { &densitySlider, &variationSlider, &velocitySlider, &swingSlider, &humanizeSlider, &bypassSlider, &densityLabel, &variationLabel, &velocityLabel, &swingLabel, &humanizeLabel, &barLengthLabel, &playTypeLabel, &keyLabel, &sectionLabel, &styleLabel, &bypassLabel, &detectKeyLabel, &keyBox, &sectionBox, &styleBox, &playButton, &loopButton, &captureButton, &generateButton, &detectKeyButton, &zoomOutButton, &zoomInButton, &copyButton, &dragMidiButton, &lockButton, &verticalZoomOutButton, &verticalZoomInButton, &transformButton, &reverseButton, &legatoButton, &keyboard };
    for (auto* c : mainControls)
        c->setVisible (main);
    for (auto& b : barLengthButtons)
        b.setVisible (main);
    for (auto& b : playTypeButtons)
        b.setVisible (main);

    // TRN shifts whatever plays, the capture too, so it stays; OCT belongs to the capture alone.
    transposeDownButton.setVisible (main);
    transposeUpButton.setVisible (main);
    // Example: on the main page with a generated pattern as the source (not 1), OCT stays hidden
    // while TRN shows.
    octaveDownButton.setVisible (main && captureIsSource);
    octaveUpButton.setVisible (main && captureIsSource);

    for (size_t k = 0; k < learnButtons.size(); ++k)
    {
        learnButtons[k].setVisible (settingsVisible);
        learnLabels[k].setVisible (settingsVisible);
    }
    followHostRow.setVisible (settingsVisible);
}

void QuillfenPluginAudioProcessorEditor::visibilityChanged()
{
    // Nothing to do while hidden; on showing again, bounds and page visibility are rebuilt from
    // the current state, including the note source read in applyPageVisibility.
    if (! isShowing())
        return;
    resized();
    repaint();
}

void QuillfenPluginAudioProcessorEditor::setSettingsPageVisible (bool shouldShow)
{
    // A LEARN left listening behind a closed page would bind the next controller unseen.
    if (! shouldShow && learnSlot >= 0)
    {
        // Copied before clearing: updateMidiLearnButtonText shows the listening text only while
        // learnSlot equals the slot, so clearing first lets the button fall back to its CC or
        // LEARN text.
        const auto listening = learnSlot;
        learnSlot = -1;
        updateMidiLearnButtonText (listening);
    }

    settingsVisible = shouldShow;
    resized();
    repaint();
}
