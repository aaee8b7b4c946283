// tollvane-dav detect-key: the key DETECT KEY would choose for the notes of a MIDI file, through
// the plug-in's own estimate.
#include "cli/CommandOutput.h"
#include "cli/Commands.h"
#include "cli/TakeReader.h"
#include "engine/KeyDetection.h"

#include <iostream>

namespace tollvane::cli
{
namespace
{
    // One candidate key as {key, correlation}, with the name from keyName and the correlation as
    // stored on the candidate.
    juce::var keyJson (const KeyCandidate& key)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("key", juce::String (keyName (key)));
        object->setProperty ("correlation", key.correlation);
        return juce::var (object);
    }

    // The estimate as JSON: the KEY it sets (null when refused, with the reason), the key heard,
    // the best rival that would set a different KEY, and what was counted.
    std::string estimateJson (const KeyEstimate& estimate)
    {
        // Every property is always set, some as null, so the JSON carries the same six keys on
        // each run.
        auto* root = new juce::DynamicObject();
        const auto decided = estimate.found();
        // The heard key and its rival are shown only when a comparison was made: on success, or
        // when two keys came too close to call; for any other refusal both are null.
        const auto compared = decided || estimate.refusal == KeyRefusal::tooCloseToCall;
        // key is the best candidate's generator key, so a heard major appears as its relative
        // minor; reason is set exactly when key is null.
        root->setProperty ("key", decided ? juce::var (juce::String (pitchClassName (estimate.best.generatorKey()))) : juce::var());
        root->setProperty ("reason", decided ? juce::var() : juce::var (juce::String (refusalReason (estimate))));
        root->setProperty ("detected", compared ? keyJson (estimate.best) : juce::var());
        root->setProperty ("runnerUp", compared ? keyJson (estimate.runnerUp) : juce::var());
        root->setProperty ("notes", estimate.notes);
        root->setProperty ("pitchClasses", estimate.pitchClasses);
        return (juce::JSON::toString (juce::var (root)) + "\n").toStdString();
    }

    // The plain-text line for a found key: a heard minor prints as itself, and a heard major
    // prints its relative minor with the heard key in brackets, as E minor for a heard G major.
    std::string estimateLine (const KeyEstimate& estimate)
    {
        const auto key = pitchClassName (estimate.best.generatorKey());
        if (estimate.best.minor)
            return key + " minor\n";
        return key + " minor (heard " + keyName (estimate.best) + ", its relative major)\n";
    }
} // namespace

void printDetectKeyHelp (std::ostream& out)
{
    out << "usage: tollvane-dav detect-key --in FILE.mid [--json]\n"
           "\n"
           "Prints the key the plug-in's DETECT KEY button would choose for the notes of a Standard\n"
           "MIDI File (every track and channel), read as the plug-in would have captured them: the\n"
           "first 16 bars, on sixteenth-note steps of the file's own beats. Each note counts as long\n"
           "as it sounds. The pattern's keys are minor, so a major key gives its relative minor\n"
           "(G major gives E minor). With too little to go on (fewer than 8 notes or 4 different\n"
           "pitch classes, or two keys that fit about equally well) no key is chosen: the reason\n"
           "goes to standard error and the exit status is 1. A file that cannot be read as a\n"
           "take (see tollvane-dav vary --help) gives status 2.\n"
           "\n"
           "options:\n"
           "  --in FILE          the MIDI file to listen to (required)\n"
           "output:\n"
           "  --json             print the key chosen (null when none), the key heard and the best\n"
           "                     rival that would choose a different key, with their correlations\n";
}

// Reads the file as the plug-in would capture it, passes each captured note with its length in
// steps to estimateKey and prints the result; it returns kExitUsage for bad options or an
// unreadable file, and kExitFailure when no key is chosen.
int runDetectKey (ArgumentList& arguments)
{
    UsageErrors errors;
    const auto in = arguments.takeValue ("--in", errors);
    const auto printJson = arguments.takeFlag ("--json", errors);
    arguments.reportUnknown (errors);
    // An empty --in value counts as missing; this message is added only when no other error was
    // found.
    if (! errors.any() && (! in || in->empty()))
        errors.report ("give the MIDI file with --in FILE");
    if (errors.any())
        return reportUsageError ("detect-key", errors);

    // A relative path is resolved against the current working directory.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (*in);
    std::string readError;
    const auto take = readTakeAsCapture (file, readError);
    if (! take)
    {
        std::cerr << "tollvane-dav detect-key: " << readError << "\n";
        // An unreadable take is a usage failure rather than a refusal, which keeps exit status 1
        // for a refused key.
        return kExitUsage;
    }
    for (const auto& note : take->readerNotes)
        std::cerr << "tollvane-dav detect-key: " << file.getFileName() << ": " << note << "\n";
    if (take->notesLeftOut > 0)
        std::cerr << "tollvane-dav detect-key: only the first 16 bars count; " << take->notesLeftOut << " note(s) left out\n";

    std::vector<HeardNote> heard;
    // Only pitch and length reach the estimate; lengths become doubles so that each note weighs as
    // long as it sounds.
    for (const auto& note : take->notes)
        heard.push_back ({ note.noteNumber, (double) note.lengthSteps });
    const auto estimate = estimateKey (heard);

    // With --json the JSON is printed even when no key is chosen; plain output then prints
    // nothing, and only the reason goes to standard error.
    std::cout << (printJson ? estimateJson (estimate) : estimate.found() ? estimateLine (estimate)
                                                                         : std::string());
    if (! estimate.found())
    {
        std::cerr << "tollvane-dav detect-key: " << refusalReason (estimate) << "\n";
        return kExitFailure;
    }
    return kExitOk;
}
} // namespace tollvane::cli
