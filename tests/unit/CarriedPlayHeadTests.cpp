// A host that reports the song position only when its transport changes, as an LV2 host does
// through JUCE's LV2 play head: the MIDI edition must play the song as it plays for a host that
// reports the position in every block.
#include "processor/CarriedPlayHead.h"
#include "unit/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using tollvane::NoteList;
using tollvane::test::TimedEvent;

namespace
{
constexpr double kSampleRate = 48000.0;

// A JACK transport: its frame, its tempo and whether it rolls. The musical position follows from
// the frame at one tempo from the song's start, as a JACK timebase master with one tempo gives it.
struct Transport
{
    juce::int64 frame = 0;
    double bpm = 120.0;
    bool rolling = false;

    juce::AudioPlayHead::PositionInfo report (bool withMusicalPosition) const
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setIsPlaying (rolling);
        info.setBpm (bpm);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        info.setTimeInSamples (frame);
        info.setTimeInSeconds ((double) frame / kSampleRate);
        const auto quarters = (double) frame * bpm / 60.0 / kSampleRate;
        info.setBarCount ((juce::int64) (quarters / 4.0));
        if (withMusicalPosition)
            info.setPpqPosition (quarters);
        return info;
    }
};

// What JUCE's LV2 play head gives a plug-in in jalv: a position (frames, tempo and bars, no
// musical position) only in a block where the transport did not simply run on; nothing otherwise.
struct Lv2StylePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! changed)
            return {};
        return transport.report (false);
    }
    Transport transport;
    bool changed = false;
};

// A host that reports everything in every block.
struct EveryBlockPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return transport.report (true); }
    Transport transport;
};

const NoteList kLoop { { 0, 2, 60, 0.8f }, { 5, 3, 64, 0.6f }, { 14, 4, 67, 0.7f }, { 24, 8, 69, 0.5f }, { 30, 4, 71, 0.9f } };
constexpr int kLoopSteps = 32;

// The MIDI edition in a host, with what it sent as MIDI.
struct Edition
{
    Edition (juce::AudioPlayHead& head, int blockSize)
        : processor (tollvane::PluginEdition::midiOutput), loop (processor, kSampleRate, blockSize)
    {
        processor.setPlayHead (&head);
        tollvane::test::publishPattern (processor, kLoop, kLoopSteps);
    }

    void process (juce::int64 clock)
    {
        const auto events = tollvane::test::eventsOf (loop.process(), clock);
        sent.insert (sent.end(), events.begin(), events.end());
    }

    QuillfenPluginAudioProcessor processor;
    tollvane::test::HostLoop loop;
    std::vector<TimedEvent> sent;
};

// A change of the transport, then `seconds` of blocks with it running on.
struct Segment
{
    std::optional<juce::int64> locate; // a seek, or on from where it is
    double bpm;
    bool rolling;
    double seconds;
};
} // namespace

TEST (CarriedPlayHead, ASongReportedOnlyWhenItChangesPlaysAsOneReportedInEveryBlock)
{
    // Two and a bit passes from the start, a seek into the middle of the note at step 5, a new tempo
    // (JACK's timebase places the song by its frame at the new tempo), a stop, and a start again.
    const Segment song[] = {
        { 0, 125.0, true, 4.5 },
        { 30000, 125.0, true, 1.0 },
        { std::nullopt, 97.3, true, 2.0 },
        { std::nullopt, 97.3, false, 0.5 },
        { std::nullopt, 97.3, true, 1.5 },
        { std::nullopt, 97.3, false, 0.2 },
    };
    for (const auto blockSize : { 64, 441, 1024 })
    {
        SCOPED_TRACE ("blocks of " + std::to_string (blockSize));
        Lv2StylePlayHead sparse;
        EveryBlockPlayHead full;
        Edition lv2 (sparse, blockSize), vst3 (full, blockSize);
        Transport transport;
        juce::int64 clock = 0;
        for (const auto& segment : song)
        {
            if (segment.locate)
                transport.frame = *segment.locate;
            transport.bpm = segment.bpm;
            transport.rolling = segment.rolling;
            sparse.changed = true;
            for (auto played = 0.0; played < segment.seconds * kSampleRate; played += blockSize)
            {
                sparse.transport = full.transport = transport;
                lv2.process (clock);
                vst3.process (clock);
                sparse.changed = false;
                clock += blockSize;
                if (transport.rolling)
                    transport.frame += blockSize;
            }
        }
        ASSERT_GT (vst3.sent.size(), 20u);
        EXPECT_EQ (lv2.sent, vst3.sent);
        EXPECT_TRUE (std::none_of (lv2.processor.outputNoteActive.begin(), lv2.processor.outputNoteActive.end(), [] (bool on)
                                   { return on; }));
    }
}

TEST (CarriedPlayHead, ThePlaysTempoHoldsBetweenTheHostsReports)
{
    // PLAY's audition at the host's 150 BPM, reported once: the loop's second pass starts 32
    // sixteenths of 4800 samples after the first, not at 120 BPM's 6000.
    Lv2StylePlayHead sparse;
    sparse.transport.bpm = 150.0;
    sparse.changed = true;
    Edition edition (sparse, 512);
    tollvane::test::startPlayback (edition.processor, true);
    for (juce::int64 clock = 0; clock < 2 * 32 * 4800; clock += 512)
    {
        edition.process (clock);
        sparse.changed = false;
    }
    std::vector<juce::int64> onsOf60;
    for (const auto& event : edition.sent)
        if (event.status == 0x90 && event.pitch == 60)
            onsOf60.push_back (event.sample);
    ASSERT_EQ (onsOf60.size(), 2u);
    EXPECT_EQ (onsOf60[1] - onsOf60[0], 32 * 4800);
}
