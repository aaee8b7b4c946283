// The MIDI edition driven as a host drives it: what processBlock leaves in the host's MIDI buffer
// is the plug-in's output, and an instrument downstream must hear exactly the loop's notes, with
// every note it was sent ended once, whatever the host or the user does meanwhile.
#include "unit/HostSongSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

using tollvane::PluginEdition;
using tollvane::test::at;
using tollvane::test::TimedEvent;

using namespace tollvane::test::song;

namespace
{
// Every processor and Song in this file is built as the MIDI-output edition. The last two tests
// set it against a default-built processor, which is the instrument.
constexpr auto kEdition = PluginEdition::midiOutput;

// The instrument downstream, reading the output in order: a note-on must start a silent pitch and
// a note-off end a sounding one, all on channel 1; anything else is a fault.
struct DownstreamInstrument
{
    // Walks the events in order, keeping one flag per pitch. A note-on with velocity above zero
    // must find its pitch silent, and a note-off must find it sounding. Anything else lands in
    // faults with its event printed: a velocity-zero note-on, a controller, or a note whose status
    // is not kOn or kOff. One list therefore reports every problem at once.
    void hear (const std::vector<TimedEvent>& events)
    {
        for (const auto& event : events)
        {
            // A reference into the array, so the assignments below update the stored flag for this
            // pitch.
            auto& pitch = sounding[(size_t) event.pitch];
            const auto describe = [&event] (const char* fault)
            {
                std::ostringstream text;
                text << fault << " " << event;
                return text.str();
            };
            if (event.status == kOn && event.velocity > 0)
            {
                if (pitch)
                    faults.push_back (describe ("note-on for a sounding pitch"));
                pitch = true;
            }
            else if (event.status == kOff)
            {
                if (! pitch)
                    faults.push_back (describe ("note-off without a note-on"));
                pitch = false;
            }
            else
                faults.push_back (describe ("not a channel-1 note"));
        }
    }

    // Returns the pitches still sounding in ascending order, so tests can compare them with a
    // sorted literal such as { 69, 71 }.
    std::vector<int> soundingPitches() const
    {
        std::vector<int> pitches;
        for (int pitch = 0; pitch < 128; ++pitch)
            if (sounding[(size_t) pitch])
                pitches.push_back (pitch);
        return pitches;
    }

    // Value-initialised to all false, so nothing sounds before the first event.
    std::array<bool, 128> sounding {};
    std::vector<std::string> faults;
};

// The host's own notes and a controller on its track, in every block: the edition must not echo them.
std::vector<juce::MidiMessage> trackNotes()
{
    // Pitches 30 and 31 are not the loop's notes and never get a note-off. Any echo therefore
    // shows up as an extra event in the output and as a pitch left sounding downstream.
    return { at (juce::MidiMessage::noteOn (1, 30, (juce::uint8) 100), 0),
             at (juce::MidiMessage::controllerEvent (1, 7, 90), 1),
             at (juce::MidiMessage::noteOn (2, 31, (juce::uint8) 100), 2) };
}

// A block the host bypasses, on the song's clock.
std::vector<TimedEvent> bypassedBlock (Song& song, const std::vector<juce::MidiMessage>& input = {})
{
    // Mirrors a normal block but calls processBlockBypassed. The input is placed at each message's
    // own time stamp, and the output is read at the song's clock and appended to played. The
    // clock, and the host head while playing, then advance by one buffer so later blocks stay on
    // the same timeline.
    auto& midi = song.loop.midi;
    midi.clear();
    for (const auto& message : input)
        midi.addEvent (message, (int) message.getTimeStamp());
    song.processor.processBlockBypassed (song.loop.buffer, midi);
    const auto events = tollvane::test::eventsOf (midi, song.clock);
    song.played.insert (song.played.end(), events.begin(), events.end());
    song.clock += song.loop.buffer.getNumSamples();
    if (song.head.playing)
        song.head.samplesIntoSegment += song.loop.buffer.getNumSamples();
    return events;
}

// Replays everything the song sent into a fresh instrument. It demands no faults, no pitch left
// sounding, and that the song itself reports nothing sounding.
void expectCleanOutput (Song& song)
{
    DownstreamInstrument downstream;
    downstream.hear (song.played);
    EXPECT_EQ (downstream.faults, std::vector<std::string> {});
    EXPECT_EQ (downstream.soundingPitches(), std::vector<int> {}) << "left sounding";
    EXPECT_FALSE (song.anythingSounds());
}
} // namespace

// 36 songs: three tempos, four block sizes (441 is not a power of two) and three start points.
// Each plays 2.2 loops' worth of samples, so the loop wraps twice, with the host's notes fed into
// every block. Both sides are sorted, so events at the same sample may come in any order.
TEST (MidiEditionOutput, SendsTheLoopsNotesAtTheSongsSamplesAndNothingElse)
{
    const double starts[] = { 0.0, 6.0, 1.375 }; // the song's start, mid-bar, inside the note at step 5
    for (const auto bpm : { 120.0, 97.3, 174.0 })
        for (const auto blockSize : { 64, 441, 512, 4096 })
            for (const auto start : starts)
            {
                SCOPED_TRACE (juce::String (bpm) + " BPM, blocks of " + juce::String (blockSize) + ", from quarter " + juce::String (start));
                Song song (blockSize, kEdition);
                song.hostInput = trackNotes();
                song.play (start, bpm, (juce::int64) (2.2 * kLoopSteps * samplesPerSixteenth (bpm)));
                song.stop (2);
                EXPECT_EQ (sorted (song.played), sorted (song.reference.expected));
                expectCleanOutput (song);
            }
}

// One song goes through a seek, a tempo change while running, a wrap back to an earlier quarter, a
// stop and a restart at a new tempo. Its output must still equal the reference the Song keeps,
// with nothing left hanging.
TEST (MidiEditionOutput, FollowsSeeksStopsAndTempoChanges)
{
    for (const auto blockSize : { 64, 441, 4096 })
    {
        SCOPED_TRACE (blockSize);
        Song song (blockSize, kEdition);
        song.hostInput = trackNotes();
        song.play (0.0, 120.0, 40000);
        song.play (1.25, 120.0, 30000); // a seek onto the start of step 5
        song.play (std::nullopt, 174.0, 50000); // a tempo change, the song runs on
        song.play (7.5, 174.0, 30000); // a loop region wrapping back onto step 30
        song.stop (3);
        song.play (std::nullopt, 97.3, 60000); // on again where it stopped
        song.stop (2);
        EXPECT_EQ (sorted (song.played), sorted (song.reference.expected));
        expectCleanOutput (song);
    }
}

// Each case makes one change while two loop notes sound. It checks that both notes end at the very
// sample of the change, then that the rest of the song stays clean.
TEST (MidiEditionOutput, EveryNoteSentIsEndedOnceWhateverHappensWhileItSounds)
{
    // What plays the notes when the change comes: the host's song, or PLAY looping or for one pass.
    enum Drivers
    {
        following = 1,
        looping = 2,
        onePass = 4,
        // Bit flags, so a case can name several drivers: auditions is 6 and all is 7. Each case
        // runs once for every driver bit in its mask, giving 34 runs for these 14 cases.
        auditions = looping | onePass,
        all = following | auditions
    };
    struct Case
    {
        const char* name;
        int drivers;
        // Makes the change and runs the first block after it; returns that block's events.
        std::function<std::vector<TimedEvent> (Song&)> change;
    };
    // Every change ends with one ordinary block, whose events are searched below for the
    // note-offs.
    const auto nextBlock = [] (Song& s)
    { return s.processBlock(); };
    const Case cases[] = {
        { "the host stops", following, [&] (Song& s)
          { s.head.playing = false; return nextBlock (s); } },
        { "the host jumps", following, [&] (Song& s)
          { s.head.startSegment (1.25, 120.0); return nextBlock (s); } },
        { "following is switched off", following, [&] (Song& s)
          { s.processor.followHostTransport.store (false); return nextBlock (s); } },
        { "STOP", auditions, [&] (Song& s)
          { s.processor.stopPreviewPattern(); return nextBlock (s); } },
        { "the host's song takes over", auditions, [&] (Song& s)
          { s.head.startSegment (8.0, 120.0); s.head.playing = true; return nextBlock (s); } },
        { "a regenerated loop", all, [&] (Song& s)
          { s.processor.regeneratePreviewPattern(); return nextBlock (s); } },
        { "legato", all, [&] (Song& s)
          { s.processor.setLegatoEnabled (true); return nextBlock (s); } },
        { "reverse", all, [&] (Song& s)
          { s.processor.setReverseMidiEnabled (true); return nextBlock (s); } },
        { "a transposition", all, [&] (Song& s)
          {
              // The shift and the request to end sounding notes are stored together, before the
              // block runs.
              s.processor.transposeSemitones.store (3);
              s.processor.transposeNotesOffRequested.store (true);
              return nextBlock (s);
          } },
        { "the capture becomes the source", all, [&] (Song& s)
          { s.processor.activeNoteSource.store (1); return nextBlock (s); } },
        { "the track's audio switch", all, [&] (Song& s)
          { tollvane::test::setParameter (s.processor, "audioBypass", 1.0f); return nextBlock (s); } },
        { "a state restored", all, [&] (Song& s)
          {
              // A fresh edition's default state is saved and restored over the playing one.
              QuillfenPluginAudioProcessor other (kEdition);
              juce::MemoryBlock state;
              other.getStateInformation (state);
              s.processor.setStateInformation (state.getData(), (int) state.getSize());
              return nextBlock (s);
          } },
        { "releaseResources, then blocks again", all, [&] (Song& s)
          {
              // The same sample rate and block size are prepared again, so the next block runs as
              // before the release.
              s.processor.releaseResources();
              s.processor.prepareToPlay (kSampleRate, s.loop.buffer.getNumSamples());
              return nextBlock (s);
          } },
        { "the host bypasses the plug-in", all, [&] (Song& s)
          {
              // The bypassed blocks send the ends of the notes and nothing else.
              const auto first = bypassedBlock (s, trackNotes());
              // The host's notes go into the bypassed block too, yet it must carry only note-offs.
              // The second bypassed block must be empty, so each note-off is sent once and the
              // host's input is never echoed.
              EXPECT_TRUE (std::all_of (first.begin(), first.end(), [] (const TimedEvent& e)
                                        { return e.status == kOff; }));
              EXPECT_EQ (bypassedBlock (s, trackNotes()), std::vector<TimedEvent> {});
              return first;
          } },
    };

    for (const auto& c : cases)
        for (const auto driver : { following, looping, onePass })
        {
            // Skips drivers outside the case's mask.
            if ((c.drivers & driver) == 0)
                continue;
            SCOPED_TRACE (std::string (c.name) + (driver == following ? ", following the host" : driver == looping ? ", looping"
                                                                                                                   : ", one pass"));
            Song s (512, kEdition);
            s.hostInput = trackNotes();

            // Into step 31 of the loop, where the notes at 24 and 30 sound.
            const auto intoStep31 = (juce::int64) (31.05 * samplesPerSixteenth (120.0));
            // Following starts at quarter 5.5, which is step 22. Running 31.05 − 22 = 9.05
            // sixteenths of samples therefore reaches the same step 31.05 that the auditions reach
            // by running blocks until the clock passes that count.
            if (driver == following)
                s.play (5.5, 120.0, intoStep31 - (juce::int64) (22 * samplesPerSixteenth (120.0)));
            else
            {
                // The host is stopped so that PLAY, looping or for one pass, drives the notes
                // alone.
                s.head.playing = false;
                tollvane::test::startPlayback (s.processor, driver == looping);
                while (s.clock < intoStep31)
                    s.processBlock();
            }
            DownstreamInstrument before;
            before.hear (s.played);
            // Guards the setup: if the loop or the timing changes so that other pitches sound
            // here, the run stops before any change is judged.
            ASSERT_EQ (before.soundingPitches(), (std::vector<int> { 69, 71 }));

            // The note-offs must carry this exact sample, so they must come in the first block
            // after the change and not a later one.
            const auto changedAt = s.clock;
            const auto events = c.change (s);
            for (const auto pitch : before.soundingPitches())
                EXPECT_NE (std::find (events.begin(), events.end(), TimedEvent { changedAt, kOff, pitch, 0 }), events.end())
                    << pitch << " ends at once";

            // On for more than a pass (a single pass ends on its own), then everything stops.
            for (int block = 0; block < 400; ++block)
                s.processBlock();
            // Stops both the host and the preview, then runs two more blocks so that any note ends
            // still owed can go out before the final check.
            s.head.playing = false;
            s.processor.stopPreviewPattern();
            s.processBlock();
            s.processBlock();
            expectCleanOutput (s);
        }
}

TEST (MidiEditionOutput, TheHostsNotesAreCapturedButNotSentOn)
{
    Song song (512, kEdition);
    // Capture stays on for the whole run, so the host's input is recorded while the output must
    // still carry only the loop.
    song.processor.setMidiCaptureEnabled (true);
    song.head.startSegment (0.0, 120.0);
    // A note-on on channel 1, a pitch wheel, a SysEx and a note-on on channel 3: none of these may
    // appear in the output.
    const std::vector<juce::MidiMessage> played {
        at (juce::MidiMessage::noteOn (1, 50, (juce::uint8) 100), 10),
        at (juce::MidiMessage::pitchWheel (1, 9000), 20),
        at (juce::MidiMessage::createSysExMessage ("\x01\x02\x03", 3), 30),
        at (juce::MidiMessage::noteOn (3, 55, (juce::uint8) 90), 40),
    };
    song.processBlock (played);
    for (int block = 0; block < 20; ++block)
        song.processBlock();
    // Ends both held notes so the capture closes them. The capture then holds 50 and 55, one from
    // each channel.
    song.processBlock ({ at (juce::MidiMessage::noteOff (1, 50), 5), at (juce::MidiMessage::noteOff (3, 55), 6) });
    song.processor.setMidiCaptureEnabled (false);
    song.stop (1);

    // Only the loop's notes went out: the first block carries the note at step 0 and nothing else.
    ASSERT_FALSE (song.played.empty());
    // The loop's step-0 note is pitch 60 at velocity 0.8, turned into a byte by velocityByte.
    EXPECT_EQ (song.played.front(), (TimedEvent { 0, kOn, 60, velocityByte (0.8f) }));
    expectCleanOutput (song);
    for (const auto& event : song.played)
        EXPECT_TRUE (event.pitch == 60 || event.pitch == 64) << event;

    std::vector<int> captured;
    for (const auto& note : song.processor.capturedRecordedNotes)
        captured.push_back (note.noteNumber);
    EXPECT_EQ (captured, (std::vector<int> { 50, 55 }));
}

TEST (MidiEditionOutput, TheAudioIsSilenceOrTheTracksOwnAndTheNotesFlowEitherWay)
{
    // Runs with the track's audio switch both on and off: the MIDI output must match the reference
    // both times.
    for (const auto trackAudio : { false, true })
    {
        SCOPED_TRACE (trackAudio ? "track's audio switch on" : "switch off");
        Song song (512, kEdition);
        tollvane::test::setParameter (song.processor, "audioBypass", trackAudio ? 1.0f : 0.0f);
        const int blocks = 200; // notes 60 and 64 start and end
        song.head.startSegment (0.0, 120.0);
        // The reference is built for the same 200 blocks of 512 samples, from quarter 0 at 120
        // BPM.
        song.reference.play (0, blocks * 512, 0.0, 120.0, false);

        auto& buffer = song.loop.buffer;
        for (int block = 0; block < blocks; ++block)
        {
            // Channel 0 carries a sine that continues across blocks and channel 1 a constant −0.3,
            // so passed-through audio can be told apart from silence and from swapped channels.
            for (int s = 0; s < 512; ++s)
            {
                buffer.setSample (0, s, 0.9f * std::sin (0.05f * (float) (s + block * 512)));
                buffer.setSample (1, s, -0.3f);
            }
            // The copy is taken before processing, since processBlock overwrites the buffer in
            // place.
            juce::AudioBuffer<float> input (buffer);
            song.loop.midi.clear();
            song.processor.processBlock (buffer, song.loop.midi);
            const auto events = tollvane::test::eventsOf (song.loop.midi, song.clock);
            song.played.insert (song.played.end(), events.begin(), events.end());
            song.clock += 512;
            // Advanced by hand because processBlock is called directly rather than through the
            // Song.
            song.head.samplesIntoSegment += 512;

            // With the switch on, every sample must come back unchanged; with it off, every sample
            // must be exactly zero.
            for (int channel = 0; channel < 2; ++channel)
                for (int s = 0; s < 512; ++s)
                    ASSERT_EQ (buffer.getSample (channel, s), trackAudio ? input.getSample (channel, s) : 0.0f);
        }
        EXPECT_EQ (sorted (song.played), sorted (song.reference.expected));
    }
}

TEST (MidiEditionOutput, FollowsTheHostByDefaultAndSavesTheSettingEitherWay)
{
    // Only the edition produces MIDI and follows the host by default; the instrument does neither.
    QuillfenPluginAudioProcessor edition (kEdition), instrument;
    EXPECT_EQ (edition.getName(), "Tollvane Dav MIDI");
    EXPECT_TRUE (edition.producesMidi());
    EXPECT_TRUE (edition.acceptsMidi());
    EXPECT_TRUE (edition.followHostTransport.load());
    EXPECT_EQ (instrument.getName(), "Tollvane Dav");
    EXPECT_FALSE (instrument.producesMidi());
    EXPECT_FALSE (instrument.followHostTransport.load());

    struct Case
    {
        const char* name;
        PluginEdition writer;
        bool follows;
        const char* attribute; // as saved; nullptr when left out
        PluginEdition reader;
        bool readsAs;
    };
    // The instrument leaves the attribute out, and the edition reads that as following, its own
    // default. The edition writes 0 or 1, which both editions read back as written.
    const Case cases[] = {
        { "the instrument's state without the setting, into the edition", PluginEdition::instrument, false, nullptr, kEdition, true },
        { "the edition's off", kEdition, false, "0", kEdition, false },
        { "the edition's on", kEdition, true, "1", kEdition, true },
        { "the edition's off, into the instrument", kEdition, false, "0", PluginEdition::instrument, false },
        { "the edition's on, into the instrument", kEdition, true, "1", PluginEdition::instrument, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuillfenPluginAudioProcessor writer (c.writer), reader (c.reader);
        writer.followHostTransport.store (c.follows);
        juce::MemoryBlock state;
        writer.getStateInformation (state);
        // The saved state is read back as XML to see exactly which attribute was written.
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->hasAttribute ("followHostTransport"), c.attribute != nullptr);
        if (c.attribute != nullptr)
            EXPECT_EQ (xml->getStringAttribute ("followHostTransport"), c.attribute);

        // The reader starts from the opposite value, so a restore that ignored the setting could
        // not pass.
        reader.followHostTransport.store (! c.readsAs);
        reader.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (reader.followHostTransport.load(), c.readsAs);
    }
}

TEST (MidiEditionOutput, TheInstrumentStillSoundsAndKeepsTheHostsMidi)
{
    QuillfenPluginAudioProcessor instrument;
    tollvane::test::HostLoop loop (instrument);
    tollvane::test::publishPattern (instrument, kLoop, kLoopSteps);
    tollvane::test::startPlayback (instrument, true);
    const std::vector<juce::MidiMessage> input { at (juce::MidiMessage::noteOn (2, 40, (juce::uint8) 100), 0), at (juce::MidiMessage::controllerEvent (1, 7, 90), 3) };

    // The host's events stay, the preview's join them (its note at step 0 after the host's at 0).
    const std::vector<TimedEvent> expected { { 0, 0x91, 40, 100 }, { 0, kOn, 60, velocityByte (0.8f) }, { 3, 0xb0, 7, 90 } };
    // The host's events stay in the buffer and the preview's are joined to them. At sample 0 the
    // host's note-on on channel 2 comes before the loop's note-on.
    EXPECT_EQ (tollvane::test::eventsOf (loop.process (input)), expected);
    float peak = 0.0f;
    for (int block = 0; block < 4; ++block)
    {
        // Later blocks each hold only the two host events, while the synthesiser's output rises
        // above 1e-3.
        EXPECT_EQ (tollvane::test::eventsOf (loop.process (input)).size(), 2u) << "no note of the loop starts or ends here";
        peak = std::max (peak, loop.buffer.getMagnitude (0, 512));
    }
    EXPECT_GT (peak, 1.0e-3f) << "its synthesiser plays";

    // No release of what was sent: it sends nothing.
    instrument.releaseResources();
    // After re-preparing, the first block again matches expected, including the loop's step-0
    // note, with no note-offs added.
    instrument.prepareToPlay (kSampleRate, 512);
    EXPECT_EQ (tollvane::test::eventsOf (loop.process (input)), expected);
}
