#pragma once

#include "engine/CaptureTransform.h"
#include "engine/PreviewNote.h"

#include <juce_core/juce_core.h>

#include <optional>

// The musician's work saved beside the eleven parameters: which loop the seed offset chose, the
// switches, and the capture as recorded. Two optional children of the state's root, so a state
// without them restores as before, and a release that knows only the parameters skips them:
//
//   <WORK seedOffset="6" transpose="12" captureOctave="-12" reverse="0" legato="1" locked="1"
//         lockedVariation="0.4" looping="1" source="1"/>
//   <CAPTURE lengthSteps="32" notes="0,2,60,0.7874016;4,2,63,0.5" variedWith="65,40,0.8,0,-12"/>
//
// Notes are start, length, pitch and velocity; floats are written in their shortest exact form,
// so what comes back is bit-identical. "variedWith" (density, variation, velocity gain, key,
// octave) is present when the capture list was a variation made with those inputs.
namespace tollvane::workstate
{
inline constexpr const char* kWorkTag = "WORK";
inline constexpr const char* kCaptureTag = "CAPTURE";

struct Settings
{
    int seedOffset = 0;
    int transposeSemitones = 0; // -24..60
    int captureOctaveSemitones = 0; // -24..24
    bool reverse = false;
    bool legato = false;
    bool locked = false;
    float lockedVariation = -1.0f; // normalised "variation" held while locked, -1 when not
    bool looping = false;
    int source = 0; // 1: the capture is the active source
};

struct Capture
{
    NoteList recorded; // none: no capture
    int lengthSteps = kStepsPerBar; // whole bars, at most the capture limit
    std::optional<CaptureTransformInputs> variedWith;
};

// A seed offset beyond this is refused, so that GENERATE's steps can never overflow it.
inline constexpr int kSeedOffsetLimit = 1 << 30;

// Appends the sections to the root of a state about to be written. No capture: no CAPTURE section.
void appendTo (juce::XmlElement& root, const Settings& settings, const Capture& capture);

// What a restored state says about the work. Each section is taken whole or refused whole; a
// refused section changes nothing, and the parameters restore all the same.
struct Reading
{
    enum class Section
    {
        absent,
        refused,
        valid
    };

    Section work = Section::absent;
    Settings settings;
    Section capture = Section::absent;
    Capture captured;
};

// Reads both sections and removes them from `root`, so the parameter tree never holds them.
Reading takeFrom (juce::XmlElement& root);
} // namespace tollvane::workstate
