#pragma once

#include "processor/PluginProcessor.h"

#include <optional>
#include <vector>

namespace tollvane::test
{
// A play head that reports a fixed tempo, no tempo, or no position at all.
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    enum class Report
    {
        tempo,
        positionWithoutTempo,
        noPosition
    };

    explicit FixedTempoPlayHead (double bpmToReport, Report whatToReport = Report::tempo)
        : bpm (bpmToReport), report (whatToReport) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (report == Report::noPosition)
            return {};
        PositionInfo info;
        if (report == Report::tempo)
            info.setBpm (bpm);
        return info;
    }

private:
    double bpm;
    Report report;
};

// A MIDI event with its position on the playback clock of a run of blocks.
struct TimedEvent
{
    juce::int64 sample;
    int status, pitch, velocity;

    bool operator== (const TimedEvent& o) const
    {
        return sample == o.sample && status == o.status && pitch == o.pitch && velocity == o.velocity;
    }
};

inline std::ostream& operator<< (std::ostream& os, const TimedEvent& e)
{
    return os << "{" << e.sample << ", 0x" << std::hex << e.status << std::dec << ", " << e.pitch << ", " << e.velocity << "}";
}

inline std::vector<TimedEvent> eventsOf (const juce::MidiBuffer& midi, juce::int64 blockStart = 0)
{
    std::vector<TimedEvent> events;
    for (const auto metadata : midi)
        if (metadata.numBytes == 3)
            events.push_back ({ blockStart + metadata.samplePosition, metadata.data[0], metadata.data[1], metadata.data[2] });
    return events;
}

// Publishes `notes` as the generated pattern, the way the generator does.
inline void publishPattern (QuillfenPluginAudioProcessor& processor, NoteList notes, int lengthSteps)
{
    processor.previewLengthSteps.store (lengthSteps);
    processor.previewSourceSnapshot.publish (std::make_shared<const NoteList> (std::move (notes)));
    processor.rebuildPreviewProcessedSnapshot();
}

// Starts internal playback from the loop start, as the loop button and PLAY do.
inline void startPlayback (QuillfenPluginAudioProcessor& processor, bool looping)
{
    processor.previewLooping.store (looping);
    processor.playPreviewPattern();
}

inline void setParameter (QuillfenPluginAudioProcessor& processor, const char* id, float rawValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (rawValue));
}

// A host MIDI message at a sample offset inside its block.
inline juce::MidiMessage at (juce::MidiMessage message, int offset)
{
    message.setTimeStamp (offset);
    return message;
}

inline bool anyVoicePlays (QuillfenPluginAudioProcessor& processor, int pitch)
{
    for (int i = 0; i < processor.previewSynth.getNumVoices(); ++i)
        if (processor.previewSynth.getVoice (i)->getCurrentlyPlayingNote() == pitch)
            return true;
    return false;
}

inline int activeVoices (QuillfenPluginAudioProcessor& processor)
{
    int count = 0;
    for (int i = 0; i < processor.previewSynth.getNumVoices(); ++i)
        count += processor.previewSynth.getVoice (i)->isVoiceActive() ? 1 : 0;
    return count;
}

// Drives a processor the way a host does: fixed-size blocks, a MIDI buffer sized once.
struct HostLoop
{
    explicit HostLoop (QuillfenPluginAudioProcessor& p, double sampleRate = 48000.0, int blockSize = 512, int channels = 2)
        : processor (p), buffer (channels, blockSize)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        midi.ensureSize (4096);
    }

    // One block; `input` is the host's MIDI for it. Returns the buffer's MIDI after processing.
    const juce::MidiBuffer& process (const std::vector<juce::MidiMessage>& input = {})
    {
        midi.clear();
        for (const auto& message : input)
            midi.addEvent (message, (int) message.getTimeStamp());
        buffer.clear();
        processor.processBlock (buffer, midi);
        return midi;
    }

    QuillfenPluginAudioProcessor& processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};
} // namespace tollvane::test
