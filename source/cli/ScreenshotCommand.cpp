// tollvane-dav screenshot: the plug-in's editor built off screen for the given pattern settings,
// painted into a PNG file and/or described as a JSON tree of its components.
#include "cli/CommandOutput.h"
#include "cli/Commands.h"
#include "cli/EditorTreeJson.h"
#include "cli/PatternOptions.h"
#include "editor/PluginEditor.h"

#include <iostream>

namespace tollvane::cli
{
namespace
{
    struct ScreenshotOptions
    {
        PatternOptions pattern;
        bool settingsPage = false;
        std::optional<juce::File> pngFile, jsonFile;
    };

    ScreenshotOptions parseScreenshotOptions (ArgumentList& arguments, UsageErrors& errors)
    {
        ScreenshotOptions options;
        consumePatternOptions (arguments, options.pattern, errors);
        options.settingsPage = arguments.takeFlag ("--settings", errors);
        const auto out = arguments.takeValue ("--out", errors);
        const auto json = arguments.takeValue ("--json", errors);
        arguments.reportUnknown (errors);

        if (out && ! errors.any())
            options.pngFile = writableOutputFile (*out, errors);
        if (json && ! errors.any())
            options.jsonFile = writableOutputFile (*json, errors);
        if (! out && ! json && ! errors.any())
            errors.report ("nothing to write: give --out FILE.png and/or --json FILE");
        return options;
    }

    bool writePng (QuillfenPluginAudioProcessorEditor& editor, const juce::File& file)
    {
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        return stream.openedOk() && png.writeImageToStream (image, stream);
    }
} // namespace

void printScreenshotHelp (std::ostream& out)
{
    out << "usage: tollvane-dav screenshot [pattern options] [--settings] [--out FILE.png] [--json FILE]\n"
           "\n"
           "Builds the plug-in and its editor off screen, as a host would open it with these\n"
           "settings, and paints the editor into a PNG file and/or writes its components as JSON.\n"
           "No display is needed: the editor is painted in memory as a window shows it after the\n"
           "editor's first timer tick.\n"
           "\n"
           "pattern options:\n"
        << patternOptionsHelp()
        << "output:\n"
           "  --settings        show the settings page instead of the main controls\n"
           "  --out FILE        paint the 980 x 700 editor into a PNG file (replaced if it exists)\n"
           "  --json FILE       write every child component (ID, member name, kind, bounds,\n"
           "                    visible, enabled, text, tooltip) and the piano roll's bounds\n";
}

int runScreenshot (ArgumentList& arguments)
{
    UsageErrors errors;
    const auto options = parseScreenshotOptions (arguments, errors);
    if (errors.any())
        return reportUsageError ("screenshot", errors);

    QuillfenPluginAudioProcessor processor;
    applyPatternOptions (options.pattern, processor);
    // A host places the editor into a component of its window; children that rebuild themselves
    // when their parent hierarchy changes (the combo boxes' text) look as they do there.
    juce::Component hostWindowContent;
    std::unique_ptr<QuillfenPluginAudioProcessorEditor> editor (static_cast<QuillfenPluginAudioProcessorEditor*> (processor.createEditor()));
    hostWindowContent.setSize (editor->getWidth(), editor->getHeight());
    hostWindowContent.addAndMakeVisible (*editor);
    if (options.settingsPage)
        editor->setSettingsPageVisible (true);
    // What a window shows a moment after opening: the editor's timer has synchronised it once.
    editor->timerCallback();

    if (options.pngFile && ! writePng (*editor, *options.pngFile))
    {
        std::cerr << "tollvane-dav screenshot: could not write " << options.pngFile->getFullPathName() << "\n";
        return kExitFailure;
    }
    if (options.jsonFile && ! options.jsonFile->replaceWithText (editorTreeToJson (*editor)))
    {
        std::cerr << "tollvane-dav screenshot: could not write " << options.jsonFile->getFullPathName() << "\n";
        return kExitFailure;
    }
    return kExitOk;
}
} // namespace tollvane::cli
