// The processor's two exports of the active loop: a MIDI file on disk and base-64 text on the
// clipboard.
#include "engine/ActiveLoopExport.h"
#include "engine/MidiExport.h"
#include "processor/PluginProcessor.h"

namespace
{
// Takes the captured list and length when activeNoteSource is 1, and the preview ones otherwise. A
// null snapshot exports as an empty loop, and a length below 1 is raised to 1 step.
juce::MidiFile buildActiveMidiFile (const QuillfenPluginAudioProcessor& processor)
{
    const auto captured = processor.activeNoteSource.load() == 1;
    const auto snapshot = captured ? processor.capturedProcessedSnapshot.load() : processor.previewProcessedSnapshot.load();
    const auto length = captured ? processor.capturedLengthSteps.load() : processor.previewLengthSteps.load();

    static const tollvane::NoteList kEmptyNotes;
    juce::MidiFile file;
    tollvane::buildPreviewMidiFile (snapshot != nullptr ? *snapshot : kEmptyNotes,
                                    std::max (length, 1),
                                    file,
                                    processor.transposeSemitones.load());
    return file;
}
} // namespace

bool tollvane::writeActiveLoopMidi (const QuillfenPluginAudioProcessor& processor, juce::OutputStream& stream)
{
    return buildActiveMidiFile (processor).writeTo (stream);
}

bool QuillfenPluginAudioProcessor::writePreviewMidiToFile (const juce::File& file) const
{
    const auto midiFile = buildActiveMidiFile (*this);

    // A juce::FileOutputStream opened on an existing file writes after its end, so the old file is
    // deleted first to keep the new MIDI data from being appended to it.
    if (file.existsAsFile())
        file.deleteFile();
    if (! file.getParentDirectory().exists())
        file.getParentDirectory().createDirectory();

    juce::FileOutputStream stream (file, 16384);
    if (! stream.openedOk())
        return false;
    // Both must hold: the MIDI write succeeded, and the stream reports no error writing to disk.
    return midiFile.writeTo (stream) && stream.getStatus().wasOk();
}

void QuillfenPluginAudioProcessor::copyPreviewMidiToClipboard() const
{
    juce::MemoryOutputStream stream;
    // When the MIDI data cannot be written, the clipboard keeps what it held.
    if (! buildActiveMidiFile (*this).writeTo (stream))
        return;
    juce::SystemClipboard::copyTextToClipboard (stream.getMemoryBlock().toBase64Encoding());
}
