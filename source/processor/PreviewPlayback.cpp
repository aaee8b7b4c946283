#include "processor/PreviewPlayback.h"

#include "processor/BlockTiming.h"

namespace tollvane
{
int playedPitch (const PreviewNote& note, int transpose) noexcept { return std::clamp (transpose + note.noteNumber, 0, 127); }

void addNoteOn (juce::MidiBuffer& midi, int pitch, float velocity, int offset) noexcept
{
    const auto velocityByte = std::clamp (juce::roundToInt (velocity * 127.0f), 0, 127);
    const juce::uint8 bytes[] { 0x90, (juce::uint8) pitch, (juce::uint8) velocityByte };
    midi.addEvent (bytes, 3, offset);
}

void addNoteOff (juce::MidiBuffer& midi, int pitch, int offset) noexcept
{
    const juce::uint8 bytes[] { 0x80, (juce::uint8) pitch, 0 };
    midi.addEvent (bytes, 3, offset);
}

void endActiveNotes (ActiveNotes& active, int offset, juce::MidiBuffer& midi) noexcept
{
    for (int pitch = 0; pitch < 128; ++pitch)
    {
        if (! active[(size_t) pitch])
            continue;
        addNoteOff (midi, pitch, offset);
        active[(size_t) pitch] = false;
    }
}

namespace
{
    // Folding back only after many passes keeps the clock exact without a modulo every block.
    constexpr juce::int64 kPassesBeforeFold = 4096;

    void scheduleNotePass (const PreviewNote& note, juce::int64 pass, const PlaybackWindow& window, ActiveNotes& active, juce::MidiBuffer& midi) noexcept
    {
        const auto blockEnd = window.blockStart + window.numSamples;
        const auto passStart = pass * window.loopLength;
        const auto on = passStart + window.samplesPerStep * note.startStep;
        const auto passEnd = passStart + window.loopLength;
        const auto noteEnd = passStart + window.samplesPerStep * (note.startStep + note.lengthSteps);
        const auto pitch = playedPitch (note, window.transpose);

        // A note running over the loop end ends with the pass, as in the exported file: a loop
        // releases it with its early cut and the sweep at the boundary, a single pass right at
        // its end. Its own end would fall into the next pass.
        const auto crossesEnd = noteEnd > passEnd;
        const auto off = crossesEnd ? passEnd : noteEnd;

        if (window.blockStart <= on && on < blockEnd)
        {
            addNoteOn (midi, pitch, note.velocity, (int) (on - window.blockStart));
            active[(size_t) pitch] = true;
        }

        // The end is inclusive: a note ending exactly on the block end is released in this block.
        if ((! crossesEnd || ! window.looping) && window.blockStart <= off && off <= blockEnd)
        {
            addNoteOff (midi, pitch, offsetInBlock (off, window.blockStart, window.numSamples));
            active[(size_t) pitch] = false;
        }
    }
} // namespace

void schedulePlaybackEvents (const NoteList& notes, const PlaybackWindow& window, ActiveNotes& active, juce::MidiBuffer& midi) noexcept
{
    const auto blockEnd = window.blockStart + window.numSamples;
    const auto pass = window.blockStart / window.loopLength;
    const auto boundary = (pass + 1) * window.loopLength;
    const auto wrapsInBlock = window.looping && blockEnd > boundary;

    if (wrapsInBlock)
    {
        endActiveNotes (active, offsetInBlock (boundary, window.blockStart, window.numSamples), midi);
    }

    if (window.looping)
    {
        const auto cut = boundary - window.earlyCut;
        if (window.blockStart <= cut && cut < blockEnd)
        {
            for (const auto& note : notes)
            {
                const auto crossesLoopEnd = window.samplesPerStep * (note.startStep + note.lengthSteps) > window.loopLength
                                            && window.samplesPerStep * note.startStep < window.loopLength;
                if (crossesLoopEnd)
                    addNoteOff (midi, playedPitch (note, window.transpose), offsetInBlock (cut, window.blockStart, window.numSamples));
            }
        }
    }

    for (const auto& note : notes)
    {
        // Notes starting at or after the loop end are outside the loop, and the export drops them
        // too; played, they would start only when a block happened to straddle the boundary.
        if (window.samplesPerStep * note.startStep >= window.loopLength)
            continue;

        if (! window.looping)
        {
            scheduleNotePass (note, 0, window, active, midi);
            continue;
        }

        scheduleNotePass (note, pass, window, active, midi);
        if (wrapsInBlock)
            scheduleNotePass (note, pass + 1, window, active, midi);
    }
}

PlaybackAdvance advancePlayback (juce::int64 blockStart, int numSamples, juce::int64 loopLength, bool looping) noexcept
{
    PlaybackAdvance result;
    result.position = blockStart + numSamples;

    if (looping)
    {
        const auto remainder = result.position % loopLength;
        result.progress = std::clamp ((float) remainder / (float) loopLength, 0.0f, 1.0f);
        if (result.position > loopLength * kPassesBeforeFold)
            result.position = remainder;
        return result;
    }

    if (result.position < loopLength)
    {
        result.progress = std::clamp ((float) result.position / (float) loopLength, 0.0f, 1.0f);
        return result;
    }

    result.position = 0;
    result.finished = true;
    return result;
}
} // namespace tollvane
