// The drag-out with the operating system's drag replaced: which file is offered, what it holds, and
// when it is deleted.
#include "engine/MidiExport.h"
#include "processor/PluginProcessor.h"
#include "rendering/DragMidiFile.h"
#include "rendering/MidiDragOut.h"

#include "support/RecordingFileDrag.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock exportedBytes (const QuillfenPluginAudioProcessor& processor)
{
    juce::MemoryOutputStream stream;
    EXPECT_TRUE (processor.writePreviewMidiToStream (stream));
    return stream.getMemoryBlock();
}
} // namespace

TEST (MidiDragOut, OffersTheLoopFromThePrivateFolderAndDeletesItTwelveSecondsAfterTheDrag)
{
    ScratchFolder temp ("drag-out");
    ScopedEnvironment useTemp ("TMPDIR", temp.get().getFullPathName().toRawUTF8());
    QuillfenPluginAudioProcessor processor;
    juce::Component source;
    RecordingFileDrag drag;

    ASSERT_TRUE (tollvane::startMidiDragOut (processor, source, drag.seam()));

    ASSERT_EQ (drag.offered.size(), 1u);
    ASSERT_EQ (drag.offered[0].size(), 1);
    const juce::File file (drag.offered[0][0]);
    EXPECT_EQ (drag.source, &source);
    EXPECT_EQ (file.getParentDirectory(), tollvane::privateDragFolder (temp.get()));
    EXPECT_TRUE (file.getFileName().matchesWildcard ("tollvane-lab-Drag-*.mid", false)) << file.getFileName();

    // The very bytes of the export, which the export's own tests read back with mido: one track,
    // ending exactly one loop after its start.
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    EXPECT_EQ (written, exportedBytes (processor));
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (in));
    ASSERT_EQ (midi.getNumTracks(), 1);
    const auto& track = *midi.getTrack (0);
    ASSERT_GT (track.getNumEvents(), 1);
    EXPECT_TRUE (track.getEventPointer (track.getNumEvents() - 1)->message.isEndOfTrackMetaEvent());
    EXPECT_EQ (track.getEndTime(), (double) tollvane::ticksAtStep (processor.previewLengthSteps.load()));

    // Nothing is deleted while the drag runs, nor as soon as it ends: the host still reads the file.
    EXPECT_EQ (drag.delayMs, -1);
    ASSERT_TRUE (drag.onEnd != nullptr);
    drag.onEnd();
    EXPECT_EQ (drag.delayMs, 12000);
    EXPECT_TRUE (file.existsAsFile());
    ASSERT_TRUE (drag.delayed != nullptr);
    drag.delayed();
    EXPECT_FALSE (file.exists());
}

TEST (MidiDragOut, DeletesTheFileAtOnceWhenNoDragCouldStart)
{
    ScratchFolder temp ("drag-out-refused");
    ScopedEnvironment useTemp ("TMPDIR", temp.get().getFullPathName().toRawUTF8());
    QuillfenPluginAudioProcessor processor;
    juce::Component source;
    RecordingFileDrag drag;
    drag.startSucceeds = false;

    EXPECT_TRUE (tollvane::startMidiDragOut (processor, source, drag.seam()));
    ASSERT_EQ (drag.offered.size(), 1u);
    EXPECT_FALSE (juce::File (drag.offered[0][0]).exists());
}

TEST (MidiDragOut, StartsNoDragWhenTheFileCannotBeWritten)
{
    ScratchFolder temp ("drag-out-blocked");
    ScopedEnvironment useTemp ("TMPDIR", temp.get().getFullPathName().toRawUTF8());
    ASSERT_TRUE (tollvane::privateDragFolder (temp.get()).replaceWithText ("not a folder"));
    QuillfenPluginAudioProcessor processor;
    juce::Component source;
    RecordingFileDrag drag;

    EXPECT_FALSE (tollvane::startMidiDragOut (processor, source, drag.seam()));
    EXPECT_TRUE (drag.offered.empty());
}
