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

std::optional<juce::File> writableOutputFile (const std::string& path, UsageErrors& errors)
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

void setParameterValue (QuillfenPluginAudioProcessor& processor, const char* parameterId, float value)
{
    auto* parameter = processor.apvts.getParameter (parameterId);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

int writeActiveLoop (const char* command, const QuillfenPluginAudioProcessor& processor, const std::optional<juce::File>& midiFile, bool printJson)
{
    if (midiFile && ! processor.writePreviewMidiToFile (*midiFile))
    {
        std::cerr << "tollvane-dav " << command << ": could not write " << midiFile->getFullPathName() << "\n";
        return kExitFailure;
    }

    if (printJson)
    {
        const auto playsCapture = processor.activeNoteSource.load() == 1;
        const auto notes = playsCapture ? processor.getCapturedNotesSnapshot() : processor.getPreviewNotesSnapshot();
        const auto length = playsCapture ? processor.capturedLengthSteps.load() : processor.previewLengthSteps.load();
        std::cout << noteListToJson (notes != nullptr ? *notes : NoteList {}, length, processor.transposeSemitones.load());
    }
    return kExitOk;
}
} // namespace tollvane::cli
