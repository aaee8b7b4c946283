#pragma once

#include "editor/BypassFlickSlider.h"
#include "editor/FollowHostRow.h"
#include "editor/PatternHistory.h"
#include "processor/PluginProcessor.h"
#include "rendering/ExternalFileDrag.h"
#include "rendering/MouseEventRelay.h"
#include "rendering/PianoRollGeometry.h"
#include "rendering/QuillfenLookAndFeel.h"
#include "rendering/WindowBackdrop.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <memory>
#include <vector>

// The plug-in's window. Construction, layout, commands and the timer live in source/editor/;
// painting, the piano roll's drawing and its mouse handling in source/rendering/.
class QuillfenPluginAudioProcessorEditor : public juce::AudioProcessorEditor,
                                           public juce::Button::Listener,
                                           public juce::Timer
{
public:
    explicit QuillfenPluginAudioProcessorEditor (QuillfenPluginAudioProcessor& p);
    ~QuillfenPluginAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    static void drawPanel (juce::Graphics& g, juce::Rectangle<int> r, const juce::String& title);

    // Shows or hides the settings page and lays the editor out again.
    void setSettingsPageVisible (bool shouldShow);
    juce::Rectangle<int> getPianoRollBounds() const noexcept { return pianoRollBounds; }

    // What the piano roll's cached background was drawn for; a lowest note of -1 forces a redraw.
    struct PianoRollCacheKey
    {
        int width = -1, height = -1, lengthSteps = -1, zoomIndex = -1, scrollQuarters = -1, lowestNote = -1;
        float pixelScale = 0.0f; // physical pixels per logical pixel of the image
        bool operator== (const PianoRollCacheKey& o) const
        {
            return width == o.width && height == o.height && lengthSteps == o.lengthSteps && zoomIndex == o.zoomIndex
                   && scrollQuarters == o.scrollQuarters && lowestNote == o.lowestNote && pixelScale == o.pixelScale;
        }
        bool operator!= (const PianoRollCacheKey& o) const { return ! operator== (o); }
    };

private:
    void styleSlider (juce::Slider& slider);
    void styleCombo (juce::ComboBox& box);
    void styleButton (juce::TextButton& button, juce::Colour base);
    void updateMidiLearnButtonText (int slot);
    void finishCaptureSession (bool showStatus);
    void syncPlayTypeButtons();
    void syncBarLengthButtons();
    void queuePreviewRefresh();
    void beginUpdateCheck();
    void beginUpdateCheck (const juce::StringArray& baseUrls);
    void scrollNotesTo (int lowestNote);
    void bringShownNotesIntoView();
    tollvane::pianoroll::PianoRollView currentPianoRollView() const;

    // Construction steps (EditorControls.cpp) and layout helpers (EditorResized.cpp).
    void styleCaptionLabel (juce::Label& label, const juce::String& text, juce::Justification justification);
    void addComboItems();
    void installControlCallbacks();
    void styleKeyboard();
    void addMainControls();
    void wireMidiLearnRow (juce::TextButton& button, juce::Label& label, const juce::String& displayName, int slot);
    void primeTimerCaches();
    void describeControls();
    std::vector<juce::Button*> commandButtons();
    std::vector<juce::TextButton*> allTextButtons();
    void fitKeyboardToWidth();
    void applyPageVisibility();

    // Commands behind the buttons (EditorCommands.cpp, EditorCaptureCommands.cpp).
    void chooseBarLength (int index);
    void choosePlayType (int index);
    void togglePreviewPlayback();
    void toggleLooping();
    void flashDetectKey();
    void detectPlayedKey(); // EditorDetectKey.cpp
    static juce::String idleDetectKeyTooltip();
    void zoomHorizontally (bool zoomIn);
    void zoomVertically (int step);
    void stepTransposition (int semitones);
    void stepCaptureOctave (int semitones);
    void setModifier (bool reverse, bool enabled);
    void toggleLock();
    void showLockState();
    void toggleSettingsPage();
    void generateNewPattern();
    void showGeneratedLoop (int seedOffset);
    bool stepPatternHistory (const juce::KeyPress& key);
    void toggleCapture();
    void chooseCapturedSource();
    void showCaptureMessage (const juce::String& message);
    void reloadShownNotes();
    void invalidatePianoRoll();
    juce::Rectangle<int> detectKeyGlowArea() const;

    // Effects of the knob and combo callbacks the constructor installs (EditorControlCallbacks.cpp).
    void onPatternKnobDragEnded (bool isVariationKnob);
    void onPatternChoiceChanged();
    void onSwingPositionChanged();
    void onHumanizeProfileChanged();
    void stopPreviewAndQueueRefresh();

    // MIDI learn (EditorMidiLearn.cpp).
    void clickLearnButton (int slot);
    void assignLearnedController();
    void applyLearnedControllerValues();

    // Steps of the timer (EditorTimer.cpp, EditorEnableRules.cpp).
    void fadeDetectKeyGlow();
    void holdLockedVariation();
    void updateMidiActivityLamp();
    void takeCapturedNotes();
    void stopCaptureAtLimit (int elapsedSteps, bool armed);
    void applyEnableRules (bool playing, bool armed, int elapsedSteps, bool hasCapture, int capturedLength);
    void applyTransformControls (int source);
    void syncParameterControls();
    void followPlayhead (bool playing, bool wasPlaying, bool snapshotChanged);

    QuillfenPluginAudioProcessor& processor;

    //============================================================================== children, in declaration order
    juce::Slider densitySlider, variationSlider, velocitySlider, swingSlider, humanizeSlider;
    BypassFlickSlider bypassSlider;
    std::array<juce::TextButton, 6> barLengthButtons;
    std::array<juce::TextButton, 4> playTypeButtons;
    juce::ComboBox keyBox, sectionBox, styleBox;
    juce::Label densityLabel, variationLabel, velocityLabel, swingLabel, humanizeLabel;
    juce::Label barLengthLabel, playTypeLabel, keyLabel, sectionLabel, styleLabel, bypassLabel, detectKeyLabel;
    juce::MidiKeyboardComponent keyboard;
    QuillfenLookAndFeel lookAndFeel;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    juce::TextButton playButton, loopButton, captureButton, detectKeyButton;
    juce::TextButton transposeDownButton, transposeUpButton, zoomOutButton, zoomInButton;
    juce::TextButton generateButton, copyButton, dragMidiButton, lockButton, reverseButton, legatoButton;
    juce::TextButton octaveDownButton, octaveUpButton, verticalZoomOutButton, verticalZoomInButton;
    juce::TextButton transformButton, settingsButton;
    std::array<juce::TextButton, QuillfenPluginAudioProcessor::numLearnSlots> learnButtons;
    std::array<juce::Label, QuillfenPluginAudioProcessor::numLearnSlots> learnLabels;
    FollowHostRow followHostRow { processor.followHostTransport };
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    std::unique_ptr<SliderAttachment> densityAttachment, variationAttachment, velocityAttachment, bypassAttachment;
    std::unique_ptr<ComboBoxAttachment> keyAttachment, sectionAttachment, styleAttachment;

    //============================================================================== editor state, message thread only
    bool settingsVisible = false;
    int learnSlot = -1;
    std::array<int, QuillfenPluginAudioProcessor::numLearnSlots> learnedCcDisplay { -1, -1, -1, -1, -1 };
    juce::Rectangle<int> pianoRollBounds;
    int grainSeed = 0;
    float grainStrength = 0.8f;
    bool lastPreviewPlaying = false, lastLooping = false;
    int lastSnapshotVersion = -1;
    int lastBarLengthIndex = -1, lastPlayTypeIndex = -1, lastSwingIndex = -1, lastHumanizeIndex = -1;
    bool previewRefreshPending = false;
    int horizontalZoomIndex = 0;
    float scrollSteps = 0.0f;
    juce::Image pianoRollImage;
    PianoRollCacheKey pianoRollCacheKey;
    int lowestVisibleNote = 48;
    // The notes and transposition the view was last brought to; until they change, the view stays
    // wherever the musician scrolled it.
    tollvane::NoteListPtr notesBroughtIntoView;
    int transpositionBroughtIntoView = 0;
    tollvane::NoteListPtr pianoRollNotes;
    int pianoRollLengthSteps = 16;
    int detectFlashTicks = 0;
    bool midiActivityLit = false;
    int verticalZoomIndex = 0;
    int transformControlsShown = -1;
    int lastSeenCcEventCounter = 0;
    tollvane::editor::PatternHistory patternHistory { processor.patternSeedOffset };
    // The last capture message written to the processor's status; the CAPTURE tooltip shows it
    // until the next session or GENERATE, since the window draws no status line.
    juce::String captureMessage;
    bool updateAvailable = false;
    juce::String latestVersionText;

    // Grain tile cache: the seed and round(strength * 1000) it was made for.
    juce::Image grainTexture;
    int grainCacheSeed = -1, grainCacheStrength = -1;

    // The cheeks, gradient, grain and vignette behind everything, drawn once per window size.
    tollvane::backdrop::BackdropCache backdropCache;

    // Piano-roll gesture state.
    bool draggingVerticalScrollbar = false;
    float scrollbarGrabOffset = 0.0f;
    juce::Point<int> mouseDownPosition;
    bool dragOutStarted = false;
    bool panStarted = false;
    float scrollAtMouseDown = 0.0f;
    // Presses on the drag button reach the gestures above; the button has no click action of its own.
    MouseEventRelay dragButtonRelay { dragMidiButton, *this };
    // The operating system's file drag and the delayed delete of the dragged file; tests replace both.
    tollvane::ExternalFileDrag externalFileDrag = tollvane::ExternalFileDrag::system();

    // Tests and the screenshot command read the editor's private state through this one seam.
    friend struct EditorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillfenPluginAudioProcessorEditor)
};
