// What the editor keeps for the musician: a take survives a capture that records nothing, and LOCK
// shows what the processor holds when the window opens again or a state is restored.
#include "support/EditorHarness.h"
#include "unit/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using tollvane::test::EditorHarness;
using Access = EditorTestAccess;

namespace
{
void playNote (EditorHarness& h, int pitch)
{
    h.processBlock ({ juce::MidiMessage::noteOn (1, pitch, (juce::uint8) 90) });
    h.processBlocks (6);
    h.processBlock ({ juce::MidiMessage::noteOff (1, pitch) });
}
} // namespace

TEST (EditorCaptureTake, AnEmptyCaptureKeepsThePreviousTakeAndItsSource)
{
    for (const auto generatedSince : { false, true })
    {
        SCOPED_TRACE (generatedSince ? "GENERATE after the take" : "the take is the source");
        EditorHarness h;
        h.click ("captureButton");
        for (const auto pitch : { 60, 64, 67 })
            playNote (h, pitch);
        h.click ("captureButton");
        EditorHarness::letTimerTick();
        h.click ("octaveUpButton"); // a varied take: the variation is kept too
        if (generatedSince)
            h.click ("generateButton");

        const auto recorded = h.processor.capturedRecordedNotes;
        const auto shown = h.processor.capturedNotes;
        const auto shownSnapshot = *h.processor.getCapturedNotesSnapshot();
        const auto length = h.processor.capturedLengthSteps.load();
        const auto source = h.processor.activeNoteSource.load();
        ASSERT_EQ (recorded.size(), 3u);
        ASSERT_NE (shown, recorded);

        h.click ("captureButton");
        h.processBlocks (12);
        EditorHarness::letTimerTick();
        h.click ("captureButton");
        EditorHarness::letTimerTick();

        EXPECT_EQ (h.processor.capturedRecordedNotes, recorded);
        EXPECT_EQ (h.processor.capturedNotes, shown);
        EXPECT_EQ (*h.processor.getCapturedNotesSnapshot(), shownSnapshot);
        EXPECT_EQ (h.processor.capturedLengthSteps.load(), length);
        EXPECT_EQ (h.processor.activeNoteSource.load(), source);
        EXPECT_EQ (h.button ("transformButton").getToggleState(), source == 1);
        EXPECT_EQ (h.button ("captureButton").getTooltip(), "No MIDI captured: kept the previous take");
        EXPECT_EQ (h.processor.statusText, "No MIDI captured: kept the previous take");
        EXPECT_EQ (Access::pianoRollNotes (*h.editor), source == 1 ? h.processor.getCapturedNotesSnapshot() : h.processor.getPreviewNotesSnapshot());

        // The kept take is still there for CAPTURED, and a later session that records replaces it.
        if (generatedSince)
        {
            h.click ("transformButton");
            EXPECT_EQ (h.processor.activeNoteSource.load(), 1);
            EXPECT_EQ (*Access::pianoRollNotes (*h.editor), shownSnapshot);
        }
        h.click ("captureButton");
        playNote (h, 72);
        h.click ("captureButton");
        ASSERT_EQ (h.processor.capturedRecordedNotes.size(), 1u);
        EXPECT_EQ (h.processor.capturedRecordedNotes[0].noteNumber, 72);
    }
}

TEST (EditorCaptureTake, LockShowsTheProcessorsStateWhenTheWindowOpensOrAStateArrives)
{
    EditorHarness h;
    tollvane::test::setParameter (h.processor, "variation", 30.0f);
    h.click ("lockButton");
    ASSERT_TRUE (h.processor.variationLocked.load());

    h.close();
    h.open();
    EXPECT_TRUE (h.button ("lockButton").getToggleState());
    EXPECT_EQ (h.button ("lockButton").getButtonText(), "UNLOCK");

    // One click releases it.
    h.click ("lockButton");
    EXPECT_FALSE (h.processor.variationLocked.load());
    EXPECT_EQ (h.button ("lockButton").getButtonText(), "LOCK");

    // A state saved while locked at 70, restored while the window is open: LOCK lights and holds 70.
    QuillfenPluginAudioProcessor other;
    tollvane::test::setParameter (other, "variation", 70.0f);
    other.setVariationLocked (true);
    juce::MemoryBlock blob;
    other.getStateInformation (blob);
    h.processor.setStateInformation (blob.getData(), (int) blob.getSize());
    tollvane::test::setParameter (h.processor, "variation", 10.0f); // automation after the restore
    EditorHarness::letTimerTick();

    EXPECT_TRUE (h.button ("lockButton").getToggleState());
    EXPECT_EQ (h.button ("lockButton").getButtonText(), "UNLOCK");
    EXPECT_FLOAT_EQ (h.processor.apvts.getRawParameterValue ("variation")->load(), 70.0f);
}
