// tollvane-dav generate, run as a separate process.
#include "engine/MidiExport.h"
#include "engine/PatternGenerator.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
// Runs the command-line tool's generate command as a child process. Its results are compared, byte
// for byte or note for note, with the pattern generator called in-process using the inputs each
// option should map to. expectedFile builds the preview MIDI file the tool should write. inputs
// packs plain values in PatternInputs' field order. The help test checks only that each option's
// name appears in the printed text.
struct CliRun
{
    juce::uint32 exitCode;
    juce::String output;
};

// Only standard output is captured, so the JSON printed by --json parses without diagnostic text
// mixed in.
CliRun runCli (const juce::StringArray& arguments)
{
    juce::StringArray command { TOLLVANE_CLI_PATH };
    command.addArray (arguments);
    juce::ChildProcess process;
    // 255 marks a tool that would not start, so the exit-code assertions fail instead of reading a
    // process that never ran.
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return { 255, {} };
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (20000);
    return { process.getExitCode(), output };
}

// Writes the file into memory so the comparison is against the exact bytes the tool should put on
// disk, transpose included.
juce::MemoryBlock expectedFile (const tollvane::PatternInputs& inputs, int transpose)
{
    const auto pattern = tollvane::generatePattern (inputs);
    juce::MidiFile midi;
    tollvane::buildPreviewMidiFile (pattern.notes, pattern.lengthSteps, midi, transpose);
    juce::MemoryOutputStream stream;
    midi.writeTo (stream);
    return stream.getMemoryBlock();
}

// Bars, key, section, style and mode are passed as indices and stored as floats in PatternInputs;
// offset stays an int.
tollvane::PatternInputs inputs (float density, float variation, float swing, float humanize, int bars, int key, int section, int style, int mode, int offset)
{
    return { density, variation, swing, humanize, (float) bars, (float) key, (float) section, (float) style, (float) mode, offset };
}
} // namespace

TEST (CliGenerate, OptionsInTheUsersWordsReachTheParameters)
{
    struct Case
    {
        const char* arguments;
        tollvane::PatternInputs inputs;
        int transpose;
    };
    // The expected inputs trace each mapping. Unset options give density 65, variation 40, swing
    // 20 and humanize 35. --bars 4, 8, 12 and 16 become 2, 3, 4 and 5. Keys A, Bb, c# and Gb
    // become 9, 10, 1 and 6. Sections chorus, drop and BREAK become 1, 2 and 3. --style n becomes
    // n - 1. --mode Chord, arp and mono become 0, 1 and 3, with 2 when unset. Names ignore case,
    // and --density 0.5 is taken as given.
    const Case cases[] = {
        { "", {}, 0 },
        { "--density 80 --variation 10 --swing 55 --humanize 100", inputs (80, 10, 55, 100, 0, 0, 0, 0, 2, 0), 0 },
        { "--bars 4 --key A --section chorus --style 3 --mode arp", inputs (65, 40, 20, 35, 2, 9, 1, 2, 1, 0), 0 },
        { "--bars 16 --key Bb --section BREAK --style 6 --mode Chord", inputs (65, 40, 20, 35, 5, 10, 3, 5, 0, 0), 0 },
        { "--bars 12 --key c# --section drop --mode mono --seed-offset 3", inputs (65, 40, 20, 35, 4, 1, 2, 0, 3, 3), 0 },
        { "--bars=8 --key=Gb --transpose=-7", inputs (65, 40, 20, 35, 3, 6, 0, 0, 2, 0), -7 },
        { "--transpose 12 --density 0.5", inputs (0.5f, 40, 20, 35, 0, 0, 0, 0, 2, 0), 12 },
    };

    const ScratchFolder scratch ("tollvane-cli");
    const auto& folder = scratch.get();
    ASSERT_TRUE (folder.isDirectory());
    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile ("loop.mid");
        juce::StringArray arguments { "generate", "--out", file.getFullPathName() };
        arguments.addTokens (c.arguments, false);
        // Empty tokens are dropped so the tool never receives a blank argument.
        arguments.removeEmptyStrings();

        const auto run = runCli (arguments);
        ASSERT_EQ (run.exitCode, 0u) << c.arguments;
        juce::MemoryBlock written;
        ASSERT_TRUE (file.loadFileAsData (written));
        // Any wrongly mapped option or transpose changes the file's bytes, so it shows up here.
        EXPECT_EQ (written, expectedFile (c.inputs, c.transpose)) << c.arguments;
    }
}

TEST (CliGenerate, JsonCarriesEveryNoteExactly)
{
    // These are the inputs the options below should yield: bars 8 is 3, key F is 5, chorus is 1,
    // style 5 is 4, mode stays 2 and the seed offset is 6.
    const auto expected = tollvane::generatePattern (inputs (72, 95, 38, 100, 3, 5, 1, 4, 2, 6));
    const auto run = runCli ({ "generate", "--json", "--bars", "8", "--key", "F", "--section", "chorus", "--style", "5", "--variation", "95", "--swing", "38", "--humanize", "100", "--density", "72", "--seed-offset", "6" });
    ASSERT_EQ (run.exitCode, 0u);

    const auto json = juce::JSON::parse (run.output);
    EXPECT_EQ ((int) json["lengthSteps"], expected.lengthSteps);
    const auto* notes = json["notes"].getArray();
    ASSERT_NE (notes, nullptr);
    ASSERT_EQ ((size_t) notes->size(), expected.notes.size());
    for (size_t i = 0; i < expected.notes.size(); ++i)
    {
        const auto& note = notes->getReference ((int) i);
        // The velocity is read as a double and narrowed to float, so the JSON must carry enough
        // digits to compare equal to the generated float.
        const tollvane::PreviewNote read { note["startStep"], note["lengthSteps"], note["noteNumber"], (float) (double) note["velocity"] };
        EXPECT_EQ (read, expected.notes[i]) << i;
    }
}

TEST (CliGenerate, HelpDescribesTheOptions)
{
    const auto run = runCli ({ "generate", "--help" });
    EXPECT_EQ (run.exitCode, 0u);
    for (const auto* option : { "--density", "--variation", "--swing", "--humanize", "--bars", "--key", "--section", "--style", "--mode", "--seed-offset", "--transpose", "--out", "--json" })
        EXPECT_TRUE (run.output.contains (option)) << option;
}
