// tollvane-dav generate: the plug-in run headless, as an offline host would, writing its loop as
// a MIDI file and/or JSON.
#include "cli/CommandOutput.h"
#include "cli/Commands.h"
#include "cli/PatternOptions.h"
#include "processor/PluginProcessor.h"

#include <iostream>

namespace tollvane::cli
{
namespace
{
    // What generate needs after parsing: the pattern settings, where to write MIDI (empty when
    // only JSON is wanted) and whether to print JSON.
    struct GenerateOptions
    {
        PatternOptions pattern;
        std::optional<OutputTarget> midiTarget;
        bool printJson = false;
    };

    GenerateOptions parseGenerateOptions (ArgumentList& arguments, UsageErrors& errors)
    {
        GenerateOptions options;
        // Pattern options are taken first, so the arguments they use are gone before reportUnknown
        // flags whatever is left.
        consumePatternOptions (arguments, options.pattern, errors);
        const auto out = arguments.takeValue ("--out", errors);
        options.printJson = arguments.takeFlag ("--json", errors);
        arguments.reportUnknown (errors);

        // The MIDI target is resolved only when --out was given and parsing is clean, and it is
        // told whether --json is also on.
        if (out && ! errors.any())
            options.midiTarget = outputTargetBesideJson (*out, options.printJson, errors);
        // With neither output requested the run would do nothing, so this is treated as a usage
        // error.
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
           "  --out FILE        write the loop as a MIDI file (replaced if it exists; - for standard output)\n"
           "  --json            print the loop length and notes as JSON on standard output\n";
}

int runGenerate (ArgumentList& arguments)
{
    UsageErrors errors;
    const auto options = parseGenerateOptions (arguments, errors);
    if (errors.any())
        return reportUsageError ("generate", errors);

    // A fresh processor is set from the options and regenerated before writing, so the loop that
    // is written is built from the given settings.
    QuillfenPluginAudioProcessor processor;
    applyPatternOptions (options.pattern, processor);
    processor.regeneratePreviewPattern();

    return writeActiveLoop ("generate", processor, options.midiTarget, options.printJson);
}
} // namespace tollvane::cli
