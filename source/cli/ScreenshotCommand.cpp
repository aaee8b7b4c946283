// tollvane-dav screenshot: the plug-in's editor built off screen for the given pattern settings,
// painted into a PNG file and/or described as a JSON tree of its components.
#include "cli/CommandOutput.h"
#include "cli/Commands.h"
#include "cli/EditorTreeJson.h"
#include "cli/PatternOptions.h"
#include "editor/PluginEditor.h"

#include <cstdlib>
#include <iostream>

namespace tollvane::cli
{
namespace
{
    struct ScreenshotOptions
    {
        PatternOptions pattern;
        bool settingsPage = false;
        float scale = 1.0f; // physical pixels per editor pixel, as on a high-density screen
        std::optional<OutputTarget> pngTarget, jsonTarget;
    };

    ScreenshotOptions parseScreenshotOptions (ArgumentList& arguments, UsageErrors& errors)
    {
        ScreenshotOptions options;
        consumePatternOptions (arguments, options.pattern, errors);
        options.settingsPage = arguments.takeFlag ("--settings", errors);
        if (const auto scale = arguments.takeValue ("--scale", errors))
            if (const auto value = parseNumber ("--scale", *scale, 1.0, 4.0, errors))
                options.scale = (float) *value;
        const auto out = arguments.takeValue ("--out", errors);
        const auto json = arguments.takeValue ("--json", errors);
        arguments.reportUnknown (errors);

        if (out && ! errors.any())
            options.pngTarget = outputTargetFor (*out, errors);
        if (json && ! errors.any())
            options.jsonTarget = outputTargetFor (*json, errors);
        if (options.pngTarget && options.jsonTarget && isSameOutput (*options.pngTarget, *options.jsonTarget))
            errors.report ("--out and --json lead to the same place (" + options.jsonTarget->shownName + "); give each its own");
        if (! out && ! json && ! errors.any())
            errors.report ("nothing to write: give --out FILE.png and/or --json FILE");
        return options;
    }

    // At a scale above 1 the editor paints as a window does on a screen of that density: the
    // logical size stays the same and everything is drawn with scale times the pixels.
    juce::MemoryBlock pngOf (QuillfenPluginAudioProcessorEditor& editor, float scale)
    {
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat png;
        if (! png.writeImageToStream (image, bytes))
            return {};
        return bytes.getMemoryBlock();
    }
} // namespace

void printScreenshotHelp (std::ostream& out)
{
    out << "usage: tollvane-dav screenshot [pattern options] [--settings] [--scale S] [--out FILE.png] [--json FILE]\n"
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
           "  --scale S         paint at S physical pixels per editor pixel, 1 to 4 (default 1;\n"
           "                    1.5 and 2 are what high-density screens use): the PNG is S times\n"
           "                    980 x 700, rounded\n"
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

    // A picture needs no update service, and a check still starting its network library when the
    // tool exits would crash the exit.
    setenv ("TOLLVANE_NO_UPDATE_CHECK", "1", 1);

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

    if (options.pngTarget)
    {
        const auto png = pngOf (*editor, options.scale);
        if (png.isEmpty())
        {
            std::cerr << "tollvane-dav screenshot: could not encode the PNG image\n";
            return kExitFailure;
        }
        if (const auto status = writeWholeOutput ("screenshot", *options.pngTarget, png.getData(), png.getSize()); status != kExitOk)
            return status;
    }
    if (options.jsonTarget)
    {
        const auto json = editorTreeToJson (*editor).toStdString();
        if (const auto status = writeWholeOutput ("screenshot", *options.jsonTarget, json.data(), json.size()); status != kExitOk)
            return status;
    }
    return kExitOk;
}
} // namespace tollvane::cli
