#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace tollvane::layout
{
using Rect = juce::Rectangle<int>;

// Where every child of the editor goes for a window of W x H, after the header and group offsets.
// The editor is fixed at 980 x 700, but every position is derived from W and H so that the
// arithmetic stays in one place and can be checked without a window.
struct EditorLayout
{
    Rect bypassSlider, bypassLabel, detectKeyButton, detectKeyLabel, settingsButton;
    Rect keyboard;

    std::array<Rect, 5> knobs; // density, variation, velocity, swing, humanize
    std::array<Rect, 5> knobLabels;
    Rect barLengthLabel, playTypeLabel;
    std::array<Rect, 6> barLengthButtons;
    std::array<Rect, 4> playTypeButtons;
    Rect keyLabel, keyBox, sectionLabel, sectionBox, styleLabel, styleBox;

    Rect generateButton, playButton, loopButton, captureButton, lockButton;
    Rect reverseButton, legatoButton, transformButton;
    Rect verticalZoomInButton, verticalZoomOutButton, octaveUpButton, octaveDownButton;
    Rect transposeDownButton, transposeUpButton, zoomOutButton, zoomInButton;
    Rect copyButton, dragMidiButton;

    Rect pianoRoll;
};

EditorLayout computeEditorLayout (int width, int height);

// The MIDI-learn rows of the settings page: slots 0..2 (density, variation, velocity) in the left
// column, 3..4 (swing, humanize) in the right one.
struct SettingsPageLayout
{
    std::array<Rect, 5> learnLabels;
    std::array<Rect, 5> learnButtons;
    Rect followHostRow; // the transport heading and its row, under the MIDI-learn rows
};

SettingsPageLayout computeSettingsPageLayout (int width, int height);

// The on-screen keyboard shows the piano roll's notes: `span` semitones from its lowest note, cut
// at 127. The editor stretches that range's keys over the keyboard's whole width.
struct KeyboardFit
{
    int lowestNote = 0, highestNote = 0; // the range to show, each clamped to 0..127
};

KeyboardFit fitKeyboard (int lowestVisibleNote, int span);
} // namespace tollvane::layout
