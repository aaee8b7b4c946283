// The MIDI edition's bookkeeping of what it sent: every note-on it lets through gets exactly one
// note-off, on channel 1, whatever the played events ask for.
#include "processor/SentMidiNotes.h"
#include "unit/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <variant>

using tollvane::test::TimedEvent;

namespace
{
struct Forward
{
    std::vector<TimedEvent> played;
};
struct ReleaseAll
{
    int offset;
};
using Call = std::variant<Forward, ReleaseAll>;

juce::MidiBuffer bufferOf (const std::vector<TimedEvent>& events)
{
    juce::MidiBuffer midi;
    for (const auto& e : events)
    {
        const juce::uint8 bytes[] { (juce::uint8) e.status, (juce::uint8) e.pitch, (juce::uint8) e.velocity };
        midi.addEvent (bytes, 3, (int) e.sample);
    }
    return midi;
}
} // namespace

TEST (SentMidiNotes, EveryNoteOnSentGetsExactlyOneNoteOff)
{
    struct Case
    {
        const char* name;
        std::vector<Call> calls;
        std::vector<TimedEvent> sent; // everything the calls wrote, in order
        bool soundingAfter;
    };
    const Case cases[] = {
        { "a note-on for a sounding pitch ends it first",
          { Forward { { { 0, 0x90, 60, 100 }, { 10, 0x90, 60, 90 } } }, Forward { { { 4, 0x80, 60, 0 } } } },
          { { 0, 0x90, 60, 100 }, { 10, 0x80, 60, 0 }, { 10, 0x90, 60, 90 }, { 4, 0x80, 60, 0 } },
          false },
        { "a note-off for a silent pitch is dropped, a second one too",
          { Forward { { { 5, 0x80, 62, 0 }, { 6, 0x90, 62, 80 }, { 7, 0x80, 62, 0 }, { 8, 0x80, 62, 0 } } } },
          { { 6, 0x90, 62, 80 }, { 7, 0x80, 62, 0 } },
          false },
        { "a note-on of velocity 0 is a note-off",
          { Forward { { { 0, 0x90, 64, 70 }, { 20, 0x90, 64, 0 }, { 30, 0x90, 64, 0 } } } },
          { { 0, 0x90, 64, 70 }, { 20, 0x80, 64, 0 } },
          false },
        { "other channels go out on channel 1; what is not a note is left out",
          { Forward { { { 0, 0x93, 65, 70 }, { 1, 0xb0, 7, 100 }, { 2, 0xe0, 0, 64 }, { 3, 0x83, 65, 0 } } } },
          { { 0, 0x90, 65, 70 }, { 3, 0x80, 65, 0 } },
          false },
        { "release all ends what sounds, once, at its offset",
          { Forward { { { 0, 0x90, 72, 70 }, { 1, 0x90, 48, 70 }, { 2, 0x90, 50, 70 }, { 3, 0x80, 50, 0 } } }, ReleaseAll { 7 }, ReleaseAll { 9 }, Forward { { { 0, 0x80, 72, 0 } } } },
          { { 0, 0x90, 72, 70 }, { 1, 0x90, 48, 70 }, { 2, 0x90, 50, 70 }, { 3, 0x80, 50, 0 }, { 7, 0x80, 48, 0 }, { 7, 0x80, 72, 0 } },
          false },
        { "notes sounding across calls stay sounding",
          { Forward { { { 0, 0x90, 0, 1 }, { 1, 0x90, 127, 127 } } }, Forward { { { 0, 0x80, 0, 0 } } } },
          { { 0, 0x90, 0, 1 }, { 1, 0x90, 127, 127 }, { 0, 0x80, 0, 0 } },
          true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        tollvane::SentMidiNotes notes;
        std::vector<TimedEvent> sent;
        for (const auto& call : c.calls)
        {
            juce::MidiBuffer out;
            if (const auto* forward = std::get_if<Forward> (&call))
                notes.forward (bufferOf (forward->played), out);
            else
                notes.releaseAll (out, std::get<ReleaseAll> (call).offset);
            const auto events = tollvane::test::eventsOf (out);
            sent.insert (sent.end(), events.begin(), events.end());
        }
        EXPECT_EQ (sent, c.sent);
        EXPECT_EQ (notes.anySounding(), c.soundingAfter);
    }
}
