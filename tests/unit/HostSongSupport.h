#pragma once

// A host's song driving the processor: a stand-in play head the test plays, seeks, stops and
// retimes, and an independent model of the loop that says which note events the song must produce.
#include "processor/BlockTiming.h"
#include "unit/ProcessorTestSupport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace tollvane::test::song
{
inline constexpr double kSampleRate = 48000.0;
inline constexpr int kOn = 0x90, kOff = 0x80;

// A host's song: playing or stopped, at a position and tempo the test sets.
class SongPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        if (reportsPosition)
            info.setPpqPosition (ppqAtSegmentStart + (double) samplesIntoSegment * bpm / 60.0 / kSampleRate);
        if (signature)
            info.setTimeSignature (*signature);
        return info;
    }

    // The song continues from here at `newBpm`, or is placed at `ppq`.
    void startSegment (double ppq, double newBpm)
    {
        ppqAtSegmentStart = ppq;
        samplesIntoSegment = 0;
        bpm = newBpm;
    }
    double currentPpq() const { return ppqAtSegmentStart + (double) samplesIntoSegment * bpm / 60.0 / kSampleRate; }

    bool playing = true;
    bool reportsPosition = true;
    double bpm = 120.0;
    double ppqAtSegmentStart = 0.0;
    juce::int64 samplesIntoSegment = 0;
    std::optional<TimeSignature> signature;
};

// A two-bar loop: a note crossing its inner bar line, one ending on the loop end, one crossing it.
inline const NoteList kLoop { { 0, 2, 60, 0.8f }, { 5, 3, 64, 0.6f }, { 14, 4, 67, 0.7f }, { 24, 8, 69, 0.5f }, { 30, 4, 71, 0.9f } };
inline constexpr int kLoopSteps = 32;

inline int velocityByte (float velocity) { return std::clamp (juce::roundToInt (velocity * 127.0f), 0, 127); }

// The first sample at or after a song position; a hair of a sixteenth is rounding, not lateness.
inline juce::int64 firstSampleAtOrAfter (double sixteenth, double startSixteenth, double perSample)
{
    return (juce::int64) std::ceil ((sixteenth - startSixteenth - 1.0e-7) / perSample);
}

inline double samplesPerSixteenth (double bpm) { return 60.0 / bpm / 4.0 * kSampleRate; }

// The model: pass after pass of the loop in 4/4 from the song's start, each note cut 25 ms before
// the loop end if it runs over it, sounding notes ended at every jump and stop.
class ReferenceSong
{
public:
    void play (juce::int64 startSample, juce::int64 samples, double startPpq, double bpm, bool continues)
    {
        if (! continues)
            stop (startSample);
        const auto perSample = bpm / 60.0 * 4.0 / kSampleRate;
        const auto x0 = startPpq * 4.0;
        const auto cut = (double) tollvane::earlyCutSamples (kSampleRate) * perSample;
        const auto firstPass = (juce::int64) std::floor (x0 / kLoopSteps) - 1;
        const auto lastPass = (juce::int64) std::floor ((x0 + (double) samples * perSample) / kLoopSteps);

        for (auto pass = firstPass; pass <= lastPass; ++pass)
        {
            for (size_t i = 0; i < kLoop.size(); ++i)
            {
                const auto& note = kLoop[i];
                const auto passStart = (double) (pass * kLoopSteps);
                auto end = (double) (note.startStep + note.lengthSteps);
                if (end > kLoopSteps)
                    end = kLoopSteps - cut > note.startStep ? kLoopSteps - cut : kLoopSteps;
                const auto on = firstSampleAtOrAfter (passStart + note.startStep, x0, perSample);
                const auto off = firstSampleAtOrAfter (passStart + end, x0, perSample);
                const auto key = std::make_pair (pass, i);

                if (on >= 0 && on < samples)
                {
                    expected.push_back ({ startSample + on, kOn, note.noteNumber, velocityByte (note.velocity) });
                    if (off < samples)
                        expected.push_back ({ startSample + off, kOff, note.noteNumber, 0 });
                    else
                        sounding[key] = note.noteNumber;
                }
                else if (on < 0 && sounding.count (key) != 0 && off < samples)
                {
                    expected.push_back ({ startSample + std::max (off, (juce::int64) 0), kOff, note.noteNumber, 0 });
                    sounding.erase (key);
                }
            }
        }
    }

    void stop (juce::int64 atSample)
    {
        for (const auto& [key, pitch] : sounding)
            expected.push_back ({ atSample, kOff, pitch, 0 });
        sounding.clear();
    }

    std::vector<TimedEvent> expected;

private:
    std::map<std::pair<juce::int64, size_t>, int> sounding;
};

// Events in a comparable order: by sample, note-offs first, then by pitch.
inline std::vector<TimedEvent> sorted (std::vector<TimedEvent> events)
{
    std::sort (events.begin(), events.end(), [] (const TimedEvent& a, const TimedEvent& b)
               { return std::make_tuple (a.sample, a.status != kOff, a.pitch) < std::make_tuple (b.sample, b.status != kOff, b.pitch); });
    return events;
}

// The processor in a host whose song the test plays, seeks, stops and retimes.
struct Song
{
    explicit Song (int blockSize, tollvane::PluginEdition edition = tollvane::PluginEdition::instrument)
        : processor (edition), loop (processor, kSampleRate, blockSize)
    {
        processor.setPlayHead (&head);
        processor.followHostTransport.store (true);
        tollvane::test::publishPattern (processor, kLoop, kLoopSteps);
    }

    // Plays at least `samples` samples from the song position `ppq` (a seek or the start), or from
    // where the song is (ppq empty) at `bpm`.
    void play (std::optional<double> ppq, double bpm, juce::int64 samples)
    {
        const auto continues = ! ppq.has_value() && head.playing;
        const auto startPpq = ppq.value_or (head.currentPpq());
        head.startSegment (startPpq, bpm);
        head.playing = true;
        const auto block = loop.buffer.getNumSamples();
        const auto blocks = (samples + block - 1) / block;
        reference.play (clock, blocks * block, startPpq, bpm, continues);
        for (juce::int64 i = 0; i < blocks; ++i)
            processBlock();
    }

    void stop (int blocks)
    {
        head.playing = false;
        reference.stop (clock);
        for (int i = 0; i < blocks; ++i)
            processBlock();
    }

    std::vector<TimedEvent> processBlock() { return processBlock (hostInput); }

    // One block with the host's MIDI `input`; returns the block's MIDI events on the song's clock.
    std::vector<TimedEvent> processBlock (const std::vector<juce::MidiMessage>& input)
    {
        const auto& midi = loop.process (input);
        const auto events = tollvane::test::eventsOf (midi, clock);
        played.insert (played.end(), events.begin(), events.end());
        clock += loop.buffer.getNumSamples();
        if (head.playing)
            head.samplesIntoSegment += loop.buffer.getNumSamples();
        return events;
    }

    bool anythingSounds()
    {
        for (int i = 0; i < processor.previewSynth.getNumVoices(); ++i)
            if (processor.previewSynth.getVoice (i)->isKeyDown())
                return true;
        return std::any_of (processor.outputNoteActive.begin(), processor.outputNoteActive.end(), [] (bool on)
                            { return on; });
    }

    QuillfenPluginAudioProcessor processor;
    SongPlayHead head;
    tollvane::test::HostLoop loop;
    ReferenceSong reference;
    std::vector<juce::MidiMessage> hostInput; // what the host's track plays into every block
    std::vector<TimedEvent> played;
    juce::int64 clock = 0;
};
} // namespace tollvane::test::song
