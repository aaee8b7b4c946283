/*
 * Reads the default X display's resource text through libX11 loaded at run time, picks out the
 * Xft.dpi value and turns it into a global scale factor on top of the primary display's own scale.
 * followXftDpi drives the whole path: readXResources, then xftDpiOf, then globalScaleForXftDpi,
 * then the framework's Desktop. A missing library, symbol, display or resource, or a value that is
 * not a plain number, leaves the scale as it was.
 */
#include "editor/XftDpiScale.h"

namespace tollvane::desktop
{
namespace
{
    // The resource text of the default display. libX11 is opened by name as the framework does,
    // so no binary of ours links it; the standalone app has it loaded already.
    juce::String readXResources()
    {
        juce::DynamicLibrary x11;
        if (! x11.open ("libX11.so.6"))
            return {};
        using OpenDisplay = void* (*) (const char*);
        using ResourceManagerString = char* (*) (void*);
        using CloseDisplay = int (*) (void*);
        const auto openDisplay = reinterpret_cast<OpenDisplay> (x11.getFunction ("XOpenDisplay"));
        const auto resourceString = reinterpret_cast<ResourceManagerString> (x11.getFunction ("XResourceManagerString"));
        const auto closeDisplay = reinterpret_cast<CloseDisplay> (x11.getFunction ("XCloseDisplay"));
        // All three symbols are needed; without any one of them the text is empty, which xftDpiOf
        // reads as no resource.
        if (openDisplay == nullptr || resourceString == nullptr || closeDisplay == nullptr)
            return {};

        // A null name makes Xlib open the display named by the DISPLAY environment variable.
        auto* display = openDisplay (nullptr);
        if (display == nullptr)
            return {};
        const auto* text = resourceString (display); // owned by the display
        // Copied before closeDisplay, because the display owns the text; a null result (no
        // resources set) becomes empty text.
        juce::String resources (juce::CharPointer_UTF8 (text != nullptr ? text : ""));
        closeDisplay (display);
        return resources;
    }
} // namespace

std::optional<double> xftDpiOf (const juce::String& resources)
{
    for (const auto& line : juce::StringArray::fromLines (resources))
    {
        const auto name = line.upToFirstOccurrenceOf (":", false, false).trim();
        // A line without a colon is skipped even when its whole text is Xft.dpi.
        if (name != "Xft.dpi" || ! line.containsChar (':'))
            continue;
        const auto value = line.fromFirstOccurrenceOf (":", false, false).trim();
        // Only the first Xft.dpi line decides: a bad value there returns nothing rather than
        // trying later lines, and signs, units and values below 1 such as "0.5" are refused.
        if (value.isEmpty() || ! value.containsOnly ("0123456789.") || value.getDoubleValue() < 1.0)
            return std::nullopt;
        return value.getDoubleValue();
    }
    return std::nullopt;
}

float globalScaleForXftDpi (double dpi, double nativeScale) noexcept
{
    // Written as negated comparisons so that NaN also falls back to 1.
    if (! (dpi > 0.0) || ! (nativeScale > 0.0))
        return 1.0f;
    // dpi 192 on native scale 1 gives 2; on native scale 2 it gives 1; dpi 144 on native scale 2
    // gives 0.75, raised to 1.
    return (float) juce::jmax (1.0, dpi / 96.0 / nativeScale);
}

void followXftDpi()
{
    const auto dpi = xftDpiOf (readXResources());
    if (! dpi)
        return;

    auto& desktop = juce::Desktop::getInstance();
    const auto* display = desktop.getDisplays().getPrimaryDisplay();
    if (display == nullptr)
        return;
    // The display's scale already includes the global factor set before, so dividing it out keeps
    // repeat calls from compounding: scale 2 with global 2 gives native 1, and dpi 192 again
    // yields 2.
    const auto nativeScale = display->scale / (double) desktop.getGlobalScaleFactor();
    const auto scale = globalScaleForXftDpi (*dpi, nativeScale);
    if (! juce::approximatelyEqual (scale, desktop.getGlobalScaleFactor()))
        desktop.setGlobalScaleFactor (scale);
}
} // namespace tollvane::desktop
