#pragma once

#include "engine/PreviewNote.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace tollvane::cli
{
// A Standard MIDI File read as the plug-in would have captured it when played in from a host.
struct CapturedTake
{
    NoteList notes; // time order, at most 16384, all starting within the first 16 bars
    int lengthSteps = 16; // a multiple of 16, at most 256
    int notesLeftOut = 0; // started after bar 16, or beyond the capture's 16384 notes
    int notesCutAtBar16 = 0; // still sounding at the end of bar 16
    std::vector<std::string> readerNotes; // parts of the file that were ignored, one line each
};

// Notes of every track and channel, paired as the capture pairs them (a note-off ends the last
// note-on of its pitch on any channel; a key struck again ends its previous note), on the
// sixteenth-note grid of the file's own beats: starts rounded down, ends up, at least one step.
// Returns nothing and sets `error` when the file cannot be read, is not a Standard MIDI File with
// beat-based timing, or holds no notes in its first 16 bars. Damage that other readers also get
// past (bytes after the last track, a header that miscounts the tracks or is longer than usual)
// is ignored and listed in `readerNotes`.
std::optional<CapturedTake> readTakeAsCapture (const juce::File& file, std::string& error);
} // namespace tollvane::cli
