#include "rendering/MidiDragOut.h"

#include "processor/PluginProcessor.h"
#include "rendering/DragMidiFile.h"

#include <algorithm>
#include <vector>

namespace tollvane
{
namespace
{
    // Drag files whose clean-up has not run yet, so that they are removed when the framework shuts
    // down (the app quitting, the host removing the last instance) before their lifetime is over.
    // Used on the message thread only, as are the drags and their clean-ups.
    class PendingDragFiles : public juce::DeletedAtShutdown
    {
    public:
        static PendingDragFiles& get()
        {
            if (instance == nullptr)
                instance = new PendingDragFiles();
            return *instance;
        }

        void add (std::shared_ptr<DragFile> file) { files.push_back (std::move (file)); }

        void remove (const std::shared_ptr<DragFile>& file)
        {
            file->remove();
            files.erase (std::remove (files.begin(), files.end(), file), files.end());
        }

        ~PendingDragFiles() override
        {
            for (const auto& file : files)
                file->remove();
            instance = nullptr;
        }

    private:
        PendingDragFiles() = default;

        static inline PendingDragFiles* instance = nullptr;
        std::vector<std::shared_ptr<DragFile>> files;
    };
} // namespace

MidiDragOutResult startMidiDragOut (const QuillfenPluginAudioProcessor& processor, juce::Component& source, const ExternalFileDrag& drag)
{
    juce::MemoryOutputStream midi;
    if (! processor.writePreviewMidiToStream (midi))
        return { false, "the loop could not be made into a MIDI file" };

    const auto written = writePrivateDragFile (dragTemporaryRoot(), dragMidiFileName (juce::Time::currentTimeMillis()), midi.getMemoryBlock());
    if (written.file == nullptr)
        return { false, written.problem };

    // The clean-up may run after the editor has closed, so it holds the file (and its folder), not
    // the editor. A clean-up the shutdown overtakes finds its file gone already.
    const auto file = written.file;
    PendingDragFiles::get().add (file);
    const auto deleteLater = [runLater = drag.runLater, file]
    {
        file->markDragEnded();
        runLater (kDragFileLifetimeMs, [file]
                  { PendingDragFiles::get().remove (file); });
    };

    // Without a drag nobody will ever read the file.
    if (! drag.start (juce::StringArray (file->path().getFullPathName()), source, deleteLater))
        PendingDragFiles::get().remove (file);
    return { true, {} };
}
} // namespace tollvane
