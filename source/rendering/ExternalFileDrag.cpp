#include "rendering/ExternalFileDrag.h"

namespace tollvane
{
ExternalFileDrag ExternalFileDrag::system()
{
    ExternalFileDrag drag;
    drag.start = [] (const juce::StringArray& files, juce::Component& source, std::function<void()> onEnd)
    {
        // The target may only copy the file: it stays ours, and we delete it after the drag.
        return juce::DragAndDropContainer::performExternalDragDropOfFiles (files, false, &source, std::move (onEnd));
    };
    drag.runLater = [] (int milliseconds, std::function<void()> task)
    { juce::Timer::callAfterDelay (milliseconds, std::move (task)); };
    return drag;
}
} // namespace tollvane
