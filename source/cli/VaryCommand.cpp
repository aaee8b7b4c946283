// tollvane-dav vary: a MIDI take put through the plug-in's capture transform, as if it had been
// played into the plug-in, captured and varied with the knobs.
#include "cli/CommandOutput.h"
#include "cli/Commands.h"
#include "cli/PatternOptions.h"
#include "cli/TakeReader.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <iostream>

namespace tollvane::cli
{
namespace
{
    // Settings for one run of vary. The defaults are the ones printVaryHelp lists; octaveShift
    // counts octaves and is turned into semitones only when it is handed to the processor.
    struct VaryOptions
    {
        juce::File input;
        // Left empty when no --out was given, so that only the JSON, if asked for, is written.
        std::optional<OutputTarget> midiTarget;
        bool printJson = false;
        float density = 65.0f;
        float variation = 40.0f;
        float velocity = 80.0f;
        int key = 0;
        int octaveShift = 0;
    };

    // The target keeps its default when the option is absent or its value is not a number from 0
    // to 100. parseNumber reports a bad value into errors.
    void takePercent (ArgumentList& arguments, const std::string& option, UsageErrors& errors, float& target)
    {
        if (const auto text = arguments.takeValue (option, errors))
            if (const auto value = parseNumber (option, *text, 0.0, 100.0, errors))
                target = (float) *value;
    }

    // Key names are read exactly as `generate` reads them.
    void takeKey (ArgumentList& arguments, UsageErrors& errors, int& target)
    {
        // A one-option argument list is built from the value alone, so consumePatternOptions reads
        // the key name with generate's rules and reports a bad name into the same errors. The
        // other pattern options it would set are thrown away.
        if (const auto text = arguments.takeValue ("--key", errors))
        {
            ArgumentList keyOnly ({ "--key", *text });
            PatternOptions pattern;
            consumePatternOptions (keyOnly, pattern, errors);
            target = pattern.key;
        }
    }

    // A relative path is taken from the working directory the command was started in.
    juce::File fileFromArgument (const std::string& path) { return juce::File::getCurrentWorkingDirectory().getChildFile (path); }

    VaryOptions parseVaryOptions (ArgumentList& arguments, UsageErrors& errors)
    {
        VaryOptions options;
        // Every option is taken before any check is made, so that reportUnknown afterwards sees
        // only the arguments nobody asked for.
        const auto in = arguments.takeValue ("--in", errors);
        const auto out = arguments.takeValue ("--out", errors);
        options.printJson = arguments.takeFlag ("--json", errors);
        takePercent (arguments, "--density", errors, options.density);
        takePercent (arguments, "--variation", errors, options.variation);
        takePercent (arguments, "--velocity", errors, options.velocity);
        takeKey (arguments, errors, options.key);
        if (const auto text = arguments.takeValue ("--octave-shift", errors))
            if (const auto shift = parseInteger ("--octave-shift", *text, -2, 2, errors))
                options.octaveShift = *shift;
        arguments.reportUnknown (errors);

        // When an option's own value was already refused, the missing-option messages below are
        // not added on top of it.
        if (errors.any())
            return options;
        // An empty --in value counts as no input at all.
        if (! in || in->empty())
            errors.report ("give the take to vary with --in FILE");
        else if (! out && ! options.printJson)
            errors.report ("nothing to write: give --out FILE and/or --json");

        // Any error above makes runVary stop before the file is used.
        if (in)
            options.input = fileFromArgument (*in);
        // The output target is worked out only when everything else is valid, and it is given
        // printJson as well. It may add errors of its own.
        if (out && ! errors.any())
            options.midiTarget = outputTargetBesideJson (*out, options.printJson, errors);
        return options;
    }

    // The processor in the state the editor leaves it in after a capture: the take committed as
    // the recording, the capture the active source, the knobs set; then the transform the editor
    // runs when a knob is released.
    void varyAsThePlugInDoes (QuillfenPluginAudioProcessor& processor, const CapturedTake& take, const VaryOptions& options)
    {
        // The take fills both the recorded copy and the working copy of the capture.
        processor.capturedRecordedNotes = take.notes;
        processor.capturedNotes = take.notes;
        processor.capturedLengthSteps.store (take.lengthSteps);
        // The source is set to 1 (the capture), the same value the editor stores when captured
        // notes become the source.
        processor.activeNoteSource.store (1);

        namespace ids = ParameterIds;
        // The knobs are set as parameters, so the transform reads them just as it reads the
        // editor's knobs.
        setParameterValue (processor, ids::density, options.density);
        setParameterValue (processor, ids::variation, options.variation);
        setParameterValue (processor, ids::velocity, options.velocity);
        setParameterValue (processor, ids::key, (float) options.key);
        // The shift is stored in semitones, 12 per octave: --octave-shift -2 gives -24.
        processor.captureTransposeSemitones.store (12 * options.octaveShift);

        // This runs last, so it sees the take, the knobs and the shift set above.
        processor.applyTransformToCapture();
    }
} // namespace

void printVaryHelp (std::ostream& out)
{
    out << "usage: tollvane-dav vary --in TAKE.mid [options] [--out FILE.mid] [--json]\n"
           "\n"
           "Reads a Standard MIDI File as if it had been played into the plug-in and captured,\n"
           "varies it with the plug-in's capture transform, and writes the result as the plug-in's\n"
           "export would. Notes of every track and channel are quantised to sixteenth-note steps\n"
           "of the file's own beats (starts rounded down, ends up, at least one step). Like a\n"
           "capture, the take is at most 16 bars and 16384 notes: notes starting after bar 16 are\n"
           "left out and notes still sounding at its end are ended there (both are counted on\n"
           "standard error). The loop is the take's length rounded up to whole bars.\n"
           "\n"
           "options:\n"
           "  --in FILE          the take to vary (required)\n"
           "  --density N        0 to 100: how many notes get additions (default 65)\n"
           "  --variation N      0 to 100: how much is added; also the random seed (default 40)\n"
           "  --velocity N       0 to 100: loudness in percent of the take's (default 80)\n"
           "  --key NAME         the major scale added pitches snap to: C, F#, Bb ... (default C)\n"
           "  --octave-shift N   -2 to 2 octaves added to every note (default 0)\n"
           "output:\n"
           "  --out FILE         write the result as a MIDI file (replaced if it exists; - for standard output)\n"
           "  --json             print the loop length and notes as JSON on standard output\n";
}

int runVary (ArgumentList& arguments)
{
    UsageErrors errors;
    const auto options = parseVaryOptions (arguments, errors);
    if (errors.any())
        return reportUsageError ("vary", errors);

    std::string readError;
    // This exit code is shared with usage errors.
    const auto take = readTakeAsCapture (options.input, readError);
    if (! take)
    {
        std::cerr << "tollvane-dav vary: " << readError << "\n";
        return kExitUsage;
    }
    // One line goes to standard error for each part of the file that was ignored, prefixed with
    // the file's name.
    for (const auto& note : take->readerNotes)
        std::cerr << "tollvane-dav vary: " << options.input.getFileName() << ": " << note << "\n";
    if (take->notesLeftOut > 0 || take->notesCutAtBar16 > 0)
        std::cerr << "tollvane-dav vary: the take is longer than a capture; " << take->notesLeftOut
                  << " note(s) left out, " << take->notesCutAtBar16 << " note(s) ended at the end of bar 16\n";

    // A fresh processor is used, built without an edition argument.
    QuillfenPluginAudioProcessor processor;
    varyAsThePlugInDoes (processor, *take, options);

    // The loop written here is the capture the transform just varied, since the source was set to
    // 1.
    return writeActiveLoop ("vary", processor, options.midiTarget, options.printJson);
}
} // namespace tollvane::cli
