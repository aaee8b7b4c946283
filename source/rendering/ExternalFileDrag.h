#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The two calls of a MIDI drag-out that leave the editor: handing files to the operating system's
// drag and drop, and running the clean-up later. Tests replace them to see what was offered and to
// run the clean-up without waiting for it.
namespace tollvane
{
struct ExternalFileDrag
{
    // Starts the drag of files from source; onEnd runs once the drag is over, dropped or not.
    // False when no drag could be started (onEnd then never runs).
    std::function<bool (const juce::StringArray& files, juce::Component& source, std::function<void()> onEnd)> start;

    // Runs task on the message thread after the given delay.
    std::function<void (int milliseconds, std::function<void()> task)> runLater;

    // The framework's external drag and its timer.
    static ExternalFileDrag system();
};

// "file://" and the path, every byte outside [A-Za-z0-9/._~-] percent-encoded.
juce::String fileUriForDrag (const juce::String& path);
} // namespace tollvane
