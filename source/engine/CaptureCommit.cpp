// Copying a capture together with its held notes, for the commit that ends a session.
#include "engine/WholeCopyRetry.h"
#include "processor/PluginProcessor.h"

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

bool QuillfenPluginAudioProcessor::copyCaptureWithOpenNotes (tollvane::NoteList& out)
{
    // The ring and the open notes are written in the same bursts: a copy of both is whole when the
    // ring's sequence counter was even before it and unchanged after it.
    tollvane::NoteList candidate;
    auto latestEnd = 0;
    const auto whole = tollvane::retryUntilWholeCopy ([&]
                                                      {
        const auto before = captureRing.sequenceValue();
        if ((before & 1) != 0 || ! captureRing.copyTo (candidate))
            return false;

        latestEnd = captureOpenNotes.appendEndedNotes (candidate);
        std::atomic_thread_fence (std::memory_order_acquire);
        return captureRing.sequenceValue() == before; });

    if (! whole)
        return false;

    out = std::move (candidate);
    raiseLengthToBarOf (capturedLengthSteps, latestEnd);
    return true;
}
