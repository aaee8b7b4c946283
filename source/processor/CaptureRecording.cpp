// The audio thread's side of MIDI capture: pairs incoming note-ons and note-offs on the capture
// clock and appends closed notes to the ring, allocating nothing.
#include "engine/CaptureLimit.h"
#include "processor/BlockTiming.h"
#include "processor/PluginProcessor.h"

void QuillfenPluginAudioProcessor::resetCaptureState() noexcept
{
    captureRing.clear();
    captureNoteOnSample.fill (0);
    captureNoteOnVelocity.fill (0.8f);
    capturePositionSamples = 0;
    captureNoteHeld.fill (false);
    captureOpenNotes.clear();
    captureElapsedSteps.store (0);
    captureRecording = false;
    captureChanged.store (true);
}

void QuillfenPluginAudioProcessor::handleCaptureResetRequest() noexcept
{
    if (! captureResetRequested.load())
        return;

    // The reset is a write burst like any other, opened before the request is taken: a reader that
    // finds the request gone also finds the counter moved, so it cannot take the previous session's
    // notes for a consistent copy of the new one.
    captureRing.beginWrite();
    captureResetRequested.exchange (false);
    resetCaptureState();
    captureRing.endWrite();
}

void QuillfenPluginAudioProcessor::closeCapturedNote (int pitch, juce::int64 endSample, juce::int64 samplesPerStep, bool raisesLength) noexcept
{
    const auto startStep = (int) tollvane::stepAtOrBefore (captureNoteOnSample[(size_t) pitch], samplesPerStep);
    const auto endStep = (int) tollvane::stepAtOrAfter (endSample, samplesPerStep);
    const auto length = std::max (endStep - startStep, 1);

    captureRing.append ({ startStep, length, pitch, captureNoteOnVelocity[(size_t) pitch] });
    captureOpenNotes.close (pitch);

    if (raisesLength)
    {
        const auto end = startStep + length;
        if (end > capturedLengthSteps.load (std::memory_order_relaxed))
            capturedLengthSteps.store ((end + tollvane::kStepsPerBar - 1) / tollvane::kStepsPerBar * tollvane::kStepsPerBar,
                                       std::memory_order_release);
    }
}

void QuillfenPluginAudioProcessor::recordCaptureBlock (const juce::MidiBuffer& midi, int numSamples, juce::int64 samplesPerStep) noexcept
{
    captureRecording = true;
    captureRing.beginWrite();

    // Past the limit the clock stands still and events are ignored: keys still down are ended at
    // the limit when the session stops.
    const auto limitSamples = (juce::int64) tollvane::kCaptureLimitSteps * samplesPerStep;
    const auto recordable = (int) std::clamp (limitSamples - capturePositionSamples, (juce::int64) 0, (juce::int64) numSamples);

    for (const auto metadata : midi)
    {
        if (metadata.samplePosition >= recordable)
            continue;

        // Raw bytes: a juce::MidiMessage would put a long SysEx on the heap.
        const auto* data = metadata.data;
        const auto kind = data[0] & 0xf0;
        if (metadata.numBytes != 3 || (kind != 0x90 && kind != 0x80))
            continue;

        const auto pitch = (int) data[1];
        const auto velocity = (int) data[2];
        if (pitch >= 128)
            continue;

        const auto now = capturePositionSamples + metadata.samplePosition;

        if (kind == 0x90 && velocity != 0)
        {
            // A key struck again before its note-off closes the previous note here.
            if (captureNoteHeld[(size_t) pitch])
                closeCapturedNote (pitch, now, samplesPerStep, false);

            captureNoteOnSample[(size_t) pitch] = now;
            captureNoteOnVelocity[(size_t) pitch] = (float) velocity / 127.0f;
            captureNoteHeld[(size_t) pitch] = true;
            captureOpenNotes.open (pitch, (int) tollvane::stepAtOrBefore (now, samplesPerStep), captureNoteOnVelocity[(size_t) pitch]);
        }
        else if (captureNoteHeld[(size_t) pitch])
        {
            closeCapturedNote (pitch, now, samplesPerStep, true);
            captureNoteHeld[(size_t) pitch] = false;
        }
    }

    capturePositionSamples += recordable;
    captureElapsedSteps.store ((int) tollvane::stepAtOrBefore (capturePositionSamples, samplesPerStep));
    captureOpenNotes.setEndStep ((int) tollvane::stepAtOrAfter (capturePositionSamples, samplesPerStep));
    captureRing.endWrite();
    captureChanged.store (true);
}

void QuillfenPluginAudioProcessor::flushCaptureIfStopped (juce::int64 samplesPerStep) noexcept
{
    if (captureEnabled.load() || ! captureRecording)
        return;

    captureRing.beginWrite();
    for (int pitch = 0; pitch < 128; ++pitch)
    {
        if (! captureNoteHeld[(size_t) pitch])
            continue;
        closeCapturedNote (pitch, capturePositionSamples, samplesPerStep, true);
        captureNoteHeld[(size_t) pitch] = false;
    }
    captureRing.endWrite();
    captureChanged.store (true);
    captureRecording = false;
}
