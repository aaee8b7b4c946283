#pragma once

#include "rendering/ExternalFileDrag.h"

// Stands in for the operating system's drag and for the timer: records which files a drag-out
// offered, from which component, and what it asked to run later, so a test can end the drag and
// run the delayed clean-up itself.
struct RecordingFileDrag
{
    bool startSucceeds = true;
    std::vector<juce::StringArray> offered;
    juce::Component* source = nullptr;
    std::function<void()> onEnd;
    int delayMs = -1;
    std::function<void()> delayed;

    tollvane::ExternalFileDrag seam()
    {
        tollvane::ExternalFileDrag drag;
        drag.start = [this] (const juce::StringArray& files, juce::Component& from, std::function<void()> ended)
        {
            offered.push_back (files);
            source = &from;
            onEnd = std::move (ended);
            return startSucceeds;
        };
        drag.runLater = [this] (int ms, std::function<void()> task)
        {
            delayMs = ms;
            delayed = std::move (task);
        };
        return drag;
    }

    // Ends the drag and runs the clean-up at once.
    void finish()
    {
        if (onEnd)
            onEnd();
        if (delayed)
            delayed();
        onEnd = nullptr;
        delayed = nullptr;
    }
};
