#pragma once

#include "engine/PreviewNote.h"

#include <juce_core/juce_core.h>

// The two texts of the piano roll's status strip: what the capture is doing, or where the shown
// notes came from. Both are empty when there is nothing to tell.
namespace tollvane::pianoroll
{
inline constexpr int kCaptureAutoStopBars = 16;

// Bars recorded so far, counting a started bar: 0 for no steps, 1 for steps 1..16, at most 16.
int captureProgressBars (int elapsedSteps) noexcept;

// Bars of a captured loop, counting a started bar; a length below 1 counts as one step.
int capturedLoopBars (int capturedLengthSteps) noexcept;

struct CaptureStatus
{
    juce::String headline; // left, highlighted
    juce::String detail; // right, subdued
    bool capturing = false;

    bool isEmpty() const noexcept { return headline.isEmpty() && detail.isEmpty(); }
};

// What is said once a session has ended: how much was captured, or that nothing was and what the
// source is now. `keptPreviousTake`: the session recorded nothing and the take before it stays.
juce::String sessionEndMessage (bool reachedLimit, bool capturedAnything, bool keptPreviousTake, int capturedBars);

CaptureStatus makeCaptureStatus (bool captureEnabled,
                                 int captureElapsedSteps,
                                 int activeNoteSource,
                                 const tollvane::NoteList* capturedNotes,
                                 int capturedLengthSteps);
} // namespace tollvane::pianoroll
