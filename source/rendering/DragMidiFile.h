#pragma once

#include <juce_core/juce_core.h>

// The temporary MIDI file handed to the operating system's drag and drop. The shared temporary
// folder is writable by every local user, so a predictable name there would let another user plant
// a link and have us overwrite one of our own files through it. The file goes instead into a
// folder only this user can enter, and is created exclusively without following links.
namespace tollvane
{
// "tollvane-lab-Drag-<milliseconds>.mid": hosts show it as the clip's name.
juce::String dragMidiFileName (juce::int64 milliseconds);

// This user's private folder under temporaryRoot (it need not exist yet).
juce::File privateDragFolder (const juce::File& temporaryRoot);

// Writes bytes into a new file named fileName inside privateDragFolder (temporaryRoot), making the
// folder with mode 0700 when it is missing. Refuses, returning an empty File, when the folder's
// path is a link or no folder, belongs to someone else or is open to others, or when anything
// already exists at the file's name; a refused or failed write leaves no file behind.
juce::File writePrivateDragFile (const juce::File& temporaryRoot, const juce::String& fileName, const juce::MemoryBlock& bytes);
} // namespace tollvane
