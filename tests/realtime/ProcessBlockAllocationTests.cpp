// Proves that the block callback neither allocates nor frees memory on the audio thread once the
// processor is warmed up, across every path the block can take.
#include "realtime/AllocationCounter.h"
#include "unit/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

using tollvane::NoteList;
using tollvane::test::at;

namespace
{
juce::MidiMessage longSysEx (int offset)
{
    juce::uint8 payload[96];
    for (size_t i = 0; i < sizeof (payload); ++i)
        payload[i] = (juce::uint8) (i * 7 % 128);
    return at (juce::MidiMessage::createSysExMessage (payload, (int) sizeof (payload)), offset);
}

// A dense looping pattern: four-note chords on every step, the last ones crossing the loop end.
NoteList densePattern (int firstPitch)
{
    NoteList notes;
    for (int step = 0; step < 16; ++step)
        for (int voice = 0; voice < 4; ++voice)
            notes.push_back ({ step, step == 15 ? 3 : 1, firstPitch + voice * 4 + step % 3, 0.3f + 0.05f * (float) voice });
    return notes;
}

// Twelve notes on every step, each voice moving by a semitone from one step to the next, so that
// twelve notes end and twelve start on every step; the last step's notes run over the loop end.
NoteList twelveVoicePattern (int firstPitch)
{
    NoteList notes;
    for (int step = 0; step < 16; ++step)
        for (int voice = 0; voice < 12; ++voice)
            notes.push_back ({ step, step == 15 ? 2 : 1, firstPitch + voice * 3 + step % 2, 0.4f + 0.04f * (float) voice });
    return notes;
}

// The host's song, moved on by every block while it plays.
class SongPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        if (threeFour)
            info.setTimeSignature (TimeSignature { 3, 4 });
        return info;
    }

    void advance (int samples, double sampleRate)
    {
        if (playing)
            ppq += samples * bpm / 60.0 / sampleRate;
    }

    void rewind()
    {
        playing = threeFour = false;
        bpm = 120.0;
        ppq = 0.0;
    }

    bool playing = false, threeFour = false;
    double bpm = 120.0, ppq = 0.0;
};

struct Totals
{
    long allocations = 0, frees = 0, blocks = 0, followedBlocks = 0;
    int mostNotesSent = 0; // the most notes the MIDI edition had sounding downstream at once

    Totals& operator+= (const Totals& other)
    {
        allocations += other.allocations;
        frees += other.frees;
        blocks += other.blocks;
        followedBlocks += other.followedBlocks;
        mostNotesSent = std::max (mostNotesSent, other.mostNotesSent);
        return *this;
    }
};

// Host side of the scenario: message-thread changes happen between blocks, uncounted; only the
// processBlock calls themselves are counted.
class Scenario
{
public:
    explicit Scenario (QuillfenPluginAudioProcessor& p) : processor (p), host (p) { processor.setPlayHead (&song); }

    Totals run()
    {
        totals = {};
        auto& p = processor;

        tollvane::test::publishPattern (p, densePattern (48), 16);
        tollvane::test::startPlayback (p, true);
        blocks (200);

        // A new pattern while playing: the old list must not be freed by the audio thread.
        tollvane::test::publishPattern (p, densePattern (52), 16);
        blocks (20);
        p.regeneratePreviewPattern();
        p.setReverseMidiEnabled (! p.reverseMidiEnabled.load());
        blocks (40);

        p.transposeSemitones.store (p.transposeSemitones.load() == 0 ? 5 : 0);
        p.transposeNotesOffRequested.store (true);
        p.learnedCcNumbers[0].store (74);
        p.learnedCcNumbers[3].store (74);
        blocks (4, { at (juce::MidiMessage::controllerEvent (1, 74, 100), 3), at (juce::MidiMessage::controllerEvent (9, 1, 5), 9) });

        // Long SysEx from the host (a device dump), alone and among notes and pedals, while capturing.
        p.setMidiCaptureEnabled (true);
        blocks (3, { longSysEx (0), at (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 90), 5), longSysEx (40), at (juce::MidiMessage::controllerEvent (1, 64, 127), 41), at (juce::MidiMessage::noteOff (1, 61), 300) });
        p.setMidiCaptureEnabled (false);
        blocks (2, { longSysEx (0), at (juce::MidiMessage::controllerEvent (1, 64, 0), 1) });

        p.keyboardState.noteOn (1, 70, 0.9f); // the on-screen keyboard
        blocks (3);
        p.keyboardState.noteOff (1, 70, 0.0f);
        blocks (3);

        // The on-screen keyboard played into a capture.
        p.setMidiCaptureEnabled (true);
        p.keyboardState.noteOn (1, 72, 0.9f);
        blocks (2, { at (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 5) });
        p.keyboardState.noteOff (1, 72, 0.0f);
        blocks (2, { at (juce::MidiMessage::noteOff (1, 60), 5) });
        p.setMidiCaptureEnabled (false);
        blocks (2);

        p.stopPreviewPattern();
        blocks (3);

        p.setMidiCaptureEnabled (true);
        for (int i = 0; i < 20; ++i)
            blocks (1, { at (juce::MidiMessage::noteOn (1, 60 + i % 5, (juce::uint8) 90), 10), at (juce::MidiMessage::noteOn (2, 60 + (i + 1) % 5, (juce::uint8) 80), 100), at (juce::MidiMessage::noteOff (1, 60 + (i + 2) % 5), 300) });
        p.setMidiCaptureEnabled (false);
        blocks (2);
        p.syncCapturedMidiFromRealtime (false);

        p.capturedSourceSnapshot.publish (std::make_shared<const NoteList> (densePattern (40)));
        p.rebuildCapturedProcessedSnapshot();
        p.activeNoteSource.store (1);
        tollvane::test::startPlayback (p, true);
        blocks (20);
        p.activeNoteSource.store (0);

        // Listening for DETECT KEY: more notes than its window keeps (the ring wraps round), keys
        // clicked on the on-screen keyboard while the preview plays, keys held and then all ended
        // by a controller.
        tollvane::test::startPlayback (p, true);
        for (int i = 0; i < 300; ++i)
        {
            std::vector<juce::MidiMessage> chord;
            for (int voice = 0; voice < 8; ++voice)
            {
                chord.push_back (at (juce::MidiMessage::noteOn (1 + voice % 3, 40 + (i + voice * 5) % 48, (juce::uint8) 70), voice));
                chord.push_back (at (juce::MidiMessage::noteOff (1 + voice % 3, 40 + (i + voice * 5) % 48), 200 + voice));
            }
            blocks (1, chord);
        }
        for (int pitch = 62; pitch < 67; ++pitch)
            p.keyboardState.noteOn (1, pitch, 0.8f);
        blocks (2);
        for (int pitch = 62; pitch < 67; ++pitch)
            p.keyboardState.noteOff (1, pitch, 0.0f);
        blocks (2, { at (juce::MidiMessage::noteOn (1, 50, (juce::uint8) 90), 0), at (juce::MidiMessage::noteOn (3, 53, (juce::uint8) 90), 1) });
        blocks (1, { at (juce::MidiMessage::allNotesOff (1), 5) });
        p.stopPreviewPattern();
        blocks (3);

        // Host automation delivered on the audio thread reaches the parameters' listeners there.
        blocks (3, {}, [&p]
                { p.apvts.getParameter ("density")->setValueNotifyingHost (p.apvts.getParameter ("density")->getValue() > 0.5f ? 0.2f : 0.8f); });

        tollvane::test::setParameter (p, "audioBypass", 1.0f);
        blocks (5, { at (juce::MidiMessage::noteOn (1, 65, (juce::uint8) 90), 0) });
        tollvane::test::setParameter (p, "audioBypass", 0.0f);
        blocks (5);

        // Following the host's song: it takes over an audition, jumps, changes tempo and metre, stops.
        p.followHostTransport.store (true);
        tollvane::test::startPlayback (p, true);
        blocks (5);
        song.rewind();
        song.playing = true;
        blocks (100);
        song.ppq = 5.25;
        blocks (20);
        song.bpm = 174.0;
        song.threeFour = true;
        blocks (60);
        song.playing = false;
        blocks (3);
        p.followHostTransport.store (false);
        song.rewind();

        tollvane::test::setParameter (p, "playMode", (float) ((juce::roundToInt (p.apvts.getRawParameterValue ("playMode")->load()) + 1) % 4));
        tollvane::test::startPlayback (p, false); // one pass to its end, then the silencing block
        while (p.previewPlaying.load())
            blocks (1);
        blocks (2);
        return totals;
    }

    // The MIDI edition's own work: twelve voices' notes sent out, free-running and following the
    // host, and the ends of all of them sent at a bypass, a new loop, a jump, a stop and a restart.
    Totals runMidiOutput()
    {
        totals = {};
        auto& p = processor;
        const std::vector<juce::MidiMessage> trackNotes { at (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 90), 7), at (juce::MidiMessage::noteOff (2, 62), 9) };

        tollvane::test::publishPattern (p, twelveVoicePattern (40), 16);
        tollvane::test::startPlayback (p, true);
        blocks (100, trackNotes);
        tollvane::test::publishPattern (p, twelveVoicePattern (44), 16);
        blocks (10);
        bypassedBlocks (3, trackNotes);
        blocks (20);
        p.regeneratePreviewPattern();
        blocks (10);
        tollvane::test::publishPattern (p, twelveVoicePattern (40), 16);
        blocks (10);
        p.releaseResources();
        p.prepareToPlay (48000.0, host.buffer.getNumSamples());
        blocks (10);
        p.stopPreviewPattern();
        blocks (3);

        p.followHostTransport.store (true);
        song.rewind();
        song.playing = true;
        blocks (100, trackNotes);
        song.ppq = 3.25;
        blocks (20);
        bypassedBlocks (3);
        blocks (20);
        p.regeneratePreviewPattern();
        blocks (10);
        tollvane::test::publishPattern (p, twelveVoicePattern (44), 16);
        blocks (20);
        tollvane::test::setParameter (p, "audioBypass", 1.0f);
        blocks (10);
        tollvane::test::setParameter (p, "audioBypass", 0.0f);
        blocks (10);
        song.playing = false;
        blocks (3);
        p.followHostTransport.store (false);
        song.rewind();
        return totals;
    }

private:
    // Blocks the host bypasses, counted like the others.
    void bypassedBlocks (int numBlocks, const std::vector<juce::MidiMessage>& input = {})
    {
        for (int i = 0; i < numBlocks; ++i)
        {
            host.midi.clear();
            for (const auto& message : input)
                host.midi.addEvent (message, (int) message.getTimeStamp());

            ScopedAllocationCount count;
            processor.processBlockBypassed (host.buffer, host.midi);
            song.advance (host.buffer.getNumSamples(), 48000.0);
            totals.allocations += count.allocations();
            totals.frees += count.frees();
            ++totals.blocks;
            hearSentNotes();
        }
    }

    // What an instrument downstream of the MIDI edition has sounding after a block.
    void hearSentNotes()
    {
        for (const auto metadata : host.midi)
        {
            const auto* data = metadata.data;
            if (metadata.numBytes == 3 && (data[0] & 0xf0) == 0x90 && data[2] != 0)
                sentSounding[data[1]] = true;
            else if (metadata.numBytes == 3 && ((data[0] & 0xf0) == 0x80 || (data[0] & 0xf0) == 0x90))
                sentSounding[data[1]] = false;
        }
        const auto sounding = (int) std::count (sentSounding.begin(), sentSounding.end(), true);
        totals.mostNotesSent = std::max (totals.mostNotesSent, sounding);
    }

    // `onAudioThread` runs inside the counted part, before each block: what a host does there.
    void blocks (int numBlocks, const std::vector<juce::MidiMessage>& input = {}, const std::function<void()>& onAudioThread = {})
    {
        for (int i = 0; i < numBlocks; ++i)
        {
            host.midi.clear();
            for (const auto& message : input)
                host.midi.addEvent (message, (int) message.getTimeStamp());
            for (int channel = 0; channel < host.buffer.getNumChannels(); ++channel)
                juce::FloatVectorOperations::fill (host.buffer.getWritePointer (channel), 0.25f, host.buffer.getNumSamples());

            ScopedAllocationCount count;
            if (onAudioThread)
                onAudioThread();
            processor.processBlock (host.buffer, host.midi);
            song.advance (host.buffer.getNumSamples(), 48000.0);
            totals.allocations += count.allocations();
            totals.frees += count.frees();
            ++totals.blocks;
            totals.followedBlocks += processor.followingHost.load() ? 1 : 0;
            if (tollvane::sendsMidi (processor.edition))
                hearSentNotes();
        }
    }

    QuillfenPluginAudioProcessor& processor;
    tollvane::test::HostLoop host;
    SongPlayHead song;
    Totals totals;
    std::array<bool, 128> sentSounding {};
};
} // namespace

TEST (RealtimeAllocation, TheCounterSeesAllocationsAndFreesOfTheCountingThreadOnly)
{
    static void* volatile sink = nullptr;
    ScopedAllocationCount count;
    sink = new int (1);
    delete static_cast<int*> (sink);
    sink = ::operator new (64, std::align_val_t (64));
    ::operator delete (sink, std::align_val_t (64));

    std::thread other ([]
                       { sink = new std::vector<int> (100); delete static_cast<std::vector<int>*> (sink); });
    const auto beforeJoin = count.allocations(); // std::thread may allocate its state here
    other.join();

    EXPECT_GE (beforeJoin, 2);
    EXPECT_EQ (count.allocations(), beforeJoin) << "the other thread's allocations are not counted";
    EXPECT_GE (count.frees(), 2);
}

TEST (RealtimeAllocation, TheCounterSeesTheCAllocatorWhereItCanReplaceIt)
{
    if (! ScopedAllocationCount::countsCAllocator())
        GTEST_SKIP() << "AddressSanitizer owns malloc in this build";

    static void* volatile sink = nullptr;
    ScopedAllocationCount count;
    sink = std::malloc (16);
    sink = std::realloc (sink, 4096);
    std::free (sink);
    sink = std::calloc (4, 8);
    std::free (sink);
    EXPECT_EQ (count.allocations(), 3);
    EXPECT_EQ (count.frees(), 2);
}

TEST (RealtimeAllocation, ProcessBlockNeitherAllocatesNorFreesAfterWarmUp)
{
    QuillfenPluginAudioProcessor processor;
    Scenario scenario (processor);
    scenario.run(); // warm-up: first use of everything

    const auto totals = scenario.run();
    EXPECT_GT (totals.blocks, 400);
    EXPECT_GE (totals.followedBlocks, 180) << "the host's song drove the preview";
    EXPECT_EQ (totals.allocations, 0);
    EXPECT_EQ (totals.frees, 0);
}

TEST (RealtimeAllocation, TheMidiEditionsBlocksNeitherAllocateNorFreeAfterWarmUp)
{
    QuillfenPluginAudioProcessor processor (tollvane::PluginEdition::midiOutput);
    Scenario scenario (processor);
    scenario.run(); // warm-up: first use of everything
    scenario.runMidiOutput();

    auto totals = scenario.run();
    totals += scenario.runMidiOutput();
    EXPECT_GT (totals.blocks, 800);
    EXPECT_GE (totals.followedBlocks, 350) << "the host's song drove the preview";
    EXPECT_GE (totals.mostNotesSent, 12) << "twelve notes sounded downstream at once";
    EXPECT_EQ (totals.allocations, 0);
    EXPECT_EQ (totals.frees, 0);
}
