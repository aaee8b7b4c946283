/*
 * Turns the processor's capture state into the piano roll's status texts and the message shown
 * when a session ends. The bar counts round a started bar up, so a capture one step into a new bar
 * already reports that bar.
 */
#include "rendering/CaptureStatusText.h"

namespace tollvane::pianoroll
{
int captureProgressBars (int elapsedSteps) noexcept
{
    // Adding 15 before dividing counts a started bar: with 16 steps a bar, as the header's example
    // implies, 17 steps give 32 / 16 = 2. The clamp keeps negative input at 0 and long captures at
    // kCaptureAutoStopBars.
    return juce::jlimit (0, kCaptureAutoStopBars, (elapsedSteps + 15) / tollvane::kStepsPerBar);
}

int capturedLoopBars (int capturedLengthSteps) noexcept
{
    // There is no upper clamp here; a length of 0 becomes 1 step, giving (1 + 15) / 16 = 1 bar.
    return (juce::jmax (capturedLengthSteps, 1) + 15) / tollvane::kStepsPerBar;
}

juce::String sessionEndMessage (bool reachedLimit, bool capturedAnything, bool keptPreviousTake, int capturedBars)
{
    // Having captured notes outranks keptPreviousTake, so that flag matters only when nothing was
    // recorded.
    if (capturedAnything)
        return reachedLimit ? juce::String ("Capture complete: reached 16 bars")
                            : "Capture stopped: " + juce::String (capturedBars) + " bar(s) captured";
    if (keptPreviousTake)
        return reachedLimit ? "Capture reached 16 bars with no MIDI notes: kept the previous take"
                            : "No MIDI captured: kept the previous take";
    return reachedLimit ? "Capture reached 16 bars with no MIDI notes detected" : "Capture stopped: no MIDI captured";
}

CaptureStatus makeCaptureStatus (bool captureEnabled,
                                 int captureElapsedSteps,
                                 int activeNoteSource,
                                 const tollvane::NoteList* capturedNotes,
                                 int capturedLengthSteps)
{
    CaptureStatus status;
    // Capturing wins over the source text. The source line appears only for source value 1 with a
    // non-null, non-empty list.
    if (captureEnabled)
    {
        status.capturing = true;
        status.headline = "READ FROM DAW: CAPTURING";
        status.detail = "Auto-stop at 16 bars. Progress " + juce::String (captureProgressBars (captureElapsedSteps)) + "/"
                        + juce::String (kCaptureAutoStopBars) + " bars. Press CAPTURE to stop early.";
    }
    else if (activeNoteSource == 1 && capturedNotes != nullptr && ! capturedNotes->empty())
    {
        status.headline = "SOURCE: CAPTURED MIDI";
        status.detail = juce::String ((int) capturedNotes->size()) + " notes, " + juce::String (capturedLoopBars (capturedLengthSteps))
                        + " bar loop. Short captures keep their own shorter loop length.";
    }
    // When neither branch applies, both texts stay empty and capturing stays false, so isEmpty
    // reports true.
    return status;
}
} // namespace tollvane::pianoroll
