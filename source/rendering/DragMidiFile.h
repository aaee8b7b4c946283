#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The temporary MIDI file handed to the operating system's drag and drop. The shared temporary
// folder is writable by every local user, so a predictable name there would let another user plant
// a link and have us overwrite one of our own files through it. The file goes instead into a
// folder only this user can enter, and is created exclusively without following links.
namespace tollvane
{
// How long a host has to read the dragged file after the drag ends before it is deleted.
constexpr int kDragFileLifetimeMs = 12000;

// "tollvane-lab-Drag-<milliseconds>.mid": hosts show it as the clip's name.
juce::String dragMidiFileName (juce::int64 milliseconds);

// Where the private folder goes: $XDG_RUNTIME_DIR (per user and closed to others) when it is an
// absolute path, else $TMPDIR when that is one, else /tmp. An empty or relative value is ignored.
juce::File dragTemporaryRoot();

// This user's private folder under temporaryRoot (it need not exist yet).
juce::File privateDragFolder (const juce::File& temporaryRoot);

// A written drag file with the folder it was made in held open: removing it removes it from that
// very folder, even when the folder's path has since been made to lead somewhere else.
class DragFile
{
public:
    DragFile (int folderDescriptor, juce::String fileName, juce::File path);
    ~DragFile(); // closes the folder; the file stays

    const juce::File& path() const noexcept { return where; }

    // Dates the file at the drag's end, from which leftovers are told apart.
    void markDragEnded();

    // Removes the file (once) from the folder it was written in.
    void remove();

    DragFile (const DragFile&) = delete;
    DragFile& operator= (const DragFile&) = delete;

private:
    int folder;
    juce::String name;
    juce::File where;
};

struct DragFileResult
{
    std::shared_ptr<DragFile> file; // null when nothing was written
    juce::String problem; // then why, in words for the user

    juce::File path() const { return file != nullptr ? file->path() : juce::File(); }
};

// Writes bytes into a new file named fileName inside privateDragFolder (temporaryRoot), making the
// folder with mode 0700 when it is missing. Refuses, with the reason, when the folder's path is a
// link or no folder, belongs to someone else or is open to others, or when anything already exists
// at the file's name; a refused or failed write leaves no file behind. Drag files the folder still
// holds from drags that ended over kDragFileLifetimeMs ago (their host quit before the clean-up
// ran) are removed on the way.
DragFileResult writePrivateDragFile (const juce::File& temporaryRoot, const juce::String& fileName, const juce::MemoryBlock& bytes);
} // namespace tollvane
