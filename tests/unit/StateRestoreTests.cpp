// Restoring the state (a preset, an undo, a reloaded project) while the plug-in runs.
#include "unit/ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
int activeVoices (QuillfenPluginAudioProcessor& processor)
{
    int count = 0;
    for (int i = 0; i < processor.previewSynth.getNumVoices(); ++i)
        count += processor.previewSynth.getVoice (i)->isVoiceActive() ? 1 : 0;
    return count;
}

juce::MemoryBlock stateOf (QuillfenPluginAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}
} // namespace

TEST (StateRestore, SilencesThePreviewAsStopDoes)
{
    for (const bool looping : { true, false })
    {
        SCOPED_TRACE (looping ? "looping" : "one pass");
        QuillfenPluginAudioProcessor processor;
        tollvane::test::HostLoop loop (processor);
        tollvane::test::publishPattern (processor, { { 0, 16, 60, 1.0f }, { 0, 16, 67, 1.0f } }, 16);
        tollvane::test::startPlayback (processor, looping);
        for (int i = 0; i < 4; ++i)
            loop.process();
        ASSERT_EQ (activeVoices (processor), 2);
        ASSERT_TRUE (processor.keyboardState.isNoteOn (1, 60));

        const auto blob = stateOf (processor);
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_FALSE (processor.previewPlaying.load());

        loop.process();
        EXPECT_FALSE (processor.outputNoteActive[60]);
        EXPECT_FALSE (processor.keyboardState.isNoteOn (1, 60));
        EXPECT_FALSE (processor.keyboardState.isNoteOn (1, 67));
        for (int i = 0; i < 30; ++i) // 0.3 s for the release
            loop.process();
        EXPECT_EQ (activeVoices (processor), 0);
        EXPECT_LT (loop.buffer.getMagnitude (0, loop.buffer.getNumSamples()), 1e-4f);
        EXPECT_EQ (processor.previewPositionSamples.load(), 0);
        EXPECT_EQ (processor.previewProgress.load(), 0.0f);
    }
}

TEST (StateRestore, EveryParameterReadsExactlyTheRestoredValue)
{
    struct Case
    {
        const char* id;
        float stateValue;
        float strayNormalised; // set by a host before the restore; rounds to the state's value where it can
    };
    const Case cases[] = {
        { "density", 12.5f, 0.126f },
        { "swing", 55.0f, 0.7334f },
        { "humanize", 100.0f, 0.999f },
        { "fillLength", 4.0f, 4.3f / 5.0f },
        { "key", 9.0f, 9.3f / 11.0f },
        { "section", 2.0f, 1.7f / 3.0f },
        { "style", 5.0f, 4.8f / 5.0f },
        { "playMode", 1.0f, 1.4f / 3.0f },
        { "variation", 73.25f, 0.7f },
        { "velocity", 20.0f, 0.2004f },
        { "audioBypass", 0.0f, 0.3f },
        { "audioBypass", 1.0f, 0.7f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        QuillfenPluginAudioProcessor source;
        tollvane::test::setParameter (source, c.id, c.stateValue);
        const auto blob = stateOf (source);

        QuillfenPluginAudioProcessor restored;
        auto* parameter = restored.apvts.getParameter (c.id);
        parameter->setValueNotifyingHost (c.strayNormalised);
        restored.setStateInformation (blob.getData(), (int) blob.getSize());

        EXPECT_EQ (parameter->getValue(), parameter->convertTo0to1 (c.stateValue));
        EXPECT_EQ (restored.apvts.getRawParameterValue (c.id)->load(), c.stateValue);
        EXPECT_EQ (parameter->getValue(), source.apvts.getParameter (c.id)->getValue());
    }
}
