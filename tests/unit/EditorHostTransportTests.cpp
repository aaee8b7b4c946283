// The editor while the host's song drives the preview: PLAY and the loop button show it and leave
// it alone; the settings page's row switches the following on and off.
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

using tollvane::test::EditorHarness;
using Access = EditorTestAccess;

namespace
{
// A host's song at its start, playing or stopped.
class SongPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (120.0);
        info.setPpqPosition (0.0);
        return info;
    }

    bool playing = false;
};

const juce::String kStopSymbol (juce::CharPointer_UTF8 ("\xe2\x8f\xb9"));
} // namespace

TEST (EditorHostTransport, PlayAndLoopShowTheSongAndCannotFightIt)
{
    EditorHarness h;
    SongPlayHead song;
    h.processor.setPlayHead (&song);
    h.processor.followHostTransport.store (true);
    auto& play = h.button ("playButton");
    auto& loop = h.button ("loopButton");
    ASSERT_FALSE (h.processor.previewLooping.load());

    song.playing = true;
    h.processBlocks (2);
    EditorHarness::letTimerTick();
    EXPECT_EQ (play.getButtonText(), kStopSymbol) << "PLAY lit while the song plays";
    EXPECT_TRUE (loop.getToggleState());

    // Neither click changes what plays, nor what the buttons show.
    h.click (play);
    EXPECT_FALSE (h.processor.previewPlaying.load());
    h.click (loop);
    h.processBlock();
    EditorHarness::letTimerTick();
    EXPECT_TRUE (h.processor.followingHost.load());
    EXPECT_FALSE (h.processor.previewPlaying.load());
    EXPECT_FALSE (h.processor.previewLooping.load());
    EXPECT_EQ (play.getButtonText(), kStopSymbol);
    EXPECT_TRUE (loop.getToggleState());

    // The song stops: the buttons show the preview's own state, and PLAY auditions as before.
    song.playing = false;
    h.processBlock();
    EditorHarness::letTimerTick();
    EXPECT_EQ (play.getButtonText(), "PLAY");
    EXPECT_FALSE (loop.getToggleState());
    h.click (play);
    EXPECT_TRUE (h.processor.previewPlaying.load());
    h.click (loop);
    EXPECT_TRUE (h.processor.previewLooping.load());
}

TEST (EditorHostTransport, TheSettingsRowSwitchesFollowingAndShowsARestoredState)
{
    EditorHarness h;
    auto* row = dynamic_cast<FollowHostRow*> (Access::child (*h.editor, "followHostRow"));
    ASSERT_NE (row, nullptr);
    EXPECT_FALSE (row->isVisible());

    h.click ("settingsButton");
    ASSERT_TRUE (row->isShowing());
    // Under the MIDI-learn rows, inside the page.
    EXPECT_GE (row->getY(), Access::learnButton (*h.editor, 2).getBottom());
    EXPECT_TRUE (h.editor->getLocalBounds().contains (row->getBounds()));
    EXPECT_FALSE (row->getBounds().intersects (Access::learnButton (*h.editor, 4).getBounds()));

    auto& toggle = row->toggle();
    EXPECT_EQ (toggle.getButtonText(), "OFF");
    h.click (toggle);
    EXPECT_TRUE (h.processor.followHostTransport.load());
    EXPECT_EQ (toggle.getButtonText(), "ON");
    EXPECT_TRUE (toggle.getToggleState());

    // A state restored while the page shows, saved with the setting off.
    QuillfenPluginAudioProcessor other;
    juce::MemoryBlock state;
    other.getStateInformation (state);
    h.processor.setStateInformation (state.getData(), (int) state.getSize());
    EditorHarness::pump (400);
    EXPECT_EQ (toggle.getButtonText(), "OFF");
    EXPECT_FALSE (toggle.getToggleState());
}
