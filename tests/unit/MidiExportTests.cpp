// The exported MIDI files are read back with mido, a reader independent of JUCE.
#include "engine/MidiExport.h"
#include "processor/PluginProcessor.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

using tollvane::NoteList;

namespace
{
// One event from the mido dump; note and velocity stay at -1 for events with no note, such as
// end_of_track, so those compare equal only to other note-less events.
struct Event
{
    int tick;
    std::string type;
    int note = -1;
    int velocity = -1;

    bool operator== (const Event& other) const
    {
        return tick == other.tick && type == other.type && note == other.note && velocity == other.velocity;
    }
};

// Lets gtest print both sides when two event vectors differ.
std::ostream& operator<< (std::ostream& out, const Event& e)
{
    return out << "{" << e.tick << " " << e.type << " " << e.note << " " << e.velocity << "}";
}

Event on (int tick, int note, int velocity) { return { tick, "note_on", note, velocity }; }
// A note-off is always expected with velocity 0.
Event off (int tick, int note) { return { tick, "note_off", note, 0 }; }
Event endOfTrack (int tick) { return { tick, "end_of_track" }; }

// The file as mido sees it; every check of the file's shape that holds for all our exports is made here.
std::vector<Event> readWithMido (const juce::File& file)
{
    // Runs the Python interpreter named by TOLLVANE_PYTHON on the dump script from the source
    // tree, capturing only its stdout.
    juce::ChildProcess reader;
    const auto script = juce::File (TOLLVANE_SOURCE_DIR).getChildFile ("tests/scripts/midi_dump.py");
    if (! reader.start (juce::StringArray { TOLLVANE_PYTHON, script.getFullPathName(), file.getFullPathName() }, juce::ChildProcess::wantStdOut))
    {
        ADD_FAILURE() << "could not start the mido reader";
        return {};
    }
    const auto output = reader.readAllProcessOutput();
    // Waits at most 20 seconds; a nonzero exit code fails the test and prints whatever the script
    // wrote.
    reader.waitForProcessToFinish (20000);
    EXPECT_EQ (reader.getExitCode(), 0u) << output;

    const auto dump = juce::JSON::parse (output);
    // Every export must be a type 1 file at 960 ticks per beat, so one loop step is 240 ticks and
    // 16 steps end at 3840.
    EXPECT_EQ ((int) dump["type"], 1);
    EXPECT_EQ ((int) dump["ticks_per_beat"], 960);
    const auto* tracks = dump["tracks"].getArray();
    // On failure an empty vector is returned, so the caller's comparison against the expected
    // events fails as well.
    if (tracks == nullptr || tracks->size() != 1)
    {
        ADD_FAILURE() << "expected exactly one track: " << output;
        return {};
    }

    std::vector<Event> events;
    for (const auto& item : *tracks->getFirst().getArray())
    {
        Event event { (int) item["tick"], item["type"].toString().toStdString() };
        // Only note events carry a "note" property, and each one must report channel 1.
        if (item.hasProperty ("note"))
        {
            EXPECT_EQ ((int) item["channel"], 1);
            event.note = item["note"];
            event.velocity = item["velocity"];
        }
        events.push_back (event);
    }
    return events;
}

class MidiExport : public ::testing::Test
{
protected:
    // scratch is declared before folder, so the scratch folder exists when the reference to it is
    // bound.
    ScratchFolder scratch { "tollvane-export" };
    const juce::File& folder = scratch.get();

    void SetUp() override { ASSERT_TRUE (folder.isDirectory()); }

    juce::File writeBuilt (const NoteList& notes, int lengthSteps, int transpose)
    {
        juce::MidiFile midi;
        tollvane::buildPreviewMidiFile (notes, lengthSteps, midi, transpose);
        // A fresh name on each call keeps the cases of one test from overwriting each other's
        // files.
        const auto file = folder.getNonexistentChildFile ("built", ".mid");
        juce::FileOutputStream stream (file);
        EXPECT_TRUE (midi.writeTo (stream));
        return file;
    }
};

// The length and source list go in before the rebuild that derives the processed list from them,
// and only then does setting activeNoteSource to 1 make the capture what the export writes.
void publishCapture (QuillfenPluginAudioProcessor& processor, const NoteList& notes, int lengthSteps)
{
    processor.capturedLengthSteps.store (lengthSteps);
    processor.capturedSourceSnapshot.publish (std::make_shared<const NoteList> (notes));
    processor.rebuildCapturedProcessedSnapshot();
    processor.activeNoteSource.store (1);
}
} // namespace

TEST_F (MidiExport, WritesNotesOnChannelOneWithTheLoopAsTrackLength)
{
    struct Case
    {
        const char* name;
        NoteList notes;
        int lengthSteps, transpose;
        std::vector<Event> expected;
    };
    // Notes are start step, length in steps, pitch and velocity from 0 to 1. The velocity byte is
    // velocity times 127, rounded: 0.8 gives 101.6, so 102, and 0.5 gives 63.5, rounded to the
    // even 64; 0.003 and 0.0 round to 0 and are raised to 1. Transposed pitches are clamped, so
    // 120 + 12 becomes 127 and 5 - 12 becomes 0. The note at step 12 lasting 8 is cut at 3840, and
    // notes starting at step 16 or later are dropped.
    const Case cases[] = {
        { "one note, end of track at the loop end", { { 0, 4, 60, 1.0f } }, 16, 0, { on (0, 60, 127), off (960, 60), endOfTrack (3840) } },
        { "empty list", {}, 16, 0, { endOfTrack (3840) } },
        { "empty two-bar list", {}, 32, 0, { endOfTrack (7680) } },
        { "velocity bytes: 0.2 is 25, halves to even, never 0",
          { { 0, 1, 60, 0.2f }, { 1, 1, 61, 0.5f }, { 2, 1, 62, 0.003f }, { 3, 1, 63, 0.0f } },
          16,
          0,
          { on (0, 60, 25), off (240, 60), on (240, 61, 64), off (480, 61), on (480, 62, 1), off (720, 62), on (720, 63, 1), off (960, 63), endOfTrack (3840) } },
        { "transposed up, held at 127", { { 0, 1, 120, 0.8f }, { 1, 1, 60, 0.8f } }, 16, 12, { on (0, 127, 102), off (240, 127), on (240, 72, 102), off (480, 72), endOfTrack (3840) } },
        { "transposed down, held at 0", { { 0, 1, 5, 0.8f } }, 16, -12, { on (0, 0, 102), off (240, 0), endOfTrack (3840) } },
        { "same pitch touching: off before on",
          { { 0, 2, 60, 0.8f }, { 2, 2, 60, 0.8f } },
          16,
          0,
          { on (0, 60, 102), off (480, 60), on (480, 60, 102), off (960, 60), endOfTrack (3840) } },
        { "chord: list order at a shared tick",
          { { 0, 2, 64, 0.8f }, { 0, 2, 60, 0.8f } },
          16,
          0,
          { on (0, 64, 102), on (0, 60, 102), off (480, 64), off (480, 60), endOfTrack (3840) } },
        { "zero length still gets a tick", { { 3, 0, 60, 0.8f } }, 16, 0, { on (720, 60, 102), off (721, 60), endOfTrack (3840) } },
        { "notes past the loop end are cut there",
          { { 12, 8, 60, 0.8f }, { 15, 1, 64, 0.8f }, { 16, 2, 62, 0.8f }, { 20, 4, 67, 0.8f } },
          16,
          0,
          { on (2880, 60, 102), on (3600, 64, 102), off (3840, 60), off (3840, 64), endOfTrack (3840) } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (readWithMido (writeBuilt (c.notes, c.lengthSteps, c.transpose)), c.expected) << c.name;
}

TEST_F (MidiExport, WritesTheGeneratedPatternByDefault)
{
    QuillfenPluginAudioProcessor processor;
    // The transpose is applied to the default pattern, so each exported note_on pitch must be the
    // preview pitch plus 5, in preview order.
    processor.transposeSemitones.store (5);
    const auto file = folder.getChildFile ("pattern.mid");
    ASSERT_TRUE (processor.writePreviewMidiToFile (file));

    const auto events = readWithMido (file);
    ASSERT_FALSE (events.empty());
    EXPECT_EQ (events.back(), endOfTrack (16 * 240));

    std::vector<int> pitchesOn;
    for (const auto& event : events)
        if (event.type == "note_on")
            pitchesOn.push_back (event.note);
    std::vector<int> expected;
    for (const auto& note : *processor.getPreviewNotesSnapshot())
        expected.push_back (note.noteNumber + 5);
    EXPECT_EQ (pitchesOn, expected);
}

TEST_F (MidiExport, WritesTheCaptureWhenItIsTheActiveSource)
{
    QuillfenPluginAudioProcessor processor;
    // A 32-step capture: velocity 0.5 gives 64, the note at step 30 lasting 4 is cut at the loop
    // end 7680, and the note at step 33 lies past the loop and is not written.
    publishCapture (processor, { { 0, 4, 60, 0.5f }, { 20, 4, 62, 1.0f }, { 30, 4, 64, 1.0f }, { 33, 1, 65, 1.0f } }, 32);

    const auto file = folder.getChildFile ("capture.mid");
    ASSERT_TRUE (processor.writePreviewMidiToFile (file));
    EXPECT_EQ (readWithMido (file),
               (std::vector<Event> { on (0, 60, 64), off (960, 60), on (4800, 62, 127), off (5760, 62), on (7200, 64, 127), off (7680, 64), endOfTrack (7680) }));

    // An empty 16-step capture shows that the track length follows capturedLengthSteps rather than
    // staying at 32.
    publishCapture (processor, {}, 16);
    ASSERT_TRUE (processor.writePreviewMidiToFile (file));
    EXPECT_EQ (readWithMido (file), (std::vector<Event> { endOfTrack (3840) }));
}

TEST_F (MidiExport, FileWriteReplacesCreatesAndReportsFailure)
{
    QuillfenPluginAudioProcessor processor;
    // Reference bytes from the builder with 16 steps and no transpose; the export of a new
    // processor must equal them byte for byte.
    juce::MemoryOutputStream expected;
    {
        juce::MidiFile midi;
        tollvane::buildPreviewMidiFile (*processor.getPreviewNotesSnapshot(), 16, midi, 0);
        midi.writeTo (expected);
    }

    const auto existing = folder.getChildFile ("old.mid");
    // The 12000-byte stale text is longer than the MIDI data, so byte equality afterwards shows
    // the old contents were replaced, not partly overwritten.
    ASSERT_TRUE (existing.replaceWithText (juce::String::repeatedString ("stale ", 2000)));
    ASSERT_TRUE (processor.writePreviewMidiToFile (existing));
    juce::MemoryBlock written;
    existing.loadFileAsData (written);
    EXPECT_EQ (written, expected.getMemoryBlock());

    // Neither folder exists yet, so the write must create the parent directories.
    const auto nested = folder.getChildFile ("new/deeper/loop.mid");
    EXPECT_TRUE (processor.writePreviewMidiToFile (nested));
    EXPECT_TRUE (nested.existsAsFile());

    EXPECT_FALSE (processor.writePreviewMidiToFile (folder)); // a directory cannot be opened as a file
}

TEST_F (MidiExport, ClipboardHoldsTheFileAsBase64Text)
{
    // Without a DISPLAY variable the system clipboard is unavailable, so the test is skipped.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "the clipboard needs a display";

    QuillfenPluginAudioProcessor processor;
    const auto file = folder.getChildFile ("clip.mid");
    ASSERT_TRUE (processor.writePreviewMidiToFile (file));
    juce::MemoryBlock fileBytes;
    file.loadFileAsData (fileBytes);

    // The clipboard must hold the same bytes the file write produced, encoded as Base64 text.
    processor.copyPreviewMidiToClipboard();
    juce::MemoryBlock clipboardBytes;
    ASSERT_TRUE (clipboardBytes.fromBase64Encoding (juce::SystemClipboard::getTextFromClipboard()));
    EXPECT_EQ (clipboardBytes, fileBytes);
}
