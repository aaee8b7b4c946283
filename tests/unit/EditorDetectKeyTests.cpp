// DETECT KEY in the editor: notes played into the processor, the button clicked as a musician
// clicks it, and what the key box, the loop, the host and the tooltip see.
#include "support/EditorHarness.h"
#include "unit/KeyDetectionPlayer.h"

#include <gtest/gtest.h>

using tollvane::test::EditorHarness;

namespace
{
// What a host hears of parameter "key": gestures and changes.
struct KeyGestureRecorder : juce::AudioProcessorListener
{
    explicit KeyGestureRecorder (int index) : keyIndex (index) {}
    // A change counts only for the key parameter and only while exactly one gesture on it is open.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changes += index == keyIndex && open == 1; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        begun += index == keyIndex;
        // `open` goes up on each begin and down on each end, so its value is the nesting depth of
        // key gestures.
        open += index == keyIndex;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        ended += index == keyIndex;
        open -= index == keyIndex;
    }

    int keyIndex, begun = 0, ended = 0, open = 0, changes = 0;
};

int keyParameterIndex (QuillfenPluginAudioProcessor& p) { return p.apvts.getParameter ("key")->getParameterIndex(); }

void play (EditorHarness& h, const char* music)
{
    // Only the music text is used; it is turned into note events at 120 BPM and a 48 kHz sample
    // rate.
    const tollvane::test::KeyCase phrase { "", music, 1, "", 0, "", false, 120.0 };
    const auto events = tollvane::test::noteEventsOf (tollvane::test::notesOf (phrase), 120.0, 48000.0);

    size_t next = 0;
    // Walks the events one block at a time; each block takes every event whose sample falls before
    // its end. With no music the loop never runs and only the final empty block is processed.
    for (juce::int64 blockStart = 0; next < events.size(); blockStart += EditorHarness::kBlockSize)
    {
        std::vector<juce::MidiMessage> input;
        for (; next < events.size() && events[next].sample < blockStart + EditorHarness::kBlockSize; ++next)
        {
            const auto& e = events[next];
            auto message = e.on ? juce::MidiMessage::noteOn (1, e.pitch, (juce::uint8) e.velocity) : juce::MidiMessage::noteOff (1, e.pitch);
            // The timestamp is the sample offset within the block, not from the start of the
            // phrase.
            message.setTimeStamp ((double) (e.sample - blockStart));
            input.push_back (message);
        }
        h.processBlock (input);
    }
    // One more empty block after the last event.
    h.processBlock();
}
} // namespace

TEST (EditorDetectKey, APlayedPhraseSetsKeyAsOneGestureAndTheLoopFollows)
{
    EditorHarness h;
    EditorHarness::letTimerTick();
    KeyGestureRecorder host (keyParameterIndex (h.processor));
    // Attached before playing and clicking, so every gesture and change on "key" from the
    // detection is counted.
    h.processor.addListener (&host);
    const auto loopBefore = h.processor.getPreviewNotesSnapshot();

    play (h, "D4 F4 A4 D5 C#5 D5 A4 F4 G4 A#4 A4 G4 F4 E4 D4:2");
    h.click ("detectKeyButton");

    // Detection is expected to change the loop; the test pumps until the preview snapshot is
    // replaced.
    EXPECT_TRUE (EditorHarness::pumpUntil ([&]
                                           { return h.processor.getPreviewNotesSnapshot() != loopBefore; }));
    // Removed before the asserts, as `host` goes out of scope before the processor does.
    h.processor.removeListener (&host);
    EXPECT_EQ (h.combo ("keyBox").getText(), "D");
    // Raw key value 2 is expected to read "D" in the key box.
    EXPECT_EQ (juce::roundToInt (h.processor.apvts.getRawParameterValue ("key")->load()), 2);
    EXPECT_EQ (host.begun, 1);
    EXPECT_EQ (host.ended, 1);
    EXPECT_EQ (host.changes, 1);
    // Expects the button's "flashGlow" property to be positive after detection.
    EXPECT_GT ((double) h.button ("detectKeyButton").getProperties()["flashGlow"], 0.0);
    EXPECT_EQ (h.button ("detectKeyButton").getTooltip(), "Key detection works only in a DAW host.");
    EXPECT_TRUE (h.processor.statusText.startsWith ("Key set to D")) << h.processor.statusText;
}

TEST (EditorDetectKey, TooLittleToGoOnLeavesKeyAndSaysWhy)
{
    struct Case
    {
        const char* name;
        const char* music;
        const char* reason;
    };
    // Each case gives too little to decide on, and the tooltip must start with the matching
    // reason.
    const Case cases[] {
        { "nothing played", "", "Too few notes" },
        { "five notes", "D4 F4 A4 D5 C5:2", "Too few notes" },
        { "three pitch classes", "D4 A4 D4 A4 F4 D5 A4 D4 A4 D4", "Too few different notes" },
        { "chromatic", "C4 C#4 D4 D#4 E4 F4 F#4 G4 G#4 A4 A#4 B4", "No clear key" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorHarness h;
        EditorHarness::letTimerTick();
        // Used to show that a failed detection rebuilds nothing.
        const auto versionBefore = h.processor.previewSnapshotVersion.load();

        play (h, c.music);
        h.click ("detectKeyButton");
        EditorHarness::letTimerTick();

        // The key stays at its default, which reads "C".
        EXPECT_EQ (h.combo ("keyBox").getText(), "C");
        EXPECT_EQ (h.processor.previewSnapshotVersion.load(), versionBefore);
        EXPECT_TRUE (h.button ("detectKeyButton").getTooltip().startsWith (c.reason)) << h.button ("detectKeyButton").getTooltip();
        // The status line carries the same text as the tooltip.
        EXPECT_EQ (h.processor.statusText, h.button ("detectKeyButton").getTooltip());
    }
}
