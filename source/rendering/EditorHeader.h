#pragma once

#include "rendering/EditorFrameGeometry.h"

#include <juce_graphics/juce_graphics.h>

// The header band: the embossed logo with its subtitle, the update badge and the MIDI lamp.
namespace tollvane::header
{
void drawLogoAndSubtitle (juce::Graphics& g, const tollvane::frame::EditorFrame& frame);

// "Update <version>" in an amber pill near the top right corner.
void drawUpdateBadge (juce::Graphics& g, int editorWidth, const juce::String& latestVersionText);

// The lamp right of the audio-bypass switch, lit while MIDI input arrives.
void drawMidiActivityLamp (juce::Graphics& g, juce::Rectangle<int> bypassBounds, bool lit);
} // namespace tollvane::header
