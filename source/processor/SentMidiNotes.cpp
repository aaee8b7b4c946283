/*
 * Every note is sent on channel 1 whatever its input channel, with one flag per pitch, so each
 * note-on sent out is later matched by exactly one note-off, either forwarded here or produced by
 * releaseAll.
 */
#include "processor/SentMidiNotes.h"

#include <algorithm>

namespace tollvane
{
void SentMidiNotes::forward (const juce::MidiBuffer& played, juce::MidiBuffer& out) noexcept
{
    for (const auto metadata : played)
    {
        // Messages that are not three bytes long (SysEx, program changes) are dropped; three-byte
        // messages that are not notes fall through both branches below.
        if (metadata.numBytes != 3)
            continue;
        const auto* data = metadata.data;
        const auto status = data[0] & 0xf0;
        const auto pitch = (size_t) (data[1] & 0x7f);
        // The status is masked, so the channel is ignored. A note-on with velocity 0 counts as a
        // note-off.
        const auto isNoteOn = status == 0x90 && data[2] != 0;
        const auto isNoteOff = status == 0x80 || (status == 0x90 && data[2] == 0);

        if (isNoteOn)
        {
            // A second note-on for a pitch that is already sounding first sends a note-off at the
            // same sample position.
            if (sounding[pitch])
                addNoteOff (out, (int) pitch, metadata.samplePosition);
            const juce::uint8 noteOn[] { 0x90, (juce::uint8) pitch, data[2] };
            out.addEvent (noteOn, 3, metadata.samplePosition);
            sounding[pitch] = true;
        }
        else if (isNoteOff && sounding[pitch])
        {
            addNoteOff (out, (int) pitch, metadata.samplePosition);
            sounding[pitch] = false;
        }
    }
}

void SentMidiNotes::releaseAll (juce::MidiBuffer& out, int offset) noexcept { endActiveNotes (sounding, offset, out); }

bool SentMidiNotes::anySounding() const noexcept
{
    return std::any_of (sounding.begin(), sounding.end(), [] (bool on)
                        { return on; });
}
} // namespace tollvane
