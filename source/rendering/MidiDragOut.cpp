#include "rendering/MidiDragOut.h"

#include "processor/PluginProcessor.h"
#include "rendering/DragMidiFile.h"

namespace tollvane
{
bool startMidiDragOut (const QuillfenPluginAudioProcessor& processor, juce::Component& source, const ExternalFileDrag& drag)
{
    juce::MemoryOutputStream midi;
    if (! processor.writePreviewMidiToStream (midi))
        return false;

    const auto file = writePrivateDragFile (juce::File::getSpecialLocation (juce::File::tempDirectory),
                                            dragMidiFileName (juce::Time::currentTimeMillis()),
                                            midi.getMemoryBlock());
    if (file == juce::File())
        return false;

    // The clean-up may run after the editor has closed, so it holds copies, not the editor.
    const auto path = file.getFullPathName();
    const auto deleteLater = [runLater = drag.runLater, path]
    { runLater (kDragFileLifetimeMs, [path]
                { juce::File (path).deleteFile(); }); };

    // Without a drag nobody will ever read the file.
    if (! drag.start (juce::StringArray (path), source, deleteLater))
        file.deleteFile();
    return true;
}
} // namespace tollvane
