// PLAY and STOP on the message thread, and what the next audio blocks make of them.
#include "unit/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using tollvane::test::HostLoop;
using tollvane::test::TimedEvent;

// PLAY resets state that was left part-way through a pass. The first block then plays step 0 at
// offset 0, not from sample 50000.
TEST (PreviewTransport, PlayRestartsFromTheLoopStart)
{
    QuillfenPluginAudioProcessor processor;
    HostLoop loop (processor);
    tollvane::test::publishPattern (processor, { { 0, 1, 60, 0.8f } }, 16);

    processor.previewPositionSamples.store (50000);
    processor.previewProgress.store (0.5f);
    processor.playPreviewPattern();

    EXPECT_TRUE (processor.previewPlaying.load());
    EXPECT_EQ (processor.previewPositionSamples.load(), 0);
    EXPECT_EQ (processor.previewProgress.load(), 0.0f);
    EXPECT_EQ (processor.statusText, juce::String ("Playing full piano roll"));
    EXPECT_EQ (tollvane::test::eventsOf (loop.process()), (std::vector<TimedEvent> { { 0, 0x90, 60, 102 } }));
}

// The note-on at offset 0 and the note-off at 300 form one complete note within one block.
// capturedNotes holds it as soon as PLAY returns, without another block.
TEST (PreviewTransport, PlayBringsARunningCaptureUpToDate)
{
    QuillfenPluginAudioProcessor processor;
    HostLoop loop (processor);
    processor.setMidiCaptureEnabled (true);
    // A note-on and note-off pair, so the capture sees a finished note.
    auto noteOn = juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100);
    auto noteOff = juce::MidiMessage::noteOff (1, 62);
    noteOff.setTimeStamp (300);
    loop.process ({ noteOn, noteOff });

    processor.playPreviewPattern();
    ASSERT_EQ (processor.capturedNotes.size(), 1u);
    EXPECT_EQ (processor.capturedNotes[0].noteNumber, 62);
}

// Four 512-sample blocks reach 2048, well inside the 8-step (48000-sample) note, so pitch 60 is
// still sounding when STOP lands.
TEST (PreviewTransport, StopRewindsAndSilencesOnceInTheNextBlock)
{
    QuillfenPluginAudioProcessor processor;
    HostLoop loop (processor);
    tollvane::test::publishPattern (processor, { { 0, 8, 60, 0.8f } }, 16);
    tollvane::test::startPlayback (processor, true);
    for (int i = 0; i < 4; ++i)
        loop.process();
    ASSERT_TRUE (processor.outputNoteActive[60]);

    // STOP changes the transport at once on the calling thread. The silencing itself waits for the
    // request flag to be read by the next block.
    processor.stopPreviewPattern();
    EXPECT_FALSE (processor.previewPlaying.load());
    EXPECT_TRUE (processor.previewNotesOffRequested.load());
    EXPECT_EQ (processor.previewPositionSamples.load(), 0);
    EXPECT_EQ (processor.previewProgress.load(), 0.0f);
    EXPECT_EQ (processor.statusText, juce::String ("Playback stopped"));

    // The silencing writes no note-off events to the output buffer. It clears the output marks and
    // the keyboard state, and it clears the request so that it acts only once.
    EXPECT_TRUE (tollvane::test::eventsOf (loop.process()).empty());
    EXPECT_FALSE (processor.previewNotesOffRequested.load());
    EXPECT_FALSE (processor.outputNoteActive[60]);
    EXPECT_FALSE (processor.keyboardState.isNoteOn (1, 60));
    EXPECT_EQ (processor.previewPositionSamples.load(), 0) << "the clock stands still while stopped";
}
