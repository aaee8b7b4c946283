// The editor's construction: every child with its text, ID, tooltip and attachment, in the order
// the window is built. The longer tables (captions, callbacks, learn rows, accessible names) are
// in EditorControls.cpp.
#include "editor/PluginEditor.h"

#include "editor/XftDpiScale.h"
#include "processor/ParameterIds.h"
#include "rendering/MidiDragOut.h"
#include "rendering/Palette.h"

#include <tuple>

namespace
{
// The version the window shows; the plug-in binary reports its own build version to hosts.
constexpr const char* kEditorVersion = "1.0.3";

// Buttons sharing a radio group ID within one parent turn each other off when one is toggled on,
// so the bar-length and play-type rows need different IDs or choosing in one row would clear the
// other.
constexpr int kBarLengthRadioGroup = 7001;
constexpr int kPlayTypeRadioGroup = 7002;
// The timer ticks every 83 ms, about 12 times a second; the constructor starts it at its very end.
constexpr int kTimerIntervalMs = 83;
// How long the pointer rests on a control before its tooltip appears; passed to the tooltip window
// made in the constructor.
constexpr int kTooltipDelayMs = 450;

#if JUCE_MAC
// Only the modifier key named differs between the two tooltips: Cmd on macOS, Ctrl elsewhere.
constexpr const char* kGenerateTooltip = "Generate a fresh pattern idea. Cmd+Z steps back through the loops generated since this window opened, Cmd+Shift+Z forward again (with the knobs as they are now)";
#else
constexpr const char* kGenerateTooltip = "Generate a fresh pattern idea. Ctrl+Z steps back through the loops generated since this window opened, Ctrl+Shift+Z forward again (with the knobs as they are now)";
#endif

// Shorthands for setConnectedEdges: a button marked kRight is drawn with a flat right side to join
// the one beside it, and one marked kLeft | kRight joins neighbours on both sides.
constexpr auto kLeft = juce::Button::ConnectedOnLeft;
constexpr auto kRight = juce::Button::ConnectedOnRight;

// Text and ID are set unconditionally, so passing {} leaves them empty, but an empty tooltip
// leaves whatever tooltip the button already had; several buttons below get theirs later this way.
void setUpButton (juce::TextButton& button, const juce::String& text, const juce::String& componentID, const juce::String& tooltip)
{
    button.setButtonText (text);
    button.setComponentID (componentID);
    if (tooltip.isNotEmpty())
        button.setTooltip (tooltip);
}
} // namespace

// The on-screen keyboard is built on the processor's keyboardState rather than on a state of its
// own.
QuillfenPluginAudioProcessorEditor::QuillfenPluginAudioProcessorEditor (QuillfenPluginAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      keyboard (p.keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)
{
    namespace ids = tollvane::ParameterIds;
    bypassSlider.setRange (0.0, 1.0, 1.0);

    setSize (980, 700);
    // A host scales the editor itself; the standalone app's window follows the desktop.
    if (p.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        tollvane::desktop::followXftDpi();
    // The component's name carries the editor's version, giving "Tollvane Dav v1.0.3" with the
    // constant above.
    setName (juce::String ("Tollvane Dav v") + kEditorVersion);
    // Lets the editor take keyboard focus so its keyPressed override receives key presses.
    setWantsKeyboardFocus (true);

    setLookAndFeel (&lookAndFeel);
    // The tooltip window is made with the editor as its parent and gets the same look and feel set
    // on it directly; the destructor resets it before the look and feel is released.
    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, kTooltipDelayMs);
    tooltipWindow->setLookAndFeel (&lookAndFeel);

    // The bypass knob is cast to juce::Slider so all six share one initializer list; styling sets
    // no range, so the ranges set further down for swing, humanize and bypass are not overwritten
    // by it.
    for (auto* slider : { &densitySlider, &variationSlider, &velocitySlider, &swingSlider, &humanizeSlider, static_cast<juce::Slider*> (&bypassSlider) })
        styleSlider (*slider);
    densitySlider.setComponentID ("density-knob");
    variationSlider.setComponentID ("variation-knob");
    velocitySlider.setComponentID ("velocity-knob");
    swingSlider.setComponentID ("swing-grid");
    humanizeSlider.setComponentID ("humanize-profile");
    bypassSlider.setComponentID ("bypass-audio");
    // A knob's caption explains the same thing as the knob.
    const std::tuple<juce::Slider*, juce::Label*, const char*> knobTips[] = {
        { &densitySlider, &densityLabel, "Controls how many notes are generated in the pattern" },
        { &variationSlider, &variationLabel, "Explore different pattern variations and ideas" },
        { &velocitySlider, &velocityLabel, "Scale the overall velocity/loudness of notes" },
        { &swingSlider, &swingLabel, "Set swing feel: 16th notes, 8th notes, or triplets" },
        { &humanizeSlider, &humanizeLabel, "Add natural timing variations: Tight, Natural, or Loose" },
        { &bypassSlider, &bypassLabel, "Bypass the plugin audio output" },
    };
    for (const auto& [slider, label, tip] : knobTips)
    {
        slider->setTooltip (tip);
        label->setTooltip (tip);
    }

    // Swing and humanize are three-position selectors: 0 to 2 in whole steps, with double-click
    // reset turned off so a double-click cannot jump to a position. They get no parameter
    // attachment here; their positions stand for the values in kSwingGridValues and
    // kHumanizeProfileValues.
    for (auto* selector : { &swingSlider, &humanizeSlider })
    {
        selector->setRange (0.0, 2.0, 1.0);
        selector->setDoubleClickReturnValue (false, 0.0);
    }
    // Text for the value popup: the value is rounded first, so 0.4 reads as 16TH, 1 as 8TH and
    // 1.6, rounding to 2, as TRIPLET; anything below 1 after rounding counts as the first position
    // and anything above 1 as the last.
    swingSlider.textFromValueFunction = [] (double value)
    {
        const int position = juce::roundToInt ((float) value);
        return juce::String (position < 1 ? "16TH" : position == 1 ? "8TH"
                                                                   : "TRIPLET");
    };
    // Same rounding as the swing text: 0 reads TIGHT, 1 NATURAL, 2 or more LOOSE.
    humanizeSlider.textFromValueFunction = [] (double value)
    {
        const int profile = juce::roundToInt ((float) value);
        return juce::String (profile < 1 ? "TIGHT" : profile == 1 ? "NATURAL"
                                                                  : "LOOSE");
    };
    // Bypass is on or off: 0 to 1 in a single step, and a double-click does not reset it.
    bypassSlider.setRange (0.0, 1.0, 1.0);
    bypassSlider.setDoubleClickReturnValue (false, 0.0);

    for (auto* box : { &keyBox, &sectionBox, &styleBox })
        styleCombo (*box);

    // The loop, detect-key and drag buttons get no text here, and a {} tooltip is left for later
    // lines or none.
    setUpButton (playButton, "PLAY", "utility-pill-play", "Play/stop the pattern preview");
    setUpButton (loopButton, {}, "loop-button", "Toggle pattern looping");
    setUpButton (captureButton, "CAPTURE", "utility-pill-capture", {});
    setUpButton (detectKeyButton, {}, "detect-key-button", {});
    setUpButton (transposeDownButton, "TRN-", "utility-pill-oct-down", {});
    setUpButton (transposeUpButton, "TRN+", "utility-pill-oct-up", {});
    setUpButton (zoomOutButton, "-", "utility-pill-zoom-out", "Zoom out horizontally");
    setUpButton (zoomInButton, "+", "utility-pill-zoom-in", "Zoom in horizontally");
    setUpButton (generateButton, "GENERATE", "utility-pill-generate", kGenerateTooltip);
    setUpButton (copyButton, "COPY", {}, "Copy MIDI pattern to clipboard");
    setUpButton (dragMidiButton, {}, {}, {});
    setUpButton (lockButton, "LOCK", "utility-pill-lock", {});
    setUpButton (reverseButton, "REV", "utility-pill-reverse", {});
    setUpButton (legatoButton, "LEGATO", "utility-pill-legato", {});
    setUpButton (octaveDownButton, "OCT-", "utility-pill-oct-shift-down", {});
    setUpButton (octaveUpButton, "OCT+", "utility-pill-oct-shift-up", {});
    setUpButton (verticalZoomOutButton, "V-", "utility-pill-vert-zoom-out", {});
    setUpButton (verticalZoomInButton, "V+", "utility-pill-vert-zoom-in", {});
    setUpButton (transformButton, "CAPTURED", "utility-pill-transform", {});
    // Joins TRN- with TRN+ and zoom out with zoom in into pairs, each flat on its inner side.
    transposeDownButton.setConnectedEdges (kRight);
    transposeUpButton.setConnectedEdges (kLeft);
    zoomOutButton.setConnectedEdges (kRight);
    zoomInButton.setConnectedEdges (kLeft);

    const std::pair<juce::Label*, const char*> captions[] = {
        { &densityLabel, "DENSITY" },
        { &variationLabel, "VARIATION" },
        { &velocityLabel, "VELOCITY" },
        { &swingLabel, "SWING GRID" },
        { &humanizeLabel, "HUMANIZE" },
        { &barLengthLabel, "BAR LENGTH" },
        { &playTypeLabel, "PLAY TYPE" },
        { &keyLabel, "KEY" },
        { &sectionLabel, "SECTION" },
        { &styleLabel, "STYLE" },
        { &bypassLabel, "BYPASS" },
        { &detectKeyLabel, "DETECT KEY" },
    };
    for (const auto& [label, text] : captions)
        styleCaptionLabel (*label, text, juce::Justification::centred);
    // Runs after the centred captions above, overriding the justification of the three combo
    // captions; swapping the two loops would leave them centred.
    for (auto* label : { &keyLabel, &sectionLabel, &styleLabel })
        label->setJustificationType (juce::Justification::centredLeft);

    // Items must exist before the combo attachments further down are made, since each attachment
    // picks the box's item from its parameter's value when created.
    addComboItems();

    const char* barTexts[] = { "1", "2", "4", "8", "12", "16" };
    for (size_t i = 0; i < barLengthButtons.size(); ++i)
    {
        auto& button = barLengthButtons[i];
        // IDs follow the text, so the fifth button, showing 12, gets bar-length-12.
        setUpButton (button, barTexts[i], juce::String ("bar-length-") + barTexts[i], {});
        button.setClickingTogglesState (true);
        button.setRadioGroupId (kBarLengthRadioGroup);
        // Outer buttons join inward only, inner ones both ways: with six buttons index 0 gets
        // kRight, 1 to 4 kLeft | kRight and 5 kLeft.
        button.setConnectedEdges (i == 0 ? kRight : i + 1 == barLengthButtons.size() ? kLeft
                                                                                     : kLeft | kRight);
    }
    // Texts and IDs line up by index with the four play-type buttons; index 3 is MONO, the only
    // one given a tooltip below.
    const char* playTypeTexts[] = { "CHORDS", "ARP", "MELODY", "MONO" };
    const char* playTypeIds[] = { "play-type-chords", "play-type-arp", "play-type-melody", "play-type-mono" };
    for (size_t i = 0; i < playTypeButtons.size(); ++i)
    {
        auto& button = playTypeButtons[i];
        setUpButton (button, playTypeTexts[i], playTypeIds[i], {});
        button.setClickingTogglesState (true);
        button.setRadioGroupId (kPlayTypeRadioGroup);
        button.setConnectedEdges (i == 0 ? kRight : i + 1 == playTypeButtons.size() ? kLeft
                                                                                    : kLeft | kRight);
    }
    playTypeButtons[3].setTooltip ("Monophonic mode for basslines");

    reverseButton.setClickingTogglesState (true);
    legatoButton.setClickingTogglesState (true);
    reverseButton.setConnectedEdges (kRight);
    legatoButton.setConnectedEdges (kLeft);
    reverseButton.setTooltip ("Reverse MIDI note timing");
    legatoButton.setTooltip ("Extend notes to legato length");
    // States come from the processor's atomic flags with dontSendNotification, so opening the
    // window shows them without acting as a click on either button.
    reverseButton.setToggleState (processor.reverseMidiEnabled.load(), juce::dontSendNotification);
    legatoButton.setToggleState (processor.legatoEnabled.load(), juce::dontSendNotification);

    detectKeyButton.setEnabled (true);
    detectKeyButton.setTooltip (idleDetectKeyTooltip());
    transposeDownButton.setTooltip ("Transpose down one octave");
    transposeUpButton.setTooltip ("Transpose up one octave");

    // Each attachment keeps its control and parameter in step in both directions from here on.
    auto& state = processor.apvts;
    densityAttachment = std::make_unique<SliderAttachment> (state, ids::density, densitySlider);
    variationAttachment = std::make_unique<SliderAttachment> (state, ids::variation, variationSlider);
    velocityAttachment = std::make_unique<SliderAttachment> (state, ids::velocity, velocitySlider);
    bypassAttachment = std::make_unique<SliderAttachment> (state, ids::audioBypass, bypassSlider);
    bypassSlider.setGestureParameter (state.getParameter (ids::audioBypass));
    keyAttachment = std::make_unique<ComboBoxAttachment> (state, ids::key, keyBox);
    sectionAttachment = std::make_unique<ComboBoxAttachment> (state, ids::section, sectionBox);
    styleAttachment = std::make_unique<ComboBoxAttachment> (state, ids::style, styleBox);

    installControlCallbacks();

    // Every button commandButtons returns reports clicks to buttonClicked; the destructor removes
    // the same set.
    for (auto* button : commandButtons())
        button->addListener (this);
    // CAPTURED starts as a disabled toggle; nothing in this constructor enables it.
    transformButton.setClickingTogglesState (true);
    transformButton.setConnectedEdges (0);
    transformButton.setEnabled (false);
    transformButton.setTooltip ("Use captured MIDI as the source");
    // Capture is a toggle: one press starts a session and the next stops it, as its tooltip tells.
    captureButton.setClickingTogglesState (true);
    captureButton.setTooltip ("Read from DAW: capture incoming MIDI. Press again to stop. Auto-stops after 16 bars.");

    styleKeyboard();
    addMainControls();

    dragMidiButton.setComponentID ("drag-midi-button");
    dragMidiButton.setTooltip (tollvane::kDragMidiTooltip);
    lockButton.setClickingTogglesState (true);
    lockButton.setTooltip ("Lock pattern to prevent variation changes");
    showLockState();
    octaveDownButton.setTooltip ("Shift captured notes down one octave");
    octaveUpButton.setTooltip ("Shift captured notes up one octave");
    verticalZoomOutButton.setTooltip ("Zoom out vertically (show more octaves)");
    verticalZoomInButton.setTooltip ("Zoom in vertically (show fewer octaves)");
    settingsButton.setComponentID ("settings-button");
    settingsButton.setTooltip ("Open settings panel");
    // The settings button is registered apart from commandButtons, and the destructor removes it
    // apart too.
    settingsButton.addListener (this);
    addAndMakeVisible (settingsButton);

    // One display name per learn slot, taken by slot index in the loop below.
    const char* learnNames[] = { "Density", "Variation", "Velocity", "Swing Grid", "Humanize" };
    for (int slot = 0; slot < QuillfenPluginAudioProcessor::numLearnSlots; ++slot)
        wireMidiLearnRow (learnButtons[(size_t) slot], learnLabels[(size_t) slot], learnNames[slot], slot);
    // addChildComponent adds the row hidden; it stays invisible until something shows it.
    addChildComponent (followHostRow);
    for (int slot = 0; slot < QuillfenPluginAudioProcessor::numLearnSlots; ++slot)
    {
        // Copies each slot's learned CC from the processor before the button text is built from
        // it.
        learnedCcDisplay[(size_t) slot] = processor.learnedCcNumbers[(size_t) slot].load();
        updateMidiLearnButtonText (slot);
    }
    // Starts from the processor's current count, so only CC events counted after this point differ
    // from it.
    lastSeenCcEventCounter = processor.ccEventCounter.load();

    // Brings the bar-length and play-type buttons in line with the processor before the first
    // timer tick.
    syncBarLengthButtons();
    syncPlayTypeButtons();
    primeTimerCaches();

    // The preview is regenerated and its snapshot read straight away, so the piano roll has notes
    // before the first tick; a length of 0 or less is taken as 1 step.
    processor.regeneratePreviewPattern();
    pianoRollNotes = processor.previewProcessedSnapshot.load();
    pianoRollLengthSteps = juce::jmax (1, processor.previewLengthSteps.load());
    bringShownNotesIntoView();

    grainSeed = 0;
    grainStrength = 0.8f;

    // One base colour for most buttons: the first colour mixed 60 % of the way toward the second.
    const auto buttonBase = juce::Colour (0xFF15181D).interpolatedWith (juce::Colour (0xFF232117), 0.6f);
    // Runs after the component IDs above are set, since styleButton chooses its colours by ID.
    for (auto* button : allTextButtons())
        styleButton (*button, buttonBase);
    for (auto* box : { &keyBox, &sectionBox, &styleBox })
        styleCombo (*box);

    describeControls();
    // setSize laid the children out before they were added and styled (the keyboard's key width
    // among them), and a host may show its window without the editor's own visibility changing,
    // so the editor is laid out once more now that everything exists.
    resized();
    // Starts the background update check, which repaints the editor when its answer arrives; the
    // timer starts last, with the editor complete.
    beginUpdateCheck();
    startTimer (kTimerIntervalMs);
}

QuillfenPluginAudioProcessorEditor::~QuillfenPluginAudioProcessorEditor()
{
    // The timer stops first, so no tick runs on an editor being taken apart.
    stopTimer();
    processor.parameterFollower.forgetHeldKnobs();
    tooltipWindow.reset();
    // lookAndFeel is a member destroyed before the base component, so the tooltip window goes
    // first and the editor stops using it here, leaving nothing that still points at it when it is
    // destroyed.
    setLookAndFeel (nullptr);
    for (auto* button : commandButtons())
        button->removeListener (this);
    settingsButton.removeListener (this);
    for (auto& button : learnButtons)
        button.removeListener (this);
}

void QuillfenPluginAudioProcessorEditor::styleSlider (juce::Slider& slider)
{
    using namespace tollvane::palette;
    // Rotary knobs dragged over a fixed 140 pixels for the full range, with no velocity mode and
    // no jump to the click point; values report continuously while dragging, not only on release.
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The arc runs from 1.1π to 2.9π radians, clockwise from the top: 324 degrees with a 36-degree
    // gap centred at the bottom, and the knob stops at both ends.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.1f, juce::MathConstants<float>::pi * 2.9f, true);
    slider.setVelocityBasedMode (false);
    slider.setMouseDragSensitivity (140);
    slider.setSliderSnapsToMousePosition (false);
    slider.setChangeNotificationOnlyOnRelease (false);
    slider.setColour (juce::Slider::trackColourId, accentOrange.withAlpha ((juce::uint8) 0xA6));
    slider.setColour (juce::Slider::thumbColourId, accentOrange.brighter (0.2f));
    slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xFF2A2E35));
    slider.setColour (juce::Slider::textBoxTextColourId, textSubtle.brighter (0.2f));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::TooltipWindow::textColourId, juce::Colour (0xFFD8C39A));
    slider.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xFA2F3338));
    slider.setColour (juce::BubbleComponent::outlineColourId, juce::Colours::transparentBlack);
    // No text box, so the value appears only in the popup bubble, shown while dragging and on
    // hover, inside the editor, and hidden 2000 ms after hovering.
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setPopupDisplayEnabled (true, true, this, 2000);
}

void QuillfenPluginAudioProcessorEditor::styleCombo (juce::ComboBox& box)
{
    // The combo colour is the panel colour mixed 60 % toward a fixed colour; its outline is that
    // colour 45 % toward black.
    const auto comboColour = tollvane::palette::panelInner.interpolatedWith (juce::Colour (0xFF232117), 0.6f);
    box.setColour (juce::ComboBox::backgroundColourId, comboColour);
    box.setColour (juce::ComboBox::textColourId, juce::Colour (0xFFECE7DD));
    box.setColour (juce::ComboBox::outlineColourId, comboColour.interpolatedWith (juce::Colours::black, 0.45f));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xFFD8C39A));
    box.setJustificationType (juce::Justification::centred);
}

void QuillfenPluginAudioProcessorEditor::styleButton (juce::TextButton& button, juce::Colour base)
{
    const auto& id = button.getComponentID();
    // Subtle action and MIDI learn buttons, matched by component ID, get a fixed scheme and ignore
    // base; every other button takes base, and base brightened by 0.2 when on.
    if (id == "subtle-action-button" || id.startsWith ("midi-learn-button-"))
    {
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xEB1F242A));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFA2C323A));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xE69AA2AD));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFAC7D0DC));
        return;
    }
    button.setColour (juce::TextButton::buttonColourId, base);
    button.setColour (juce::TextButton::buttonOnColourId, base.brighter (0.2f));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFD8DDE6));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFEEF3FB));
}
