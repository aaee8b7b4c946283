// Feeds arbitrary bytes to setStateInformation. A blob the state reader cannot turn into XML must
// change nothing; whatever is accepted must leave every parameter finite and inside its range, and
// the restored work (seed, switches, capture) inside the bounds the plug-in itself can reach.
#include "engine/CaptureLimit.h"
#include "processor/PluginProcessor.h"
#include "processor/StateValidation.h"
#include "processor/WorkState.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
// One processor is reused for every input, so each run starts from whatever earlier accepted
// inputs left behind. The unchanged-state check therefore compares against that state, not the
// defaults.
QuillfenPluginAudioProcessor& processor()
{
    // Never destroyed: libFuzzer exits through exit(), after JUCE's own statics are gone.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* instance = new QuillfenPluginAudioProcessor();
    juce::ignoreUnused (juce);
    return *instance;
}

// Each parameter's value in its own units, converted from its normalised value and kept in
// getParameters() order. This lets before and after be compared index by index and checked against
// each range's start and end.
std::vector<float> rawValues (QuillfenPluginAudioProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (dynamic_cast<juce::RangedAudioParameter*> (parameter)->convertFrom0to1 (parameter->getValue()));
    return values;
}

// Aborting turns a broken rule into a crash, which libFuzzer records together with the input that
// caused it.
void check (bool condition)
{
    if (! condition)
        std::abort();
}

// A copy of the processor's restorable work, with == so a rejected blob can be shown to leave all
// of it unchanged.
struct Work
{
    int seed, transpose, octave, source, lengthSteps;
    bool locked;
    float lockedValue;
    tollvane::NoteList recorded, notes;

    bool operator== (const Work& o) const
    {
        return seed == o.seed && transpose == o.transpose && octave == o.octave && source == o.source && lengthSteps == o.lengthSteps
               && locked == o.locked && lockedValue == o.lockedValue && recorded == o.recorded && notes == o.notes;
    }
};

Work workOf (QuillfenPluginAudioProcessor& p)
{
    // The atomic members are read with load(); the seed offset, locked value and both note lists
    // are copied as they are.
    return { p.patternSeedOffset, p.transposeSemitones.load(), p.captureTransposeSemitones.load(), p.activeNoteSource.load(), p.capturedLengthSteps.load(), p.variationLocked.load(), p.lockedVariationValue, p.capturedRecordedNotes, p.capturedNotes };
}

void checkWorkInBounds (const Work& w)
{
    check (std::abs (w.seed) <= tollvane::workstate::kSeedOffsetLimit);
    check (w.transpose >= -24 && w.transpose <= 60);
    check (w.octave >= -24 && w.octave <= 24);
    // The length must be a multiple of 16 from 16 up to the capture limit, for example 16, 32 or
    // 48. Source 1 is only allowed when captured notes exist.
    check (w.lengthSteps >= 16 && w.lengthSteps <= tollvane::kCaptureLimitSteps && w.lengthSteps % 16 == 0);
    check (w.source == 0 || (w.source == 1 && ! w.notes.empty()));
    check (! w.locked || (w.lockedValue >= 0.0f && w.lockedValue <= 1.0f));
    check ((int) w.recorded.size() <= tollvane::CaptureRing::capacity);
    // Every recorded note must start inside the capture limit, last at least one step, have a note
    // number from 0 to 127 and have a velocity from 0 to 1.
    for (const auto& note : w.recorded)
        check (note.startStep >= 0 && note.startStep < tollvane::kCaptureLimitSteps && note.lengthSteps >= 1
               && note.noteNumber >= 0 && note.noteNumber <= 127 && note.velocity >= 0.0f && note.velocity <= 1.0f);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = processor();
    const auto before = rawValues (p);
    const auto workBefore = workOf (p);
    // Readability is judged before the restore, using the same reader, so the fuzzer knows whether
    // the processor had to ignore the blob.
    const auto readable = tollvane::readStateXml (data, (int) size) != nullptr;

    p.setStateInformation (data, (int) size);

    const auto after = rawValues (p);
    // An unreadable blob must leave every parameter and all the work unchanged. A readable one may
    // change anything, but only within bounds.
    if (! readable)
        check (after == before && workOf (p) == workBefore);
    // Bounds are checked for every input, because an earlier accepted blob could have left
    // out-of-bounds state behind.
    checkWorkInBounds (workOf (p));

    for (int i = 0; i < p.getParameters().size(); ++i)
    {
        const auto& range = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[i])->getNormalisableRange();
        // NaN and infinity fail isfinite. A value of 100.5 on a 0 to 100 range would fail the end
        // check.
        check (std::isfinite (after[(size_t) i]) && after[(size_t) i] >= range.start && after[(size_t) i] <= range.end);
    }
    return 0;
}
