// The host's pedals reach capture and MIDI learn but never hold the preview synthesiser's voices.
#include "unit/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using tollvane::test::activeVoices;
using tollvane::test::anyVoicePlays;
using tollvane::test::at;

TEST (SynthPedals, HeldPedalsNeitherFreezeVoicesNorDropLaterNotes)
{
    struct Case
    {
        const char* name;
        int controller;
        bool pressedWhileKeysDown; // sostenuto holds only the keys down when it is pressed
    };
    const Case cases[] = {
        { "sustain", 64, false },
        { "sostenuto", 66, true },
        { "soft", 67, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuillfenPluginAudioProcessor processor;
        tollvane::test::HostLoop loop (processor);
        processor.learnedCcNumbers[2].store (c.controller);
        const auto pedalDown = at (juce::MidiMessage::controllerEvent (1, c.controller, 127), 0);

        if (! c.pressedWhileKeysDown)
            loop.process ({ pedalDown });

        // Twelve short notes, as many as there are voices.
        std::vector<juce::MidiMessage> keysDown;
        for (int i = 0; i < 12; ++i)
            keysDown.push_back (at (juce::MidiMessage::noteOn (1, 48 + i, (juce::uint8) 100), i));
        loop.process (keysDown);
        if (c.pressedWhileKeysDown)
            loop.process ({ pedalDown });
        std::vector<juce::MidiMessage> keysUp;
        for (int i = 0; i < 12; ++i)
            keysUp.push_back (at (juce::MidiMessage::noteOff (1, 48 + i), 100 + i));
        loop.process (keysUp);

        for (int i = 0; i < 30; ++i) // 0.3 s: the releases are over, the pedal still down
            loop.process();
        EXPECT_EQ (activeVoices (processor), 0) << "voices held by the pedal";

        loop.process ({ at (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100), 0) });
        EXPECT_TRUE (anyVoicePlays (processor, 72)) << "a key struck with the pedal down was dropped";

        tollvane::test::publishPattern (processor, { { 0, 4, 60, 0.8f } }, 16);
        tollvane::test::startPlayback (processor, true);
        loop.process();
        EXPECT_TRUE (anyVoicePlays (processor, 60)) << "the preview's note was dropped";

        // The pedal still reached MIDI learn.
        EXPECT_TRUE (processor.learnedCcPending[2].load());
        EXPECT_EQ (processor.learnedCcValues[2].load(), 1.0f);
    }
}
