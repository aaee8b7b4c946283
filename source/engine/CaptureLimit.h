#pragma once

#include "engine/PreviewNote.h"

namespace tollvane
{
// The longest capture: 16 bars of sixteenth-note steps. The audio thread records nothing past it,
// so a session that the editor stops a moment later still ends on the 16th bar line.
inline constexpr int kCaptureLimitSteps = 16 * kStepsPerBar;
} // namespace tollvane
