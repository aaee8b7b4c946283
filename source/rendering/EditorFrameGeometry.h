#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The fixed grid of the editor's window (side cheeks, header band, the four panels and the grooves
// between them) as pure arithmetic over the window size, recomputed at every paint.
namespace tollvane::frame
{
struct EditorFrame
{
    int width = 0, height = 0; // height clamped at 0
    int sideL = 0, sideR = 0; // wooden cheeks
    int innerW = 0; // centre area from x = 24
    int margin = 0, band = 0, logoH = 0, subtitleH = 0, logoW = 0;
    int keyboardH = 0, mainTop = 0, rest = 0, topRowH = 0, rollRowH = 0;
    int rightW = 0, leftW = 0; // columns of the top row; leftW may be negative in a narrow window

    juce::Rectangle<int> leftCheek, rightCheek, centre;
    juce::Rectangle<int> keyboardPanel, groovePanel, shapePanel, pianoRollPanel;
    juce::Rectangle<int> verticalGroove, horizontalGroove;
};

EditorFrame makeEditorFrame (int width, int height) noexcept;

// Where the settings page puts its texts; the footer lines stack upwards from the bottom.
struct SettingsPageLayout
{
    juce::Rectangle<int> title, midiLearnHeading, hint;
    std::array<juce::Rectangle<int>, 3> footer; // bottom line first
};

SettingsPageLayout makeSettingsPageLayout (int width, int height) noexcept;
} // namespace tollvane::frame
