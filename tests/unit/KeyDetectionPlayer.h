#pragma once

#include "unit/KeyDetectionTable.h"
#include "unit/ProcessorTestSupport.h"

#include <algorithm>

namespace tollvane::test
{
// Written notes as the host sends them: note-ons and note-offs on a sample clock at a tempo, played
// into a processor block by block.
struct TimedNoteEvent
{
    juce::int64 sample;
    bool on;
    int pitch, velocity;
};

inline std::vector<TimedNoteEvent> noteEventsOf (const std::vector<WrittenNote>& notes, double bpm, double sampleRate)
{
    const auto sampleOf = [&] (double beat)
    { return (juce::int64) std::llround (beat * 60.0 / bpm * sampleRate); };
    std::vector<TimedNoteEvent> events;
    for (const auto& n : notes)
    {
        events.push_back ({ sampleOf (n.startBeat), true, n.pitch, n.velocity });
        events.push_back ({ sampleOf (n.startBeat + n.beats), false, n.pitch, 0 });
    }
    // A repeated note ends before it starts again.
    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b)
                      { return a.sample != b.sample ? a.sample < b.sample : (! a.on && b.on); });
    return events;
}

inline void playInto (HostLoop& host, const std::vector<TimedNoteEvent>& events)
{
    const auto blockSize = (juce::int64) host.buffer.getNumSamples();
    size_t next = 0;
    for (juce::int64 blockStart = 0; next < events.size(); blockStart += blockSize)
    {
        std::vector<juce::MidiMessage> input;
        for (; next < events.size() && events[next].sample < blockStart + blockSize; ++next)
        {
            const auto& e = events[next];
            const auto message = e.on ? juce::MidiMessage::noteOn (1, e.pitch, (juce::uint8) e.velocity) : juce::MidiMessage::noteOff (1, e.pitch);
            input.push_back (at (message, (int) (e.sample - blockStart)));
        }
        host.process (input);
    }
    host.process();
}
} // namespace tollvane::test
