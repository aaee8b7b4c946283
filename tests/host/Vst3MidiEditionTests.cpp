// The MIDI edition's VST3 as a host sees it: a plug-in of its own beside the instrument, with a
// MIDI output that carries the loop while the host's song plays and ends every note it started.
#include "Vst3HostFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;

class PlayingSong : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setTimeInSamples (samples);
        info.setPpqPosition ((double) samples * 2.0 / kSampleRate);
        return info;
    }

    bool playing = true;
    juce::int64 samples = 0;
};

// Note-ons and note-offs a downstream instrument has received, per pitch on channel 1.
struct Downstream
{
    std::array<int, 128> sounding {};
    int noteOns = 0;
    int unmatchedOffs = 0;
    int otherChannels = 0;

    void receive (const juce::MidiBuffer& midi)
    {
        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();
            if (! message.isNoteOnOrOff())
                continue;
            if (message.getChannel() != 1)
                ++otherChannels;
            auto& count = sounding[(size_t) message.getNoteNumber()];
            if (message.isNoteOn())
            {
                ++noteOns;
                ++count;
            }
            else if (count > 0)
                --count;
            else
                ++unmatchedOffs;
        }
    }

    int stillSounding() const
    {
        int total = 0;
        for (auto count : sounding)
            total += count;
        return total;
    }
};

void playBlocks (juce::AudioPluginInstance& plugin, PlayingSong& song, Downstream& downstream, int blocks)
{
    juce::AudioBuffer<float> audio (2, kBlockSize);
    for (int i = 0; i < blocks; ++i)
    {
        audio.clear();
        juce::MidiBuffer midi;
        plugin.processBlock (audio, midi);
        downstream.receive (midi);
        if (song.playing)
            song.samples += kBlockSize;
    }
}

juce::AudioProcessorParameter* hostBypass (juce::AudioPluginInstance& plugin)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64).containsIgnoreCase ("bypass"))
            return parameter;
    return nullptr;
}
} // namespace

TEST (Vst3MidiEdition, IsItsOwnPluginWithAMidiOutput)
{
    auto instrument = loadBuiltVst3 (kSampleRate, kBlockSize);
    auto edition = loadBuiltVst3 (kSampleRate, kBlockSize, TOLLVANE_MIDI_VST3_PATH);
    ASSERT_NE (instrument, nullptr);
    ASSERT_NE (edition, nullptr) << "could not load " << TOLLVANE_MIDI_VST3_PATH;

    EXPECT_EQ (edition->getName(), juce::String ("Tollvane Dav MIDI"));
    EXPECT_TRUE (edition->acceptsMidi());
    EXPECT_TRUE (edition->producesMidi()) << "hosts route a plug-in's MIDI only from an event output bus";
    EXPECT_FALSE (instrument->producesMidi());

    // Hosts tell plug-ins apart by these: a project saved with one never loads the other.
    const auto editionDescription = edition->getPluginDescription();
    const auto instrumentDescription = instrument->getPluginDescription();
    EXPECT_NE (editionDescription.createIdentifierString(), instrumentDescription.createIdentifierString());
    EXPECT_NE (editionDescription.uniqueId, instrumentDescription.uniqueId);
}

TEST (Vst3MidiEdition, SendsTheLoopWhileTheSongPlaysAndEndsEveryNote)
{
    auto edition = loadBuiltVst3 (kSampleRate, kBlockSize, TOLLVANE_MIDI_VST3_PATH);
    ASSERT_NE (edition, nullptr);
    PlayingSong song;
    edition->setPlayHead (&song);
    edition->prepareToPlay (kSampleRate, kBlockSize);

    // Four bars at 120 bpm: the default loop's notes come out without pressing PLAY.
    Downstream downstream;
    playBlocks (*edition, song, downstream, 375);
    EXPECT_GT (downstream.noteOns, 8);
    EXPECT_EQ (downstream.otherChannels, 0);
    EXPECT_EQ (downstream.unmatchedOffs, 0);

    // Bypassed by the host in the middle of the song: what sounds ends, nothing new starts.
    for (int block = 0; block < 400 && downstream.stillSounding() == 0; ++block)
        playBlocks (*edition, song, downstream, 1);
    ASSERT_GT (downstream.stillSounding(), 0);
    auto* bypass = hostBypass (*edition);
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (1.0f);
    const auto onsBeforeBypass = downstream.noteOns;
    playBlocks (*edition, song, downstream, 100);
    EXPECT_EQ (downstream.stillSounding(), 0);
    EXPECT_EQ (downstream.noteOns, onsBeforeBypass);

    // Back on, then the song stops while notes sound: nothing is left sounding downstream.
    bypass->setValueNotifyingHost (0.0f);
    playBlocks (*edition, song, downstream, 100);
    EXPECT_GT (downstream.noteOns, onsBeforeBypass);
    for (int block = 0; block < 400 && downstream.stillSounding() == 0; ++block)
        playBlocks (*edition, song, downstream, 1);
    ASSERT_GT (downstream.stillSounding(), 0);
    song.playing = false;
    playBlocks (*edition, song, downstream, 2);
    EXPECT_EQ (downstream.stillSounding(), 0);
    EXPECT_EQ (downstream.unmatchedOffs, 0);
    edition->releaseResources();
}
