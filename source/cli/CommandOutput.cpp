/*
 * Helpers shared by the subcommands: reporting a bad command line, choosing where output goes, and
 * writing the processor's active loop out as MIDI file bytes, as JSON on standard output, or both.
 */
#include "cli/CommandOutput.h"

#include "cli/NoteListJson.h"
#include "processor/PluginProcessor.h"

#include <iostream>

namespace tollvane::cli
{
int reportUsageError (const char* command, const UsageErrors& errors)
{
    std::cerr << "tollvane-dav " << command << ": " << errors.first() << " (see tollvane-dav " << command << " --help)\n";
    return kExitUsage;
}

std::optional<OutputTarget> outputTargetBesideJson (const std::string& path, bool printJson, UsageErrors& errors)
{
    auto target = outputTargetFor (path, errors);
    // A failed outputTargetFor is passed straight back. Only a standard-output target together
    // with --json is refused here.
    if (target && printJson && target->kind == OutputTarget::Kind::standardOutput)
    {
        errors.report ("--out - and --json would both write to standard output");
        return std::nullopt;
    }
    return target;
}

void setParameterValue (QuillfenPluginAudioProcessor& processor, const char* parameterId, float value)
{
    auto* parameter = processor.apvts.getParameter (parameterId);
    // The value is given in the parameter's own units and mapped to 0..1 through its range before
    // it is set. parameterId must name a parameter of apvts.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

int writeActiveLoop (const char* command, const QuillfenPluginAudioProcessor& processor, const std::optional<OutputTarget>& midiTarget, bool printJson)
{
    if (midiTarget)
    {
        juce::MemoryOutputStream bytes;
        // The MIDI file is built in memory first, so a failure here writes nothing. A non-zero
        // status from writing returns before any JSON is printed.
        if (! processor.writePreviewMidiToStream (bytes))
        {
            std::cerr << "tollvane-dav " << command << ": could not make the MIDI file\n";
            return kExitFailure;
        }
        if (const auto status = writeWholeOutput (command, *midiTarget, bytes.getData(), bytes.getDataSize()); status != kExitOk)
            return status;
    }

    if (printJson)
    {
        // An activeNoteSource of 1 selects the captured notes and their length; anything else
        // selects the preview. A null snapshot prints as an empty list.
        const auto playsCapture = processor.activeNoteSource.load() == 1;
        const auto notes = playsCapture ? processor.getCapturedNotesSnapshot() : processor.getPreviewNotesSnapshot();
        const auto length = playsCapture ? processor.capturedLengthSteps.load() : processor.previewLengthSteps.load();
        std::cout << noteListToJson (notes != nullptr ? *notes : NoteList {}, length, processor.transposeSemitones.load());
    }
    return kExitOk;
}
} // namespace tollvane::cli
