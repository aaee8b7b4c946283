#pragma once

#include <memory>
#include <vector>

namespace tollvane
{
// The one note record: time in sixteenth-note steps (16 to a 4/4 bar), pitch as a MIDI note
// number and loudness 0..1.
struct PreviewNote
{
    int startStep = 0;
    int lengthSteps = 1;
    int noteNumber = 60;
    float velocity = 0.8f;

    bool operator== (const PreviewNote& other) const noexcept
    {
        return startStep == other.startStep && lengthSteps == other.lengthSteps
               && noteNumber == other.noteNumber && velocity == other.velocity;
    }
    bool operator!= (const PreviewNote& other) const noexcept { return ! (*this == other); }
};

using NoteList = std::vector<PreviewNote>;
using NoteListPtr = std::shared_ptr<const NoteList>;

constexpr int kStepsPerBar = 16;
constexpr int kStepsPerBeat = 4;
} // namespace tollvane
