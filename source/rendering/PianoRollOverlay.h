#pragma once

#include "rendering/CaptureStatusText.h"
#include "rendering/PianoRollGeometry.h"

// The piano roll's live layers, drawn over its cached background on every paint, in editor
// coordinates: notes, the capture status strip, the scrollbars and the playhead.
namespace tollvane::pianoroll
{
// Loud notes orange, soft ones pale.
juce::Colour noteColour (float velocity) noexcept;

void drawPianoRollNotes (juce::Graphics& g, const PianoRollView& view, const tollvane::NoteList* notes, int transposeSemitones);

// Nothing is drawn for an empty status.
void drawCaptureStatusStrip (juce::Graphics& g, const PianoRollView& view, const CaptureStatus& status);

void drawPianoRollScrollbars (juce::Graphics& g, const PianoRollView& view);

void drawPlayhead (juce::Graphics& g, const PianoRollView& view, float progress);
} // namespace tollvane::pianoroll
