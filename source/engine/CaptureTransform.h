#pragma once

#include "engine/PreviewNote.h"

namespace tollvane
{
// What the capture transform reads from the knobs and the capture's octave shift.
struct CaptureTransformInputs
{
    float density = 65.0f; // "density", 0..100: how many notes get additions
    float variation = 40.0f; // "variation", 0..100: how much is added, and the random seed
    float velocityGain = 0.8f; // "velocity" / 100
    int key = 0; // 0..11, the scale new pitches snap to
    int transposeSemitones = 0; // the capture's octave shift, added to every pitch
};

// The pitch moved to the nearest tone of the major scale on `key`. The octave comes from the pitch
// itself, so a pitch class below the key lands an octave up (key 2: 61 snaps to 73).
int snapToKey (int pitch, int key) noexcept;

// A variation of the recorded notes: transposed and scaled copies of every note plus, for some of
// them, timing echoes, harmony notes and ornaments. Deterministic for equal inputs; the result is
// ordered by start step only.
NoteList transformCapture (const NoteList& recorded, const CaptureTransformInputs& inputs);
} // namespace tollvane
