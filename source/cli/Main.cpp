// tollvane-dav: the plug-in's engine without a host. Subcommands live in a table; each parses
// its own options from what follows its name.
#include "cli/Commands.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
using namespace tollvane::cli;

// Each entry pairs a name and a one-line summary with its help printer and runner; findCommand and
// printOverview both walk this table, so a new command needs only a row here.
const Command kCommands[] = {
    { "generate", "generate a loop and write it as a MIDI file and/or JSON", printGenerateHelp, runGenerate },
    { "vary", "vary a MIDI take with the capture transform, as the plug-in does", printVaryHelp, runVary },
    { "detect-key", "print the key DETECT KEY would choose for the notes of a MIDI file", printDetectKeyHelp, runDetectKey },
    { "render", "play the loop through the plug-in's synthesiser into a WAV file", printRenderHelp, runRender },
    { "screenshot", "paint the plug-in's editor into a PNG file and/or describe it as JSON", printScreenshotHelp, runScreenshot },
    { "contact-sheet", "draw every kind of control with the editor's look into a PNG", printContactSheetHelp, runContactSheet },
};

void printOverview (std::ostream& out)
{
    out << "usage: tollvane-dav <command> [options]\n"
           "       tollvane-dav <command> --help\n\ncommands:\n";
    for (const auto& command : kCommands)
        out << "  " << command.name << std::string (15 - std::min<size_t> (std::string (command.name).size(), 13), ' ') << command.summary << "\n";
}

// Exact, case-sensitive match on the name; returns nullptr when no entry matches.
const Command* findCommand (const std::string& name)
{
    for (const auto& command : kCommands)
        if (name == command.name)
            return &command;
    return nullptr;
}

bool isHelp (const std::string& argument) { return argument == "--help" || argument == "-h" || argument == "help"; }
} // namespace

int main (int argc, char** argv)
{
    // Skips the program name; when argc is 0 the range is empty rather than starting past the end.
    const std::vector<std::string> arguments (argv + std::min (argc, 1), argv + argc);
    if (arguments.empty())
    {
        // With no command at all, the overview goes to standard error as a usage failure; asking
        // for help prints it to standard output with success.
        printOverview (std::cerr);
        return kExitUsage;
    }
    if (isHelp (arguments.front()))
    {
        printOverview (std::cout);
        return kExitOk;
    }

    const auto* command = findCommand (arguments.front());
    if (command == nullptr)
    {
        std::cerr << "tollvane-dav: unknown command '" << arguments.front() << "' (see tollvane-dav --help)\n";
        return kExitUsage;
    }

    const std::vector<std::string> rest (arguments.begin() + 1, arguments.end());
    // --help or -h anywhere after the command name shows that command's help without running it;
    // the bare word help works only as the first argument.
    if (std::find_if (rest.begin(), rest.end(), [] (const std::string& a)
                      { return a == "--help" || a == "-h"; })
        != rest.end())
    {
        command->printHelp (std::cout);
        return kExitOk;
    }

    // The processor's parameter tree and synthesiser expect JUCE's message machinery.
    juce::ScopedJuceInitialiser_GUI juce;
    // JUCE is initialised only after the help and unknown-command exits, and the options passed on
    // exclude the command name.
    ArgumentList options (rest);
    return command->run (options);
}
