// tollvane-dav generate: the plug-in run headless, as an offline host would, writing its loop as
// a MIDI file and/or JSON.
#include "cli/Commands.h"
#include "cli/NoteListJson.h"
#include "cli/PatternOptions.h"
#include "processor/PluginProcessor.h"

#include <iostream>

namespace tollvane::cli
{
namespace
{
    struct GenerateOptions
    {
        PatternOptions pattern;
        std::optional<juce::File> midiFile;
        bool printJson = false;
    };

    // Refuses a target that cannot be written before anything is generated or written.
    std::optional<juce::File> checkedOutputFile (const std::string& path, UsageErrors& errors)
    {
        if (path.empty())
        {
            errors.report ("--out needs a file name");
            return std::nullopt;
        }
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
        if (file.isDirectory())
            errors.report ("cannot write " + path + ": it is a directory");
        else if (! file.getParentDirectory().isDirectory())
            errors.report ("cannot write " + path + ": its directory does not exist");
        else if (! file.hasWriteAccess())
            errors.report ("cannot write " + path + ": permission denied");
        else
            return file;
        return std::nullopt;
    }

    GenerateOptions parseGenerateOptions (ArgumentList& arguments, UsageErrors& errors)
    {
        GenerateOptions options;
        consumePatternOptions (arguments, options.pattern, errors);
        const auto out = arguments.takeValue ("--out", errors);
        options.printJson = arguments.takeFlag ("--json", errors);
        arguments.reportUnknown (errors);

        if (out && ! errors.any())
            options.midiFile = checkedOutputFile (*out, errors);
        if (! out && ! options.printJson && ! errors.any())
            errors.report ("nothing to write: give --out FILE and/or --json");
        return options;
    }
} // namespace

void printGenerateHelp (std::ostream& out)
{
    out << "usage: tollvane-dav generate [pattern options] [--out FILE.mid] [--json]\n"
           "\n"
           "Generates the plug-in's loop for the given settings and writes it as a Standard MIDI\n"
           "File (the same bytes as the plug-in's export) and/or prints it as JSON.\n"
           "\n"
           "pattern options:\n"
        << patternOptionsHelp()
        << "output:\n"
           "  --out FILE        write the loop as a MIDI file (replaced if it exists)\n"
           "  --json            print the loop length and notes as JSON on standard output\n";
}

int runGenerate (ArgumentList& arguments)
{
    UsageErrors errors;
    const auto options = parseGenerateOptions (arguments, errors);
    if (errors.any())
    {
        std::cerr << "tollvane-dav generate: " << errors.first() << " (see tollvane-dav generate --help)\n";
        return kExitUsage;
    }

    QuillfenPluginAudioProcessor processor;
    applyPatternOptions (options.pattern, processor);
    processor.regeneratePreviewPattern();

    if (options.midiFile && ! processor.writePreviewMidiToFile (*options.midiFile))
    {
        std::cerr << "tollvane-dav generate: could not write " << options.midiFile->getFullPathName() << "\n";
        return kExitFailure;
    }

    if (options.printJson)
    {
        const auto notes = processor.getPreviewNotesSnapshot();
        std::cout << noteListToJson (notes != nullptr ? *notes : NoteList {},
                                     processor.previewLengthSteps.load(),
                                     processor.transposeSemitones.load());
    }
    return kExitOk;
}
} // namespace tollvane::cli
