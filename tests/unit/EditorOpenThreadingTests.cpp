// Editors opened and closed over and over while the audio thread runs blocks and automates
// parameters, as a plug-in validator does: some editors start an update check against a service
// that never answers, some go on screen. Run under ThreadSanitizer (make unit-tsan) this shows that
// nothing the editor builds, loads or starts races the audio thread or the check threads.
#include "editor/UpdateService.h"

#include "support/BareXServer.h"
#include "support/EditorTestAccess.h"
#include "support/UpdateServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// The host's audio thread: blocks with a few notes, and parameter changes as host automation sends
// them from the audio thread.
class AutomatingAudioThread
{
public:
    explicit AutomatingAudioThread (QuillfenPluginAudioProcessor& p)
        : processor (p), worker ([this]
                                 { run(); }) {}

    ~AutomatingAudioThread() { stopAndJoin(); }

    void stopAndJoin()
    {
        stop.store (true);
        if (worker.joinable())
            worker.join();
    }

    std::atomic<long> blocks { 0 };

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);
        const auto& parameters = processor.getParameters();

        for (int block = 0; ! stop.load(); ++block)
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 12, (juce::uint8) 90), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (block + 5) % 12), 64);
            buffer.clear();
            processor.processBlock (buffer, midi);

            auto* parameter = parameters[block % parameters.size()];
            parameter->setValueNotifyingHost ((float) (block % 17) / 16.0f);
            blocks.fetch_add (1);
        }
    }

    QuillfenPluginAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::thread worker;
};
} // namespace

TEST (EditorOpenThreading, EditorsOpenAndCloseWhileAudioRunsAndChecksWait)
{
    tollvane::test::ignoreXErrorsLikeAnApplication();
    UpdateServer server;
    ASSERT_TRUE (server.isRunning());

    QuillfenPluginAudioProcessor processor;
    processor.prepareToPlay (48000.0, 128);
    AutomatingAudioThread audio (processor);
    auto* messageManager = juce::MessageManager::getInstance();

    constexpr int kRounds = 500;
    for (int round = 0; round < kRounds; ++round)
    {
        std::unique_ptr<QuillfenPluginAudioProcessorEditor> editor (static_cast<QuillfenPluginAudioProcessorEditor*> (processor.createEditor()));
        // One editor in twenty asks the silent service, and one in twenty goes on screen and
        // lets the message loop run its timers, paints and queued updates.
        if (round % 20 == 0)
            EditorTestAccess::beginUpdateCheck (*editor, { server.url ("silent") });
        if (round % 20 == 10)
        {
            editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor->setVisible (true);
            messageManager->runDispatchLoopUntil (10);
        }
        editor.reset();

        // Checks left waiting are ended as the framework's shutdown ends them.
        if (round == kRounds / 2)
            tollvane::endUpdateChecks();
    }
    tollvane::endUpdateChecks();
    messageManager->runDispatchLoopUntil (20);

    audio.stopAndJoin();
    EXPECT_EQ (tollvane::updateChecksRunning(), 0);
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
    EXPECT_GT (audio.blocks.load(), 0);
}
