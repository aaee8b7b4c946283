/*
 * Static accessors that reach the editor's private members, each taking the editor by reference.
 * The ones returning non-const references (the visible note, the zoom indices, the scroll, the
 * piano-roll notes and length) let a test write view state directly, not only read it. The others
 * return values or copies read at the moment of the call. showUpdate and beginUpdateCheck act on
 * the editor instead of reading it, and child finds a component by name.
 */
#pragma once

#include "editor/PluginEditor.h"

// The editor's private members, for tests only (the editor befriends this struct).
struct EditorTestAccess
{
    using Editor = QuillfenPluginAudioProcessorEditor;

    static juce::Slider& densitySlider (Editor& e) { return e.densitySlider; }
    static bool previewRefreshPending (const Editor& e) { return e.previewRefreshPending; }
    static juce::Slider& variationSlider (Editor& e) { return e.variationSlider; }
    static juce::Slider& velocitySlider (Editor& e) { return e.velocitySlider; }
    static juce::Slider& swingSlider (Editor& e) { return e.swingSlider; }
    static juce::Slider& humanizeSlider (Editor& e) { return e.humanizeSlider; }
    static juce::Slider& bypassSlider (Editor& e) { return e.bypassSlider; }
    static juce::TextButton& barLengthButton (Editor& e, size_t i) { return e.barLengthButtons.at (i); }
    static juce::TextButton& playTypeButton (Editor& e, size_t i) { return e.playTypeButtons.at (i); }
    static juce::TextButton& learnButton (Editor& e, size_t i) { return e.learnButtons.at (i); }
    static juce::Label& learnLabel (Editor& e, size_t i) { return e.learnLabels.at (i); }
    static juce::Label& bypassLabel (Editor& e) { return e.bypassLabel; }
    static juce::MidiKeyboardComponent& keyboard (Editor& e) { return e.keyboard; }
    static juce::TextButton& copyButton (Editor& e) { return e.copyButton; }
    static juce::TextButton& transformButton (Editor& e) { return e.transformButton; }

    // A reference, so a test can move the view by assigning to it.
    static int& lowestVisibleNote (Editor& e) { return e.lowestVisibleNote; }
    static bool settingsVisible (const Editor& e) { return e.settingsVisible; }
    // Returns a copy of the pointer; pianoRollNotesRef further down hands out the pointer itself
    // so a test can replace it.
    static tollvane::NoteListPtr pianoRollNotes (const Editor& e) { return e.pianoRollNotes; }
    static int pianoRollLengthSteps (const Editor& e) { return e.pianoRollLengthSteps; }
    static int lastSwingIndex (const Editor& e) { return e.lastSwingIndex; }
    static int lastHumanizeIndex (const Editor& e) { return e.lastHumanizeIndex; }
    static int lastBarLengthIndex (const Editor& e) { return e.lastBarLengthIndex; }
    static int lastPlayTypeIndex (const Editor& e) { return e.lastPlayTypeIndex; }

    // Piano-roll view and gesture state, the drag-out seam and the update check.
    static juce::TextButton& dragMidiButton (Editor& e) { return e.dragMidiButton; }
    static juce::Rectangle<int>& pianoRollBounds (Editor& e) { return e.pianoRollBounds; }
    static int& verticalZoomIndex (Editor& e) { return e.verticalZoomIndex; }
    // Read from the piano-roll cache key, a field kept apart from the live lowestVisibleNote.
    static int cachedLowestNote (const Editor& e) { return e.pianoRollCacheKey.lowestNote; }
    static bool draggingVerticalScrollbar (const Editor& e) { return e.draggingVerticalScrollbar; }
    static bool panStarted (const Editor& e) { return e.panStarted; }
    static bool dragOutStarted (const Editor& e) { return e.dragOutStarted; }
    static tollvane::ExternalFileDrag& externalFileDrag (Editor& e) { return e.externalFileDrag; }
    static bool updateAvailable (const Editor& e) { return e.updateAvailable; }
    static juce::String latestVersionText (const Editor& e) { return e.latestVersionText; }
    // Calls the editor's private update check with the base URLs the test supplies.
    static void beginUpdateCheck (Editor& e, const juce::StringArray& baseUrls) { e.beginUpdateCheck (baseUrls); }

    // Painting: the piano roll's view state and its cached background.
    static tollvane::NoteListPtr& pianoRollNotesRef (Editor& e) { return e.pianoRollNotes; }
    static int& pianoRollLengthStepsRef (Editor& e) { return e.pianoRollLengthSteps; }
    static int& horizontalZoomIndex (Editor& e) { return e.horizontalZoomIndex; }
    static float& scrollSteps (Editor& e) { return e.scrollSteps; }
    // Both images are returned as const references into the editor, so they reflect whatever the
    // editor last stored there.
    static const juce::Image& pianoRollImage (const Editor& e) { return e.pianoRollImage; }
    static const juce::Image& grainTexture (const Editor& e) { return e.grainTexture; }
    // Assigns both update fields directly, with no update check and no request made.
    static void showUpdate (Editor& e, const juce::String& version)
    {
        e.updateAvailable = true;
        e.latestVersionText = version;
    }

    // State the commands and the timer change.
    static int captureOctaveShift (const Editor& e) { return e.processor.captureTransposeSemitones.load(); }
    static int learnSlot (const Editor& e) { return e.learnSlot; }

    // A child of the editor by its component name (the member name, "barLengthButtons[2]" for
    // an array element); null when there is none.
    static juce::Component* child (Editor& e, const juce::String& memberName)
    {
        // Only the editor's direct children are searched, not their descendants, and the first
        // name that matches is returned, so a later child with the same name is never found.
        for (auto* c : e.getChildren())
            if (c->getName() == memberName)
                return c;
        return nullptr;
    }
};
