// Ending a capture on the message thread while the audio thread keeps running blocks, as in a
// host: the chord still held at the stop must be in the commit, and once the audio thread has
// closed it too, in the captured notes exactly once. Run under ThreadSanitizer (make unit-tsan)
// this also checks the held notes' hand-over for data races.
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace
{
// A host's audio thread that strikes a chord in its first block and holds it.
class ChordHoldingAudioThread
{
public:
    explicit ChordHoldingAudioThread (QuillfenPluginAudioProcessor& p)
        : processor (p), worker ([this]
                                 { run(); }) {}

    ~ChordHoldingAudioThread()
    {
        stop.store (true);
        worker.join();
    }

    std::atomic<long> blocks { 0 };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);

        while (! stop.load())
        {
            midi.clear();
            if (blocks.load() == 0)
                for (auto pitch : { 48, 52, 55 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, pitch, (juce::uint8) 100), 0);
            buffer.clear();
            processor.processBlock (buffer, midi);
            blocks.fetch_add (1);
            std::this_thread::yield();
        }
    }

    QuillfenPluginAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::thread worker;
};

std::multiset<int> pitchesOf (const tollvane::NoteList& notes)
{
    std::multiset<int> pitches;
    for (const auto& note : notes)
        pitches.insert (note.noteNumber);
    return pitches;
}

void waitForBlocks (const ChordHoldingAudioThread& audio, long count)
{
    const auto target = audio.blocks.load() + count;
    while (audio.blocks.load() < target)
        std::this_thread::yield();
}
} // namespace

TEST (CaptureStopThreading, AChordHeldAtTheStopIsCommittedWhileTheAudioThreadRuns)
{
    const std::multiset<int> chord { 48, 52, 55 };

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        QuillfenPluginAudioProcessor processor;
        processor.prepareToPlay (44100.0, 256);
        processor.setMidiCaptureEnabled (true);
        ChordHoldingAudioThread audio (processor);
        waitForBlocks (audio, 40 + round);

        processor.setMidiCaptureEnabled (false);
        EXPECT_EQ (pitchesOf (processor.capturedRecordedNotes), chord);

        // The audio thread's flush closes the same notes; the next sync shows them once each.
        waitForBlocks (audio, 3);
        processor.syncCapturedMidiFromRealtime (false);
        EXPECT_EQ (pitchesOf (processor.capturedNotes), chord);
        for (const auto& note : processor.capturedNotes)
            EXPECT_GE (note.lengthSteps, 1);
    }
}
