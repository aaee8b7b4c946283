// The drag-out with the operating system's drag replaced: which file is offered, from which folder,
// what it holds, and when and where it is deleted.
#include "engine/MidiExport.h"
#include "processor/PluginProcessor.h"
#include "rendering/DragMidiFile.h"
#include "rendering/MidiDragOut.h"

#include "support/RecordingFileDrag.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace
{
// Drags use $XDG_RUNTIME_DIR before $TMPDIR: these tests choose through TMPDIR alone.
struct DragFolderFromTmpdir
{
    explicit DragFolderFromTmpdir (const juce::File& folder) : tmpdir ("TMPDIR", folder.getFullPathName().toRawUTF8()) {}
    ScopedEnvironment noRuntimeFolder { "XDG_RUNTIME_DIR", nullptr };
    ScopedEnvironment tmpdir;
};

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
    DragFolderFromTmpdir useTemp (temp.get());
    QuillfenPluginAudioProcessor processor;
    juce::Component source;
    RecordingFileDrag drag;

    ASSERT_TRUE (tollvane::startMidiDragOut (processor, source, drag.seam()).started);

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
    DragFolderFromTmpdir useTemp (temp.get());
    QuillfenPluginAudioProcessor processor;
    juce::Component source;
    RecordingFileDrag drag;
    drag.startSucceeds = false;

    EXPECT_TRUE (tollvane::startMidiDragOut (processor, source, drag.seam()).started);
    ASSERT_EQ (drag.offered.size(), 1u);
    EXPECT_FALSE (juce::File (drag.offered[0][0]).exists());
}

TEST (MidiDragOut, StartsNoDragWhenTheFileCannotBeWritten)
{
    ScratchFolder temp ("drag-out-blocked");
    DragFolderFromTmpdir useTemp (temp.get());
    ASSERT_TRUE (tollvane::privateDragFolder (temp.get()).replaceWithText ("not a folder"));
    QuillfenPluginAudioProcessor processor;
    juce::Component source;
    RecordingFileDrag drag;

    const auto result = tollvane::startMidiDragOut (processor, source, drag.seam());
    EXPECT_FALSE (result.started);
    EXPECT_TRUE (result.problem.contains (tollvane::privateDragFolder (temp.get()).getFullPathName())) << result.problem;
    EXPECT_TRUE (drag.offered.empty());
}

// The folder's path swapped for a link between the drag and its clean-up (possible where the
// temporary folder is shared without the sticky bit): the clean-up removes our file from the folder
// it was written in, and never a file of the same name the link leads to.
TEST (MidiDragOut, TheCleanUpRemovesTheFileFromTheFolderItWasWrittenIn)
{
    ScratchFolder temp ("drag-out-swapped");
    DragFolderFromTmpdir useTemp (temp.get());
    QuillfenPluginAudioProcessor processor;
    juce::Component source;
    RecordingFileDrag drag;
    ASSERT_TRUE (tollvane::startMidiDragOut (processor, source, drag.seam()).started);
    const juce::File offered (drag.offered[0][0]);

    const auto folder = tollvane::privateDragFolder (temp.get());
    const auto movedAway = temp.get().getChildFile ("moved-away");
    const auto elsewhere = temp.get().getChildFile ("elsewhere");
    ASSERT_TRUE (folder.moveFileTo (movedAway));
    ASSERT_TRUE (elsewhere.createDirectory());
    ASSERT_TRUE (elsewhere.getChildFile (offered.getFileName()).replaceWithText ("someone else's"));
    ASSERT_TRUE (elsewhere.createSymbolicLink (folder, true));

    drag.finish();

    EXPECT_EQ (elsewhere.getChildFile (offered.getFileName()).loadFileAsString(), "someone else's");
    EXPECT_FALSE (movedAway.getChildFile (offered.getFileName()).exists()) << "our file stayed";
}

// Which folder a drag's file goes to, for each setting of the two variables.
TEST (MidiDragOut, ChoosesTheRuntimeFolderThenAnAbsoluteTmpdirThenTmp)
{
    ScratchFolder runtime ("drag-out-runtime"), temp ("drag-out-tmpdir");
    const auto runtimePath = runtime.get().getFullPathName().toStdString();
    const auto tempPath = temp.get().getFullPathName().toStdString();
    struct Case
    {
        const char* what;
        const char* xdgRuntimeDir;
        const char* tmpdir;
        juce::File root;
    };
    const std::vector<Case> cases {
        { "the runtime folder first", runtimePath.c_str(), tempPath.c_str(), runtime.get() },
        { "TMPDIR without a runtime folder", nullptr, tempPath.c_str(), temp.get() },
        { "an empty runtime folder is none", "", tempPath.c_str(), temp.get() },
        { "a relative runtime folder is none", "run", tempPath.c_str(), temp.get() },
        { "neither: /tmp", nullptr, nullptr, juce::File ("/tmp") },
        { "an empty TMPDIR: /tmp, never /", nullptr, "", juce::File ("/tmp") },
        { "a relative TMPDIR: /tmp", "", "scratch", juce::File ("/tmp") },
    };

    QuillfenPluginAudioProcessor processor;
    juce::Component source;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ScopedEnvironment xdg ("XDG_RUNTIME_DIR", c.xdgRuntimeDir);
        ScopedEnvironment tmpdir ("TMPDIR", c.tmpdir);
        RecordingFileDrag drag;
        ASSERT_TRUE (tollvane::startMidiDragOut (processor, source, drag.seam()).started);
        ASSERT_EQ (drag.offered.size(), 1u);
        EXPECT_EQ (juce::File (drag.offered[0][0]).getParentDirectory(), tollvane::privateDragFolder (c.root));
        drag.finish();
    }
    EXPECT_FALSE (tollvane::privateDragFolder (juce::File ("/")).exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("scratch").exists());
}

// A host that quits within the lifetime leaves the file: the next drag removes what is left from
// drags that ended longer ago, and nothing younger.
TEST (MidiDragOut, TheNextDragRemovesFilesLeftByEarlierDrags)
{
    ScratchFolder temp ("drag-out-leftover");
    DragFolderFromTmpdir useTemp (temp.get());
    QuillfenPluginAudioProcessor processor;
    juce::Component source;

    RecordingFileDrag quitEarly, recent, next;
    ASSERT_TRUE (tollvane::startMidiDragOut (processor, source, quitEarly.seam()).started);
    const juce::File leftOver (quitEarly.offered[0][0]);
    quitEarly.onEnd(); // the drag ended, the host quit before the clean-up ran
    const auto ended = (time_t) (juce::Time::currentTimeMillis() / 1000 - tollvane::kDragFileLifetimeMs / 1000 - 5);
    const utimbuf longAgo { ended, ended };
    ASSERT_EQ (::utime (leftOver.getFullPathName().toRawUTF8(), &longAgo), 0);

    juce::Thread::sleep (2); // a name of its own
    ASSERT_TRUE (tollvane::startMidiDragOut (processor, source, recent.seam()).started);
    const juce::File stillRead (recent.offered[0][0]);
    recent.onEnd();
    const auto other = leftOver.getSiblingFile ("notes.txt");
    ASSERT_TRUE (other.replaceWithText ("not ours"));
    ASSERT_EQ (::utime (other.getFullPathName().toRawUTF8(), &longAgo), 0);

    juce::Thread::sleep (2);
    ASSERT_TRUE (tollvane::startMidiDragOut (processor, source, next.seam()).started);
    EXPECT_FALSE (leftOver.exists());
    EXPECT_TRUE (stillRead.existsAsFile()) << "a host may still be reading it";
    EXPECT_TRUE (other.existsAsFile()) << "only drag files are removed";
    EXPECT_TRUE (juce::File (next.offered[0][0]).existsAsFile());
    recent.finish();
    next.finish();
}
