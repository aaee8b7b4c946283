#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace tollvane::cli
{
// A Standard MIDI File's bytes put into the strict shape JUCE's reader accepts, as lenient readers
// take them: every complete track chunk that is there is read, whatever the header announces;
// other chunk types, header bytes past the sixth and anything after the last complete chunk are
// ignored, each noted in `notes` (one line each, for standard error). Returns nothing when there is
// no header at all. A file whose tracks cannot all be counted in the header JUCE reads (a signed
// 16-bit number) is refused, with the reason in `refusal` and no bytes.
struct RepairedMidiFile
{
    juce::MemoryBlock bytes;
    int ticksPerQuarterNote = 0; // the raw time division: 0 or less is no beat grid
    std::vector<std::string> notes;
    std::string refusal; // completes "FILE ...": why the file cannot be read at all
};

std::optional<RepairedMidiFile> repairMidiFileBytes (const juce::MemoryBlock& original);
} // namespace tollvane::cli
