// Stopping a capture while the audio thread is inside its recording pass: the commit waits for a
// whole copy of the ring instead of committing an empty take.
#include "unit/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using tollvane::test::at;

TEST (CaptureCommit, WaitsForAWriterThatHoldsItsPassOpen)
{
    const int holdMilliseconds[] = { 0, 1, 5, 40 };
    for (const auto hold : holdMilliseconds)
    {
        SCOPED_TRACE ("write pass held " + std::to_string (hold) + " ms");
        QuillfenPluginAudioProcessor processor;
        tollvane::test::HostLoop loop (processor);
        processor.setMidiCaptureEnabled (true);
        loop.process ({ at (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0), at (juce::MidiMessage::noteOff (1, 60), 200) });
        loop.process ({ at (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 10), at (juce::MidiMessage::noteOff (1, 64), 300) });
        processor.syncCapturedMidiFromRealtime (false);
        ASSERT_EQ (processor.capturedNotes.size(), 2u);

        // The audio thread, frozen inside its recording pass while the user stops the capture.
        std::atomic<bool> passOpen { false };
        std::thread writer ([&]
                            {
                                processor.captureRing.beginWrite();
                                passOpen.store (true);
                                std::this_thread::sleep_for (std::chrono::milliseconds (hold));
                                processor.captureRing.endWrite(); });
        while (! passOpen.load())
            std::this_thread::yield();

        // A refresh during the pass keeps the last whole copy.
        processor.captureChanged.store (true);
        processor.syncCapturedMidiFromRealtime (false);
        EXPECT_EQ (processor.capturedNotes.size(), 2u);

        processor.setMidiCaptureEnabled (false);
        writer.join();

        ASSERT_EQ (processor.capturedRecordedNotes.size(), 2u);
        EXPECT_EQ (processor.capturedRecordedNotes[0].noteNumber, 60);
        EXPECT_EQ (processor.capturedRecordedNotes[1].noteNumber, 64);
        EXPECT_EQ (processor.capturedNotes, processor.capturedRecordedNotes);
        EXPECT_EQ (processor.getCapturedNotesSnapshot()->size(), 2u);
    }
}
