#pragma once

#include "support/EditorTestAccess.h"
#include "support/RepaintRecorder.h"

#include <functional>

namespace tollvane::test
{
// The real editor on the real processor, inside a window that records repaints, with the message
// loop pumped by the test so that the editor's timer and deferred calls run as in a host. The
// audio thread's part is played by `processBlock`, called on the test's thread.
struct EditorHarness
{
    using Editor = QuillfenPluginAudioProcessorEditor;

    // At 48 kHz and the fallback tempo of 120 BPM a step is 6000 samples: three blocks.
    static constexpr int kBlockSize = 2000;
    static constexpr int kBlocksPerStep = 3;

    explicit EditorHarness (double sampleRate = 48000.0, int blockSize = kBlockSize)
        : block (2, blockSize)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        open();
    }

    ~EditorHarness() { close(); }

    void open()
    {
        editor.reset (dynamic_cast<Editor*> (processor.createEditor()));
        window = std::make_unique<RepaintRecordingWindow>();
        window->setSize (editor->getWidth(), editor->getHeight());
        window->addAndMakeVisible (*editor);
        window->addToDesktop (0);
        window->setVisible (true);
    }

    void close()
    {
        // A deferred refresh still queued would outlive the test process's message loop (and show
        // as a leak): let it run first.
        if (editor != nullptr)
            pumpUntil ([this]
                       { return ! EditorTestAccess::previewRefreshPending (*editor); });
        editor.reset();
        window.reset();
        pump (1);
    }

    // Runs the message loop (timer ticks, deferred calls) for `ms` milliseconds.
    static void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // Runs the message loop until `done` holds; false when it did not within two seconds.
    static bool pumpUntil (const std::function<bool()>& done)
    {
        for (int waited = 0; waited < 2000 && ! done(); waited += 5)
            pump (5);
        return done();
    }

    // Runs the message loop over at least two timer periods, so that the timer has ticked.
    static void letTimerTick() { pump (200); }

    // One audio block carrying `input` (time stamps are sample offsets in the block).
    void processBlock (const std::vector<juce::MidiMessage>& input = {})
    {
        juce::MidiBuffer midi;
        for (const auto& message : input)
            midi.addEvent (message, (int) message.getTimeStamp());
        block.clear();
        processor.processBlock (block, midi);
    }

    void processBlocks (int count)
    {
        for (int i = 0; i < count; ++i)
            processBlock();
    }

    // A click as the user makes it: the button handles it on the message loop.
    void click (juce::Button& b)
    {
        b.triggerClick();
        pump (5);
    }
    void click (const juce::String& memberName) { click (button (memberName)); }

    juce::TextButton& button (const juce::String& memberName) { return dynamic_cast<juce::TextButton&> (*EditorTestAccess::child (*editor, memberName)); }
    juce::ComboBox& combo (const juce::String& memberName) { return dynamic_cast<juce::ComboBox&> (*EditorTestAccess::child (*editor, memberName)); }

    QuillfenPluginAudioProcessor processor;
    juce::AudioBuffer<float> block;
    std::unique_ptr<RepaintRecordingWindow> window;
    std::unique_ptr<Editor> editor;
};
} // namespace tollvane::test
