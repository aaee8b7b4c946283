// tollvane-dav contact-sheet: every kind of control drawn by the editor's look and feel into one
// PNG, for checking the artwork and the drawing without a host.
#include "cli/CommandOutput.h"
#include "cli/Commands.h"
#include "cli/ContactSheet.h"

#include <iostream>

namespace tollvane::cli
{
void printContactSheetHelp (std::ostream& out)
{
    out << "usage: tollvane-dav contact-sheet --out FILE.png [--scale N]\n"
           "\n"
           "Draws knobs, the bypass switch, pill and icon buttons, a combo box with its menu, value\n"
           "bubbles and tooltips with the editor's look and feel and assets into a PNG image.\n"
           "\n"
           "  --out FILE.png    the image to write (replaced if it exists; - for standard output)\n"
           "  --scale N         pixel scale, 1 to 4 (default 2)\n";
}

// Parses --scale (default 2, accepted from 1 to 4) and the required --out, then encodes the sheet
// to PNG in memory and passes the whole byte block to writeWholeOutput.
int runContactSheet (ArgumentList& arguments)
{
    UsageErrors errors;
    float scale = 2.0f;
    // scale changes only when parseNumber yields a value; otherwise the default of 2 stays.
    if (const auto text = arguments.takeValue ("--scale", errors))
        if (const auto value = parseNumber ("--scale", *text, 1.0, 4.0, errors))
            scale = (float) *value;
    const auto out = arguments.takeValue ("--out", errors);
    arguments.reportUnknown (errors);
    // A missing --out is reported only when nothing else went wrong, so a single message explains
    // the failure.
    if (! out && ! errors.any())
        errors.report ("nothing to write: give --out FILE.png");
    std::optional<OutputTarget> target;
    // The target is resolved only when there are no errors so far, so it is always set once the
    // error check below passes.
    if (out && ! errors.any())
        target = outputTargetFor (*out, errors);
    if (errors.any())
        return reportUsageError ("contact-sheet", errors);

    juce::MemoryOutputStream bytes;
    juce::PNGImageFormat png;
    // Encoding happens before anything is written, so a failed encoding never reaches the output
    // target.
    if (! png.writeImageToStream (renderContactSheet (scale), bytes))
    {
        std::cerr << "tollvane-dav contact-sheet: could not encode the PNG image\n";
        return kExitFailure;
    }
    return writeWholeOutput ("contact-sheet", *target, bytes.getData(), bytes.getDataSize());
    return kExitOk;
}
} // namespace tollvane::cli
