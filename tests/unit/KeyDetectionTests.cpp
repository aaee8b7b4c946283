// DETECT KEY's estimate: known music played into the real processor, and the window it listens to.
#include "unit/KeyDetectionPlayer.h"

#include "engine/KeyDetection.h"
#include "processor/ParameterIds.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace tollvane::test;

namespace
{
constexpr double kSampleRate = 48000.0;

struct PlayedKey
{
    tollvane::KeyEstimate estimate;
    std::string key; // what KEY would read, "-" when refused
};

PlayedKey keyOf (const tollvane::KeyEstimate& e) { return { e, e.found() ? tollvane::pitchClassName (e.best.generatorKey()) : std::string ("-") }; }

std::ostream& operator<< (std::ostream& os, const PlayedKey& k)
{
    const auto& e = k.estimate;
    return os << k.key << " (" << e.notes << " notes, " << e.pitchClasses << " pitch classes; " << tollvane::keyName (e.best) << " "
              << e.best.correlation << ", runner-up " << tollvane::keyName (e.runnerUp) << " " << e.runnerUp.correlation << ")";
}

// A processor that only listens: the track's audio passes through, so no voice is rendered.
struct ListeningProcessor
{
    explicit ListeningProcessor (double bpm = 120.0, int blockSize = 4800) : playHead (bpm), host ((processor.setPlayHead (&playHead), processor), kSampleRate, blockSize)
    {
        setParameter (processor, tollvane::ParameterIds::audioBypass, 1.0f);
    }

    void play (const char* music, double bpm = 120.0)
    {
        const KeyCase phrase { "", music, 1, "", 0, "", false, bpm };
        playInto (host, noteEventsOf (notesOf (phrase), bpm, kSampleRate));
    }

    void silence (double seconds)
    {
        for (double t = 0.0; t < seconds; t += host.buffer.getNumSamples() / kSampleRate)
            host.process();
    }

    QuillfenPluginAudioProcessor processor;
    FixedTempoPlayHead playHead;
    HostLoop host;
};

const char* const kDMinorPhrase = "D4 F4 A4 D5 C#5 D5 A4 F4 G4 A#4 A4 G4 F4 E4 D4:2";
} // namespace

TEST (KeyDetection, KnownMusicPlayedIntoTheProcessorGivesItsKey)
{
    for (const auto& c : keyCases())
    {
        SCOPED_TRACE (c.name);
        ListeningProcessor listener (c.bpm);
        playInto (listener.host, noteEventsOf (notesOf (c), c.bpm, kSampleRate));
        const auto played = keyOf (listener.processor.estimatePlayedKey());

        if (c.ambiguous)
            std::cout << "[ ambiguous ] " << c.name << ": " << played << "\n";
        else
            EXPECT_EQ (played.key, c.expectedKey) << played;
    }
}

TEST (KeyDetection, TheOnScreenKeyboardCountsAndThePreviewDoesNot)
{
    // The preview loops E major chords the whole time; the musician plays D minor on the keyboard.
    ListeningProcessor listener (120.0, 2400);
    auto& p = listener.processor;
    tollvane::NoteList chords;
    for (int step = 0; step < 16; step += 4)
        for (const auto pitch : { 52, 56, 59, 64 })
            chords.push_back ({ step, 4, pitch, 0.9f });
    publishPattern (p, chords, 16);
    startPlayback (p, true);

    const KeyCase phrase { "", kDMinorPhrase, 1, "", 0, "", false, 120.0 };
    const auto blockSize = (juce::int64) listener.host.buffer.getNumSamples();
    juce::int64 clock = 0;
    for (const auto& e : noteEventsOf (notesOf (phrase), 120.0, kSampleRate))
    {
        for (; clock + blockSize <= e.sample; clock += blockSize)
            listener.host.process();
        if (e.on)
            p.keyboardState.noteOn (1, e.pitch, (float) e.velocity / 127.0f);
        else
            p.keyboardState.noteOff (1, e.pitch, 0.0f);
    }
    listener.host.process();

    EXPECT_EQ (keyOf (p.estimatePlayedKey()).key, "D");
}

TEST (KeyDetection, KeysStillDownCountUntilNow)
{
    // A G minor chord held for eight seconds outweighs the short D minor run before it.
    ListeningProcessor listener;
    listener.play ("D4:0.5 E4:0.5 F4:0.5 G4:0.5 A4:0.5 Bb4:0.5 C#5:0.5 D5:0.5");
    listener.host.process ({ at (juce::MidiMessage::noteOn (1, 43, (juce::uint8) 90), 0), at (juce::MidiMessage::noteOn (1, 55, (juce::uint8) 90), 0), at (juce::MidiMessage::noteOn (1, 58, (juce::uint8) 90), 0), at (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 90), 0) });
    listener.silence (8.0);
    EXPECT_EQ (keyOf (listener.processor.estimatePlayedKey()).key, "G") << keyOf (listener.processor.estimatePlayedKey());

    // All notes off ends them: 32 seconds later they have left the window (held, they would fill it).
    listener.host.process ({ at (juce::MidiMessage::allNotesOff (1), 0) });
    listener.play ("D4:0.5 E4:0.5 F4:0.5 G4:0.5 A4:0.5 Bb4:0.5 C#5:0.5 D5:0.5 A4:0.5 F4:0.5 D4:2", 120.0);
    listener.play ("D4:0.5 E4:0.5 F4:0.5 G4:0.5 A4:0.5 Bb4:0.5 C#5:0.5 D5:0.5 A4:0.5 F4:0.5 D4:2", 120.0);
    listener.play ("D4:0.5 E4:0.5 F4:0.5 G4:0.5 A4:0.5 Bb4:0.5 C#5:0.5 D5:0.5 A4:0.5 F4:0.5 D4:2", 120.0);
    listener.silence (22.0);
    EXPECT_EQ (keyOf (listener.processor.estimatePlayedKey()).key, "D") << keyOf (listener.processor.estimatePlayedKey());
}

TEST (KeyDetection, TheCaptureCountsWhileItIsTheSourceAndNothingNewWasPlayed)
{
    ListeningProcessor listener;
    auto& p = listener.processor;
    p.setMidiCaptureEnabled (true);
    listener.silence (0.2);
    listener.play ("G4 A#4 D5 G5 F#5 G5 D5 A#4 C5 D#5 D5 C5 A#4 A4 G4:2");
    p.setMidiCaptureEnabled (false);
    p.activeNoteSource.store (1);

    // Long after the take has left the window, the capture is still what the musician means.
    listener.silence (40.0);
    EXPECT_EQ (keyOf (p.estimatePlayedKey()).key, "G");

    // Something new played: what was played counts, not the capture.
    listener.play (kDMinorPhrase);
    EXPECT_EQ (keyOf (p.estimatePlayedKey()).key, "D");

    // A new capture of it is the source again, and nothing was played since.
    p.setMidiCaptureEnabled (true);
    listener.silence (0.2);
    listener.play ("E4 G4 B4 E5 D#5 E5 B4 G4 A4 C5 B4 A4 G4 F#4 E4:2");
    p.setMidiCaptureEnabled (false);
    listener.silence (40.0);
    EXPECT_EQ (keyOf (p.estimatePlayedKey()).key, "E");

    // The generated pattern as the source: the capture does not count, and the window is empty.
    p.activeNoteSource.store (0);
    EXPECT_EQ (keyOf (p.estimatePlayedKey()).key, "-");
}
