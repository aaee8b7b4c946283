// tollvane-dav detect-key, run as a separate process on MIDI files written here.
#include "unit/KeyDetectionTable.h"

#include "support/ScratchFolder.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

namespace
{
// Runs the command-line tool's detect-key command as a child process against MIDI files built here
// from note-text parts, then checks its plain answer, its JSON and its exit codes. writeMidiFile
// turns each part into its own track and writes the file afresh. runCli starts the tool with the
// given arguments, reads everything it prints, then waits for it to exit and returns the exit code
// with the text. Both tests reuse one file name in a scratch folder, so each case replaces the
// previous take before the tool reads it.
struct CliRun
{
    // 255 when the tool could not be started at all; otherwise the code the child process
    // returned.
    juce::uint32 exitCode;
    juce::String output;
};

// Standard error is read too unless the run is to print JSON alone.
CliRun runCli (const juce::StringArray& arguments, bool readStandardError = true)
{
    // The tool's path comes first and each argument follows as its own entry, so no argument is
    // split or re-quoted.
    juce::StringArray command { TOLLVANE_CLI_PATH };
    command.addArray (arguments);
    juce::ChildProcess process;
    // Standard output is always captured. Standard error joins the same text only when asked for,
    // so the --json runs can be parsed whole.
    if (! process.start (command, juce::ChildProcess::wantStdOut | (readStandardError ? juce::ChildProcess::wantStdErr : 0)))
        return { 255, {} };
    // The output is read in full before the wait. The wait then allows up to 20 seconds before the
    // exit code is taken.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (20000);
    return { process.getExitCode(), output };
}

// One track per part, 960 ticks to the beat, as a sequencer would write them.
void writeMidiFile (const juce::File& file, const std::vector<const char*>& parts)
{
    juce::MidiFile midi;
    // At 960 ticks per quarter note, a note starting at beat 1.5 lands on tick 1440.
    midi.setTicksPerQuarterNote (960);
    for (const auto* part : parts)
    {
        // notesOf reads its note text from a KeyCase, so each part is wrapped in one, with the
        // part as the notes field.
        const tollvane::test::KeyCase music { "", part, 1, "", 0, "", false, 120.0 };
        juce::MidiMessageSequence track;
        for (const auto& n : tollvane::test::notesOf (music))
        {
            // Beats become ticks by multiplying by 960: a note at beat 2 lasting 0.5 beats runs
            // from tick 1920 to tick 2400.
            track.addEvent (juce::MidiMessage::noteOn (1, n.pitch, (juce::uint8) n.velocity), n.startBeat * 960.0);
            track.addEvent (juce::MidiMessage::noteOff (1, n.pitch), (n.startBeat + n.beats) * 960.0);
        }
        // Pairs each note-off with its note-on before the track is stored.
        track.updateMatchedPairs();
        midi.addTrack (track);
    }
    // The old take is deleted first because FileOutputStream writes after the end of an existing
    // file; without this each case would follow the previous one.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (midi.writeTo (stream));
}
} // namespace

TEST (CliDetectKey, PrintsTheKeyTheButtonChoosesForAllTracks)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> parts;
        const char* line; // the plain answer
        const char* key; // "key" in the JSON
        // The detector's own best key, which may differ from the key reported in "key", as in the
        // G major case.
        const char* detected;
    };
    const Case cases[] {
        // The melody alone is too short; the bass on its own track makes enough notes.
        { "D minor, melody and bass", { "D4 F4 A4 D5 C#5:2", "D2:2 A2:2 Bb2:2 A2:2" }, "D minor\n", "D", "D minor" },
        { "G major",
          { "D5 G4:0.5 A4:0.5 B4:0.5 C5:0.5 D5 G4 G4 E5 C5:0.5 D5:0.5 E5:0.5 F#5:0.5 G5 G4 G4 C5 D5:0.5 C5:0.5 B4:0.5 A4:0.5 B4 "
            "C5:0.5 B4:0.5 A4:0.5 G4:0.5 F#4 G4:0.5 A4:0.5 B4:0.5 G4:0.5 A4:3" },
          "E minor (heard G major, its relative major)\n",
          "E",
          "G major" },
    };

    // One scratch folder and one file name serve every case; writeMidiFile rewrites the file
    // before each run.
    const ScratchFolder scratch ("tollvane-detect-key");
    const auto file = scratch.get().getChildFile ("take.mid");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeMidiFile (file, c.parts);

        const auto plain = runCli ({ "detect-key", "--in", file.getFullPathName() });
        EXPECT_EQ (plain.exitCode, 0u) << plain.output;
        EXPECT_EQ (plain.output, c.line);

        // Standard error is left out so that no diagnostic text can break the JSON parse.
        const auto json = runCli ({ "detect-key", "--in", file.getFullPathName(), "--json" }, false);
        EXPECT_EQ (json.exitCode, 0u) << json.output;
        const auto parsed = juce::JSON::parse (json.output);
        EXPECT_EQ (parsed["key"].toString(), c.key);
        EXPECT_EQ (parsed["detected"]["key"].toString(), c.detected);
        // The best correlation must beat the runner-up's, and the runner-up's must lie above -1,
        // the bottom of a correlation's range.
        const auto best = (double) parsed["detected"]["correlation"];
        const auto second = (double) parsed["runnerUp"]["correlation"];
        EXPECT_GT (best, second);
        EXPECT_GT (second, -1.0);
        EXPECT_NE (parsed["runnerUp"]["key"].toString(), "") << json.output;
    }
}

TEST (CliDetectKey, TooLittleToGoOnAndBadFilesAreRefused)
{
    const ScratchFolder scratch ("tollvane-detect-key");
    const auto file = scratch.get().getChildFile ("take.mid");

    writeMidiFile (file, { "D4 F4 A4 D5 C5:2" });
    const auto plain = runCli ({ "detect-key", "--in", file.getFullPathName() });
    EXPECT_EQ (plain.exitCode, 1u);
    EXPECT_TRUE (plain.output.startsWith ("tollvane-dav detect-key: Too few notes to tell the key: 5 heard")) << plain.output;
    const auto json = runCli ({ "detect-key", "--in", file.getFullPathName(), "--json" }, false);
    EXPECT_EQ (json.exitCode, 1u);
    EXPECT_TRUE (juce::JSON::parse (json.output)["key"].isVoid()) << json.output;

    // Text that opens with the MIDI header tag but holds nothing valid after it must fail to load,
    // giving exit code 2 rather than 1.
    ASSERT_TRUE (file.replaceWithText ("MThd, but not really"));
    const auto bad = runCli ({ "detect-key", "--in", file.getFullPathName() });
    EXPECT_EQ (bad.exitCode, 2u);
    EXPECT_TRUE (bad.output.startsWith ("tollvane-dav detect-key: ")) << bad.output;

    // A missing --in and an unknown option are refused with exit code 2, the same as an unreadable
    // file.
    EXPECT_EQ (runCli ({ "detect-key" }).exitCode, 2u);
    EXPECT_EQ (runCli ({ "detect-key", "--in", file.getFullPathName(), "--loud" }).exitCode, 2u);
}
