// Construction steps of the editor with longer tables: captions, combo items, control callbacks,
// the keyboard, the MIDI-learn rows, the primed timer caches and the accessible names.
#include "editor/PluginEditor.h"

#include "editor/SelectorPositions.h"
#include "processor/ParameterIds.h"
#include "rendering/AssetFonts.h"
#include "rendering/Palette.h"

namespace
{
// Indexed by the slot passed to wireMidiLearnRow, so a slot must be 0 to 4; each entry becomes the
// suffix of that row's button component ID, as in midi-learn-button-swing.
const char* const kLearnParameterIds[] = { "density", "variation", "velocity", "swing", "humanize" };
} // namespace

// Each call sets the text without a change notification and adds the label as a visible child, so
// it should run once per label.
void QuillfenPluginAudioProcessorEditor::styleCaptionLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, tollvane::palette::labelToneMain);
    label.setJustificationType (justification);
    label.setFont (makeZoriveFont (12.0f, 1, 0.04f));
    addAndMakeVisible (label);
}

// Item IDs start at 1 because a ComboBox treats ID 0 as no selection: note index 0 (C) is ID 1 and
// index 11 (B) is ID 12, and styles use IDs 1 to 6 for Style 1 to Style 6.
void QuillfenPluginAudioProcessorEditor::addComboItems()
{
    const char* noteNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    for (int i = 0; i < 12; ++i)
        keyBox.addItem (noteNames[i], i + 1);
    const char* sections[] = { "Verse", "Chorus", "Drop", "Break" };
    for (int i = 0; i < 4; ++i)
        sectionBox.addItem (sections[i], i + 1);
    for (int i = 1; i <= 6; ++i)
        styleBox.addItem ("Style " + juce::String (i), i);
}

// The three continuous knobs act on drag end, not on each value change, so one drag regenerates or
// transforms once. Only the variation knob passes true, which lets onPatternKnobDragEnded ignore
// it under LOCK.
void QuillfenPluginAudioProcessorEditor::installControlCallbacks()
{
    // Their effects are the editor's commands (EditorControlCallbacks.cpp).
    densitySlider.onDragEnd = [this]
    { onPatternKnobDragEnded (false); };
    velocitySlider.onDragEnd = [this]
    { onPatternKnobDragEnded (false); };
    variationSlider.onDragEnd = [this]
    { onPatternKnobDragEnded (true); };

    // All three boxes share one handler, which stops any preview and queues a single deferred
    // regeneration.
    for (auto* box : { &keyBox, &sectionBox, &styleBox })
        box->onChange = [this]
        { onPatternChoiceChanged(); };

    // The three-position knobs are not attached: they write one of their three values.
    swingSlider.onValueChange = [this]
    { onSwingPositionChanged(); };
    // onValueChange fires for programmatic setValue too, unless the call passes
    // dontSendNotification; primeTimerCaches does pass it, so setting the initial position neither
    // writes the parameter nor stops the preview.
    humanizeSlider.onValueChange = [this]
    { onHumanizeProfileChanged(); };
}

// The range covers 72 semitones from lowestVisibleNote, clamped to MIDI 0 to 127: 36 gives 36 to
// 108, while 60 gives 60 to 127 because 132 is clamped.
void QuillfenPluginAudioProcessorEditor::styleKeyboard()
{
    using namespace tollvane::palette;
    keyboard.setAvailableRange (juce::jlimit (0, 127, lowestVisibleNote), juce::jlimit (0, 127, lowestVisibleNote + 72));
    keyboard.setKeyWidth (22.0f);
    // It shows the piano roll's range and nothing else, so it never scrolls on its own.
    keyboard.setScrollButtonsVisible (false);
    keyboard.setOpaque (true);
    // The keys are named as the piano roll names its lanes (note 60 is C4), not with the
    // framework's default octave numbering, which would call the same key C3.
    keyboard.setOctaveForMiddleC (4);
    // Key colours are fixed here; only the hover and key-down overlays use the accent colour, at
    // two different alphas.
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xFFF0EDE6));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xFF0F1218));
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0x733E454F));
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, juce::Colour (0xFF1A1E25));
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, textSubtle);
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, accentOrange.withAlpha ((juce::uint8) 0x38));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, accentOrange.withAlpha ((juce::uint8) 0xBF));
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, juce::Colour (0xFF3B4048));
}

// bypassSlider is cast to juce::Slider* so the braced list has a single element type.
void QuillfenPluginAudioProcessorEditor::addMainControls()
{
    for (auto* slider : { &densitySlider, &variationSlider, &velocitySlider, &swingSlider, &humanizeSlider, static_cast<juce::Slider*> (&bypassSlider) })
        addAndMakeVisible (*slider);
    for (auto& button : barLengthButtons)
        addAndMakeVisible (button);
    for (auto& button : playTypeButtons)
        addAndMakeVisible (button);
    // The list's type is spelt out because the members are of different component types. Each
    // addAndMakeVisible puts the child in front of those added before, so the keyboard ends up
    // frontmost of this group.
    for (auto* c : std::initializer_list<juce::Component*> { &keyBox, &sectionBox, &styleBox, &playButton, &loopButton, &captureButton, &detectKeyButton, &transposeDownButton, &transposeUpButton, &zoomOutButton, &zoomInButton, &generateButton, &transformButton, &copyButton, &dragMidiButton, &lockButton, &reverseButton, &legatoButton, &octaveDownButton, &octaveUpButton, &verticalZoomOutButton, &verticalZoomInButton, &keyboard })
        addAndMakeVisible (c);
}

// The row is added with addChildComponent, so it stays hidden until something makes it visible.
// Clicks reach the editor's own button listener. The label holds the upper-cased name, which
// describeControls later reads back for the titles.
void QuillfenPluginAudioProcessorEditor::wireMidiLearnRow (juce::TextButton& button, juce::Label& label, const juce::String& displayName, int slot)
{
    button.setButtonText ("LEARN");
    button.setComponentID (juce::String ("midi-learn-button-") + kLearnParameterIds[slot]);
    button.setTooltip ("Click to learn MIDI CC for " + displayName);
    button.addListener (this);
    label.setText (displayName.toUpperCase(), juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setFont (makeBodyMonoFont (11.0f, 1, 0.02f));
    label.setColour (juce::Label::textColourId, juce::Colour (0xE69AA2AD));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xE69AA2AD));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFA9AA2AD));
    addChildComponent (button);
    addChildComponent (label);
}

// Fills the timer's last-seen caches from the current parameters, so the first tick finds no
// change and acts only on later ones. The two three-position knobs are set without notification,
// which keeps their callbacks from writing the parameter back and stopping the preview.
void QuillfenPluginAudioProcessorEditor::primeTimerCaches()
{
    using namespace tollvane::selectors;
    namespace ids = tollvane::ParameterIds;
    auto& state = processor.apvts;
    lastBarLengthIndex = choiceIndex (state, ids::fillLength, 5);
    lastPlayTypeIndex = choiceIndex (state, ids::playMode, 3);
    lastSwingIndex = selectorPosition (state, ids::swing, kSwingGridValues);
    swingSlider.setValue (lastSwingIndex, juce::dontSendNotification);
    lastHumanizeIndex = selectorPosition (state, ids::humanize, kHumanizeProfileValues);
    humanizeSlider.setValue (lastHumanizeIndex, juce::dontSendNotification);
    // The loop cache is primed, so the timer only acts on later changes: the button must show the
    // processor's loop state now, or an editor reopened while looping would show it off.
    lastLooping = processor.previewLooping.load();
    loopButton.setToggleState (lastLooping, juce::dontSendNotification);
}

// Returns pointers to member buttons, valid for the editor's lifetime; the bar-length and
// play-type buttons follow the utility buttons in array order.
std::vector<juce::Button*> QuillfenPluginAudioProcessorEditor::commandButtons()
{
    std::vector<juce::Button*> buttons { &playButton, &loopButton, &captureButton, &detectKeyButton, &transposeDownButton, &transposeUpButton, &zoomOutButton, &zoomInButton, &generateButton, &transformButton, &reverseButton, &legatoButton, &copyButton };
    for (auto& b : barLengthButtons)
        buttons.push_back (&b);
    for (auto& b : playTypeButtons)
        buttons.push_back (&b);
    for (auto* b : { &octaveDownButton, &octaveUpButton, &verticalZoomOutButton, &verticalZoomInButton, &lockButton, &dragMidiButton })
        buttons.push_back (b);
    return buttons;
}

// Extends commandButtons with the settings button and the learn buttons.
std::vector<juce::TextButton*> QuillfenPluginAudioProcessorEditor::allTextButtons()
{
    std::vector<juce::TextButton*> buttons;
    for (auto* b : commandButtons())
        buttons.push_back (static_cast<juce::TextButton*> (b));
    buttons.push_back (&settingsButton);
    for (auto& b : learnButtons)
        buttons.push_back (&b);
    return buttons;
}

// Screen readers get a short title for every child and the tooltip as its description; the
// component names are the member names, which tools that list the editor's children report.
void QuillfenPluginAudioProcessorEditor::describeControls()
{
    // Each entry gives the component, its name (the member name) and its spoken title. Every
    // pointer is dereferenced below, so tooltipWindow must exist before this runs.
    const std::tuple<juce::Component*, const char*, const char*> controls[] = {
        { &densitySlider, "densitySlider", "Density" },
        { &variationSlider, "variationSlider", "Variation" },
        { &velocitySlider, "velocitySlider", "Velocity" },
        { &swingSlider, "swingSlider", "Swing grid" },
        { &humanizeSlider, "humanizeSlider", "Humanize" },
        { &bypassSlider, "bypassSlider", "Audio output: track or internal synth" },
        { &keyBox, "keyBox", "Key" },
        { &sectionBox, "sectionBox", "Section" },
        { &styleBox, "styleBox", "Style" },
        { &densityLabel, "densityLabel", "Density" },
        { &variationLabel, "variationLabel", "Variation" },
        { &velocityLabel, "velocityLabel", "Velocity" },
        { &swingLabel, "swingLabel", "Swing grid" },
        { &humanizeLabel, "humanizeLabel", "Humanize" },
        { &barLengthLabel, "barLengthLabel", "Bar length" },
        { &playTypeLabel, "playTypeLabel", "Play type" },
        { &keyLabel, "keyLabel", "Key" },
        { &sectionLabel, "sectionLabel", "Section" },
        { &styleLabel, "styleLabel", "Style" },
        { &bypassLabel, "bypassLabel", "Audio output" },
        { &detectKeyLabel, "detectKeyLabel", "Detect key" },
        { &keyboard, "keyboard", "Keyboard" },
        { tooltipWindow.get(), "tooltipWindow", "Tooltip" },
        { &playButton, "playButton", "Play" },
        { &loopButton, "loopButton", "Loop" },
        { &captureButton, "captureButton", "Capture" },
        { &detectKeyButton, "detectKeyButton", "Detect key" },
        { &transposeDownButton, "transposeDownButton", "Transpose down" },
        { &transposeUpButton, "transposeUpButton", "Transpose up" },
        { &zoomOutButton, "zoomOutButton", "Zoom out" },
        { &zoomInButton, "zoomInButton", "Zoom in" },
        { &generateButton, "generateButton", "Generate" },
        { &copyButton, "copyButton", "Copy MIDI" },
        { &dragMidiButton, "dragMidiButton", "Drag MIDI" },
        { &lockButton, "lockButton", "Lock variation" },
        { &reverseButton, "reverseButton", "Reverse" },
        { &legatoButton, "legatoButton", "Legato" },
        { &octaveDownButton, "octaveDownButton", "Captured notes octave down" },
        { &octaveUpButton, "octaveUpButton", "Captured notes octave up" },
        { &verticalZoomOutButton, "verticalZoomOutButton", "Vertical zoom out" },
        { &verticalZoomInButton, "verticalZoomInButton", "Vertical zoom in" },
        { &transformButton, "transformButton", "Use captured MIDI" },
        { &settingsButton, "settingsButton", "Settings" },
    };
    for (const auto& [component, name, title] : controls)
    {
        component->setName (name);
        component->setTitle (title);
    }

    // The titles are indexed by play-type button position, so the loop reads one title per button
    // from these four.
    const char* playTypeTitles[] = { "Chords", "Arpeggio", "Melody", "Mono" };
    for (size_t i = 0; i < barLengthButtons.size(); ++i)
    {
        barLengthButtons[i].setName ("barLengthButtons[" + juce::String ((int) i) + "]");
        // The title uses the button's own text, so the text must be set before this runs.
        barLengthButtons[i].setTitle ("Bar length " + barLengthButtons[i].getButtonText());
    }
    for (size_t i = 0; i < playTypeButtons.size(); ++i)
    {
        playTypeButtons[i].setName ("playTypeButtons[" + juce::String ((int) i) + "]");
        playTypeButtons[i].setTitle (juce::String ("Play type ") + playTypeTitles[i]);
    }
    // The titles come from the learn labels' text, so wireMidiLearnRow must run first: a label
    // reading DENSITY gives the title MIDI learn density.
    for (size_t i = 0; i < learnButtons.size(); ++i)
    {
        learnButtons[i].setName ("learnButtons[" + juce::String ((int) i) + "]");
        learnButtons[i].setTitle ("MIDI learn " + learnLabels[i].getText().toLowerCase());
        learnLabels[i].setName ("learnLabels[" + juce::String ((int) i) + "]");
        learnLabels[i].setTitle (learnLabels[i].getText());
    }

    // Only direct children are visited, and only those without a description get one. The tooltip
    // is copied as it is now, so tooltips changed later by the enable rules or DETECT KEY leave
    // the description as it was.
    for (auto* child : getChildren())
        if (auto* tipped = dynamic_cast<juce::SettableTooltipClient*> (child))
            if (child->getDescription().isEmpty() && tipped->getTooltip().isNotEmpty())
                child->setDescription (tipped->getTooltip());
}
