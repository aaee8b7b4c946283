// Copying a capture together with its held notes, for the commit that ends a session.
#include "processor/PluginProcessor.h"

#include <thread>

namespace
{
// Raises the capture's loop length to the bar that holds `endStep`, never lowering it: the audio
// thread may raise it at the same time for the same notes.
void raiseLengthToBarOf (std::atomic<int>& lengthSteps, int endStep)
{
    const auto wanted = (endStep + tollvane::kStepsPerBar - 1) / tollvane::kStepsPerBar * tollvane::kStepsPerBar;
    auto current = lengthSteps.load();
    while (wanted > current && ! lengthSteps.compare_exchange_weak (current, wanted))
    {
    }
}
} // namespace

void QuillfenPluginAudioProcessor::copyCaptureWithOpenNotes (tollvane::NoteList& out)
{
    // The ring and the open notes are written in the same bursts: a copy of both is whole when the
    // ring's sequence counter was even before it and unchanged after it. A burst lasts one block
    // at most, so a few retries settle; the last copy is used if they do not.
    constexpr int attempts = 64;
    auto latestEnd = 0;
    auto copied = false;

    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        const auto before = captureRing.sequenceValue();
        if ((before & 1) != 0)
        {
            std::this_thread::yield();
            continue;
        }

        captureRing.copyTo (out);
        latestEnd = captureOpenNotes.appendEndedNotes (out);
        copied = true;
        std::atomic_thread_fence (std::memory_order_acquire);

        if (captureRing.sequenceValue() == before)
            break;
    }

    if (! copied)
    {
        captureRing.copyTo (out);
        latestEnd = captureOpenNotes.appendEndedNotes (out);
    }

    raiseLengthToBarOf (capturedLengthSteps, latestEnd);
}
