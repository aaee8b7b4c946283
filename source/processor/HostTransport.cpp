#include "processor/HostTransport.h"

#include <cmath>

namespace tollvane
{
namespace
{
    // Song positions a hair before an event count as on it: a host's position, rounded to a double,
    // must not move an event a whole sample later.
    constexpr double kEpsilon = 1.0e-7;

    // Tempo and bar length are held to what a song can have, so a host's nonsense cannot make a
    // block walk through millions of bars.
    constexpr double kMinBpm = 1.0, kMaxBpm = 999.0;
    constexpr double kMinBarLength = 1.0, kMaxBarLength = 16.0 * 64.0;
    // Positions beyond some 58 days at 120 BPM are a host's nonsense too: there a double would no
    // longer tell one sample from the next, and no run of the loop would ever end.
    constexpr double kMaxQuarters = 1.0e7;

    bool isUsablePosition (double quarters) noexcept { return std::isfinite (quarters) && std::abs (quarters) < kMaxQuarters; }

    bool sameLength (double a, double b) noexcept { return std::abs (a - b) < kEpsilon; }

    juce::int64 wrapped (juce::int64 value, juce::int64 modulus) noexcept { return ((value % modulus) + modulus) % modulus; }

    struct BlockClock
    {
        double start, perSample;

        // The first sample at or after song position `sixteenth`, relative to the block's first.
        double offsetOf (double sixteenth) const noexcept { return std::ceil ((sixteenth - start - kEpsilon) / perSample); }
    };

    void scheduleRun (const NoteList& notes, const LoopRun& run, const BlockClock& clock, int from, int to, double cutSteps, int transpose, ActiveNotes& active, juce::MidiBuffer& midi) noexcept
    {
        const auto eventsOf = [&] (const PreviewNote& note, double& on, double& off)
        {
            const auto start = (double) note.startStep;
            if (start < run.loopStart || start >= run.loopLimit)
                return false;
            const auto end = start + (double) note.lengthSteps;
            // A note running past the run's end is cut early, as in the free-running loop; one
            // starting inside the cut ends at the run's end with everything else.
            auto endStep = end;
            if (end > run.loopLimit)
            {
                endStep = run.loopLimit - cutSteps;
                if (endStep <= start)
                    endStep = run.loopLimit;
            }
            on = clock.offsetOf (run.hostStart + (start - run.loopStart));
            off = clock.offsetOf (run.hostStart + (endStep - run.loopStart));
            return true;
        };

        // Note-offs first, so that a pitch ending and starting again on one sample ends first.
        for (const auto& note : notes)
        {
            double on = 0.0, off = 0.0;
            if (! eventsOf (note, on, off) || off < from || off >= to)
                continue;
            const auto pitch = playedPitch (note, transpose);
            const auto startedHere = on >= from && on < off;
            if (startedHere || (on < from && active[(size_t) pitch]))
            {
                addNoteOff (midi, pitch, (int) off);
                active[(size_t) pitch] = false;
            }
        }

        for (const auto& note : notes)
        {
            double on = 0.0, off = 0.0;
            if (! eventsOf (note, on, off) || on < from || on >= to)
                continue;
            const auto pitch = playedPitch (note, transpose);
            addNoteOn (midi, pitch, note.velocity, (int) on);
            const auto endedHere = off >= from && off < to && on < off;
            if (! endedHere)
                active[(size_t) pitch] = true;
        }
    }
} // namespace

HostTransportReading readHostTransport (const juce::AudioPlayHead* playHead, double sampleRate) noexcept
{
    HostTransportReading reading;
    if (playHead == nullptr || ! (sampleRate > 0.0))
        return reading;

    const auto info = playHead->getPosition();
    if (! info.hasValue())
        return reading;
    const auto ppq = info->getPpqPosition();
    if (! ppq.hasValue() || ! isUsablePosition (*ppq))
        return reading;

    auto bpm = info->getBpm().orFallback (120.0);
    bpm = std::isfinite (bpm) ? std::clamp (bpm, kMinBpm, kMaxBpm) : 120.0;

    auto& position = reading.position;
    position.sixteenth = *ppq * 4.0;
    position.sixteenthsPerSample = bpm / 60.0 * 4.0 / sampleRate;

    if (const auto signature = info->getTimeSignature(); signature.hasValue() && signature->numerator > 0 && signature->denominator > 0)
        position.barLength = std::clamp (16.0 * signature->numerator / signature->denominator, kMinBarLength, kMaxBarLength);

    // Without a reported bar line, bars are counted from the song's start.
    if (const auto barStart = info->getPpqPositionOfLastBarStart(); barStart.hasValue() && isUsablePosition (*barStart))
    {
        position.barStart = *barStart * 4.0;
        const auto barCount = info->getBarCount();
        const auto usableCount = barCount.hasValue() && std::abs (*barCount) < (juce::int64) kMaxQuarters;
        position.barIndex = usableCount ? (juce::int64) *barCount : (juce::int64) std::llround (position.barStart / position.barLength);
    }

    reading.hasPosition = true;
    reading.playing = info->getIsPlaying();
    return reading;
}

LoopRun loopRunAt (const HostBlockPosition& grid, double sixteenth, int loopSteps) noexcept
{
    const auto length = (juce::int64) std::max (loopSteps, 1);
    const auto barsFromGrid = std::floor ((sixteenth - grid.barStart) / grid.barLength);
    const auto barStart = grid.barStart + barsFromGrid * grid.barLength;
    const auto barIndex = grid.barIndex + (juce::int64) barsFromGrid;

    LoopRun run;
    if (sameLength (grid.barLength, (double) kStepsPerBar))
    {
        // The song's sixteenth counted from its first bar, modulo the loop.
        const auto songSixteenth = (double) barIndex * kStepsPerBar + (sixteenth - barStart);
        const auto passStart = std::floor (songSixteenth / (double) length) * (double) length;
        run.hostStart = sixteenth - (songSixteenth - passStart);
        run.hostEnd = run.hostStart + (double) length;
        run.loopStart = 0.0;
        run.loopLimit = (double) length;
        return run;
    }

    const auto loopBars = (length + kStepsPerBar - 1) / kStepsPerBar;
    const auto base = (double) (wrapped (barIndex, loopBars) * kStepsPerBar);
    const auto playable = std::min ({ grid.barLength, (double) kStepsPerBar, (double) length - base });

    run.loopStart = base;
    run.loopLimit = base + playable;
    if (sixteenth - barStart < playable)
    {
        run.hostStart = barStart;
        run.hostEnd = barStart + playable;
        return run;
    }

    run.hostStart = barStart + playable;
    run.hostEnd = barStart + grid.barLength;
    run.loopStart = run.loopLimit;
    run.rest = true;
    return run;
}

float scheduleHostBlock (const NoteList& notes, int loopSteps, const HostBlockPosition& position, int numSamples, juce::int64 earlyCutSamples, int transpose, HostFollowState& state, ActiveNotes& active, juce::MidiBuffer& midi) noexcept
{
    const BlockClock clock { position.sixteenth, position.sixteenthsPerSample };
    const auto cutSteps = (double) earlyCutSamples * clock.perSample;

    // Anything further than a sample from where the last block left the song is a jump.
    const auto jumped = ! state.following || std::abs (clock.start - state.expectedSixteenth) > clock.perSample;
    auto run = loopRunAt (position, clock.start + kEpsilon, loopSteps);
    if (jumped || clock.offsetOf (run.hostStart) >= 0.0)
        endActiveNotes (active, 0, midi);

    int from = 0;
    for (;;)
    {
        const auto end = clock.offsetOf (run.hostEnd);
        const auto to = (int) std::min ((double) numSamples, std::max (end, (double) from));
        if (! run.rest)
            scheduleRun (notes, run, clock, from, to, cutSteps, transpose, active, midi);
        if (end >= numSamples)
            break;

        from = to;
        endActiveNotes (active, from, midi);
        run = loopRunAt (position, run.hostEnd + kEpsilon, loopSteps);
    }

    state.following = true;
    state.expectedSixteenth = clock.start + numSamples * clock.perSample;

    const auto last = loopRunAt (position, state.expectedSixteenth, loopSteps);
    const auto step = last.rest ? last.loopStart : last.loopStart + (state.expectedSixteenth - last.hostStart);
    return std::clamp ((float) (step / (double) std::max (loopSteps, 1)), 0.0f, 1.0f);
}

void writeFollowHostAttribute (juce::XmlElement& root, bool follows, bool followsByDefault)
{
    // The instrument leaves off out, so its state reads as it always did; the MIDI edition, on by
    // default, writes either value.
    if (follows || followsByDefault)
        root.setAttribute ("followHostTransport", follows ? 1 : 0);
    else
        root.removeAttribute ("followHostTransport");
}

bool readFollowHostAttribute (const juce::XmlElement& root, bool followsByDefault)
{
    return root.getIntAttribute ("followHostTransport", followsByDefault ? 1 : 0) != 0;
}
} // namespace tollvane
