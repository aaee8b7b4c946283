#pragma once

#include "engine/CaptureTransform.h"
#include "engine/PreviewNote.h"

#include <optional>

namespace tollvane
{
// One capture as the musician has it: the recording, the list shown and played (the recording or
// a variation of it), the loop length and whether it was the active source.
struct CaptureTake
{
    NoteList recorded;
    NoteList notes;
    std::optional<CaptureTransformInputs> variedWith; // the inputs that made `notes`, if varied
    int lengthSteps = kStepsPerBar;
    int source = 0;

    bool isEmpty() const noexcept { return recorded.empty() && notes.empty(); }
};
} // namespace tollvane
