#pragma once

#include "cli/CommandLine.h"
#include "cli/OutputTarget.h"

#include <juce_core/juce_core.h>

#include <optional>

class QuillfenPluginAudioProcessor;

namespace tollvane::cli
{
// Prints the first problem of a bad command line and returns the usage exit status.
int reportUsageError (const char* command, const UsageErrors& errors);

// The target named by --out, refused up front (before anything is made) when it cannot be written;
// "-" (standard output) cannot go together with --json, which prints there too.
std::optional<OutputTarget> outputTargetBesideJson (const std::string& path, bool printJson, UsageErrors& errors);

// Sets a parameter in its own units, as the editor's controls would.
void setParameterValue (QuillfenPluginAudioProcessor& processor, const char* parameterId, float value);

// Writes the processor's active loop as the plug-in exports it and/or prints it as JSON; returns
// the exit status.
int writeActiveLoop (const char* command, const QuillfenPluginAudioProcessor& processor, const std::optional<OutputTarget>& midiTarget, bool printJson);
} // namespace tollvane::cli
