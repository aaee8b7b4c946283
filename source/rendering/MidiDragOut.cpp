#include "rendering/MidiDragOut.h"

#include "processor/PluginProcessor.h"
#include "rendering/DragMidiFile.h"

namespace tollvane
{
MidiDragOutResult startMidiDragOut (const QuillfenPluginAudioProcessor& processor, juce::Component& source, const ExternalFileDrag& drag)
{
    juce::MemoryOutputStream midi;
    if (! processor.writePreviewMidiToStream (midi))
        return { false, "the loop could not be made into a MIDI file" };

    const auto written = writePrivateDragFile (dragTemporaryRoot(), dragMidiFileName (juce::Time::currentTimeMillis()), midi.getMemoryBlock());
    if (written.file == nullptr)
        return { false, written.problem };

    // The clean-up may run after the editor has closed, so it holds the file (and its folder), not
    // the editor.
    const auto file = written.file;
    const auto deleteLater = [runLater = drag.runLater, file]
    {
        file->markDragEnded();
        runLater (kDragFileLifetimeMs, [file]
                  { file->remove(); });
    };

    // Without a drag nobody will ever read the file.
    if (! drag.start (juce::StringArray (file->path().getFullPathName()), source, deleteLater))
        file->remove();
    return { true, {} };
}
} // namespace tollvane
