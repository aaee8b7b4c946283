#pragma once

#include "rendering/ExternalFileDrag.h"

class QuillfenPluginAudioProcessor;

namespace tollvane
{
// How long a host has to read the dragged file after the drag ends before it is deleted.
constexpr int kDragFileLifetimeMs = 12000;

// Writes the active loop as a MIDI file into the user's private temporary folder and hands it to
// the drag, which deletes it kDragFileLifetimeMs after the drag ends. False when the file could not
// be written; then nothing was handed over and the caller may try again.
bool startMidiDragOut (const QuillfenPluginAudioProcessor& processor, juce::Component& source, const ExternalFileDrag& drag);
} // namespace tollvane
