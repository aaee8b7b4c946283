#pragma once

#include "engine/PreviewNote.h"
#include "processor/PreviewPlayback.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tollvane
{
// The host's song position at a block's first sample, in sixteenth notes (four per quarter note).
struct HostBlockPosition
{
    double sixteenth = 0.0;
    double sixteenthsPerSample = 0.0;
    double barLength = 16.0; // sixteenths in one bar of the host's time signature
    double barStart = 0.0; // where a bar line lies, in sixteenths
    juce::int64 barIndex = 0; // which bar starts at barStart, counted from the song's start
};

// What the play head reports for following: whether it has a musical position (ppqPosition) at
// all, whether the song plays, and the position with the tempo and bars it implies.
struct HostTransportReading
{
    bool hasPosition = false; // a play head that reports a musical position
    bool playing = false;
    HostBlockPosition position;
};

HostTransportReading readHostTransport (const juce::AudioPlayHead* playHead, double sampleRate) noexcept;

// A stretch of the song over which the loop's step grows with the song's position: the loop step
// at `hostStart` is `loopStart`, and notes that would run past `loopLimit` are cut there. A rest
// plays nothing (a host bar longer than a pattern bar).
struct LoopRun
{
    double hostStart = 0.0;
    double hostEnd = 0.0;
    double loopStart = 0.0;
    double loopLimit = 0.0;
    bool rest = false;
};

// The run holding song position `sixteenth`. Each host bar plays one 16-step bar of the loop, the
// loop's bars in turn from the song's first bar: in 4/4 the loop runs on across its bar lines
// (its step is the song's sixteenth modulo the loop length); a shorter bar (3/4) ends the loop's
// bar early and a longer one (5/4) rests after its sixteenth step, so the loop's downbeat always
// falls on the song's.
LoopRun loopRunAt (const HostBlockPosition& grid, double sixteenth, int loopSteps) noexcept;

// What the following side remembers from one block to the next, on the audio thread.
struct HostFollowState
{
    bool following = false;
    double expectedSixteenth = 0.0; // where the next block starts if the song runs on
};

// One block of the preview driven by the host's transport: the note-offs and note-ons that fall on
// its samples (channel 1), sounding notes ended at a jump, a wrap or a host bar line, `active` kept
// up to date. Returns the loop's progress at the block end. Allocates nothing unless `midi` grows.
float scheduleHostBlock (const NoteList& notes, int loopSteps, const HostBlockPosition& position, int numSamples, juce::int64 earlyCutSamples, int transpose, HostFollowState& state, ActiveNotes& active, juce::MidiBuffer& midi) noexcept;

// The setting in the saved state: an attribute of the root element, which readers without it skip;
// absent, it means the edition's default (off for the instrument, on for the MIDI edition).
void writeFollowHostAttribute (juce::XmlElement& root, bool follows, bool followsByDefault);
bool readFollowHostAttribute (const juce::XmlElement& root, bool followsByDefault);
} // namespace tollvane
