#pragma once

#include "rendering/ExternalFileDrag.h"

class QuillfenPluginAudioProcessor;

namespace tollvane
{
// The drag button's tooltip while drags work.
constexpr const char* kDragMidiTooltip = "Drag MIDI pattern to DAW track";

struct MidiDragOutResult
{
    bool started = false;
    juce::String problem; // when not started: why, in words for the user
};

// Writes the active loop as a MIDI file into the user's private folder (see dragTemporaryRoot) and
// hands it to the drag, which deletes it kDragFileLifetimeMs after the drag ends, or when the
// framework shuts down if that comes first. Not started when the file could not be written; then
// nothing was handed over, `problem` says why and the caller may try again.
MidiDragOutResult startMidiDragOut (const QuillfenPluginAudioProcessor& processor, juce::Component& source, const ExternalFileDrag& drag);
} // namespace tollvane
