#pragma once

#include "cli/CommandLine.h"

#include <ostream>

namespace tollvane::cli
{
// One subcommand of the tool: its name, a one-line summary for the overview, its help text and
// what it does with the arguments that follow its name.
struct Command
{
    const char* name;
    const char* summary;
    void (*printHelp) (std::ostream& out);
    int (*run) (ArgumentList& arguments);
};

void printGenerateHelp (std::ostream& out);
int runGenerate (ArgumentList& arguments);

void printVaryHelp (std::ostream& out);
int runVary (ArgumentList& arguments);

void printDetectKeyHelp (std::ostream& out);
int runDetectKey (ArgumentList& arguments);

void printRenderHelp (std::ostream& out);
int runRender (ArgumentList& arguments);

void printScreenshotHelp (std::ostream& out);
int runScreenshot (ArgumentList& arguments);
void printContactSheetHelp (std::ostream& out);
int runContactSheet (ArgumentList& arguments);
} // namespace tollvane::cli
