// The dragged MIDI file's private folder and exclusive creation, against the ways another local
// user could try to redirect the write.
#include "rendering/DragMidiFile.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

using tollvane::privateDragFolder;
using tollvane::writePrivateDragFile;

namespace
{
// Checks writePrivateDragFile, which places a dragged MIDI file in a per-user folder under a given
// root, against different umasks, repeated drags, and folders or names prepared before the write.
// Each case works in its own scratch root. The helpers make folders with exact modes, plant
// symbolic links, and read modes with lstat so that a link is seen as itself. A refused write must
// return an empty path, name the folder in its problem text and leave every planted target
// unchanged.
const juce::String kName = tollvane::dragMidiFileName (1234567890123);

juce::MemoryBlock bytesOf (const char* text) { return juce::MemoryBlock (text, strlen (text)); }

int modeOf (const juce::File& f)
{
    struct stat info;
    // lstat describes a link itself rather than its target. Only the permission bits in 07777 are
    // kept, and -1 means nothing is at the path.
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
}

// Sets the process's umask for one scope.
struct ScopedUmask
{
    // umask returns the mask it replaces, and the destructor puts that mask back so later tests
    // see it.
    explicit ScopedUmask (mode_t mask) : previous (::umask (mask)) {}
    ~ScopedUmask() { ::umask (previous); }
    mode_t previous;
};

void makeFolder (const juce::File& folder, int mode)
{
    // mkdir's mode is reduced by the umask but chmod's is not, so the folder ends with exactly the
    // mode asked for.
    ASSERT_EQ (::mkdir (folder.getFullPathName().toRawUTF8(), 0700), 0);
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), (mode_t) mode), 0);
}

void makeLink (const juce::File& at, const juce::File& target)
{
    // symlink does not check its target, which is how the dangling links below are made.
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), at.getFullPathName().toRawUTF8()), 0);
}
} // namespace

TEST (DragMidiFile, NameCarriesTheMilliseconds)
{
    // The name embeds the number it is given, digit for digit, between a fixed prefix and the .mid
    // extension.
    EXPECT_EQ (tollvane::dragMidiFileName (1702400000123), "tollvane-lab-Drag-1702400000123.mid");
}

TEST (DragMidiFile, MakesAPrivateFolderWhateverTheUmask)
{
    // 0277 would leave a fresh folder unwritable and 0 would leave it as asked: both end as 0700.
    for (const mode_t mask : { (mode_t) 0022, (mode_t) 0277, (mode_t) 0 })
    {
        ScratchFolder root ("drag-umask");
        ScopedUmask umask (mask);
        const auto file = writePrivateDragFile (root.get(), kName, bytesOf ("MThd")).path();

        ASSERT_NE (file, juce::File()) << "umask " << std::oct << mask;
        EXPECT_EQ (file, privateDragFolder (root.get()).getChildFile (kName));
        // The folder ends as 0700 under every mask.
        EXPECT_EQ (modeOf (privateDragFolder (root.get())), 0700);
        // The file keeps 0600 less the umask bits: 0022 and 0 leave 0600, and 0277 leaves 0400.
        EXPECT_EQ (modeOf (file), 0600 & ~(int) mask);
        EXPECT_EQ (file.loadFileAsString(), "MThd");
    }
}

TEST (DragMidiFile, ReusesItsOwnFolderForLaterDrags)
{
    ScratchFolder root ("drag-reuse");
    const auto first = writePrivateDragFile (root.get(), tollvane::dragMidiFileName (1), bytesOf ("one")).path();
    const auto second = writePrivateDragFile (root.get(), tollvane::dragMidiFileName (2), bytesOf ("two")).path();

    ASSERT_NE (first, juce::File());
    ASSERT_NE (second, juce::File());
    // Both files share one folder, so the second call accepts the folder the first call created.
    EXPECT_EQ (first.getParentDirectory(), second.getParentDirectory());
    EXPECT_EQ (first.loadFileAsString(), "one");
    EXPECT_EQ (second.loadFileAsString(), "two");
}

TEST (DragMidiFile, OneUserFolderPerUserId)
{
    const auto folder = privateDragFolder (juce::File ("/tmp"));
    EXPECT_EQ (folder.getParentDirectory(), juce::File ("/tmp"));
    // The name ends with the effective user id, so different users get separate folders under the
    // same root.
    EXPECT_EQ (folder.getFileName(), "tollvane-dav-" + juce::String ((int) ::geteuid()));
}

// Every way the folder or the file's name can be prepared by someone else: nothing is written, and
// nothing the plant points at changes.
TEST (DragMidiFile, RefusesEveryPlantedFolderOrName)
{
    struct Case
    {
        const char* what;
        bool needsRoot;
        // Prepares the root before the write; folder is the path privateDragFolder gives for that
        // root.
        std::function<void (const juce::File& root, const juce::File& folder)> plant;
    };

    const std::vector<Case> cases {
        { "a link in place of the folder, to a private folder of ours", false, [] (const juce::File& root, const juce::File& folder)
          {
              makeFolder (root.getChildFile ("elsewhere"), 0700);
              makeLink (folder, root.getChildFile ("elsewhere"));
          } },
        { "a dangling link in place of the folder", false, [] (const juce::File& root, const juce::File& folder)
          { makeLink (folder, root.getChildFile ("not-yet")); } },
        { "a plain file in place of the folder", false, [] (const juce::File&, const juce::File& folder)
          { ASSERT_TRUE (folder.replaceWithText ("x")); } },
        { "the folder open to its group", false, [] (const juce::File&, const juce::File& folder)
          { makeFolder (folder, 0770); } },
        { "the folder open to everyone", false, [] (const juce::File&, const juce::File& folder)
          { makeFolder (folder, 0755); } },
        { "the folder searchable by others", false, [] (const juce::File&, const juce::File& folder)
          { makeFolder (folder, 0701); } },
        { "the folder owned by someone else", true, [] (const juce::File&, const juce::File& folder)
          {
              makeFolder (folder, 0700);
              ASSERT_EQ (::chown (folder.getFullPathName().toRawUTF8(), 65534, 65534), 0);
          } },
        { "a file planted at the file's name", false, [] (const juce::File&, const juce::File& folder)
          {
              makeFolder (folder, 0700);
              ASSERT_TRUE (folder.getChildFile (kName).replaceWithText ("planted"));
          } },
        { "a link at the file's name to a file of ours", false, [] (const juce::File& root, const juce::File& folder)
          {
              makeFolder (folder, 0700);
              makeLink (folder.getChildFile (kName), root.getChildFile ("victim.txt"));
          } },
        { "a dangling link at the file's name", false, [] (const juce::File& root, const juce::File& folder)
          {
              makeFolder (folder, 0700);
              makeLink (folder.getChildFile (kName), root.getChildFile ("created-through-link"));
          } },
        { "a folder at the file's name", false, [] (const juce::File&, const juce::File& folder)
          {
              makeFolder (folder, 0700);
              ASSERT_TRUE (folder.getChildFile (kName).createDirectory());
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Handing a folder to another owner needs chown rights, so that case runs only as root and
        // is otherwise reported as skipped.
        if (c.needsRoot && ::geteuid() != 0)
        {
            std::cerr << "skipped, only root can give a folder away: " << c.what << "\n";
            continue;
        }

        ScratchFolder root ("drag-refuse");
        const auto victim = root.get().getChildFile ("victim.txt");
        // The file that planted links point at; its text must survive every case.
        ASSERT_TRUE (victim.replaceWithText ("precious"));
        const auto folder = privateDragFolder (root.get());
        c.plant (root.get(), folder);

        const auto refused = writePrivateDragFile (root.get(), kName, bytesOf ("MIDI"));
        EXPECT_EQ (refused.path(), juce::File());
        // The problem text must hold the folder's path, so the user can see where the write was
        // refused.
        EXPECT_TRUE (refused.problem.contains (folder.getFullPathName())) << "the user is told why: " << refused.problem;
        EXPECT_EQ (victim.loadFileAsString(), "precious");
        // Nothing may be created through a dangling link's target, or inside the folder a link
        // redirects to.
        EXPECT_FALSE (root.get().getChildFile ("created-through-link").exists());
        EXPECT_FALSE (root.get().getChildFile ("elsewhere").getChildFile (kName).exists());
        // Where a regular file sits at the name, it must still hold its planted text; links and
        // folders at the name are left out of this check.
        if (folder.getChildFile (kName).existsAsFile() && ! folder.getChildFile (kName).isSymbolicLink())
        {
            EXPECT_EQ (folder.getChildFile (kName).loadFileAsString(), "planted");
        }
    }
}

TEST (DragMidiFile, RefusesNamesThatLeaveTheFolder)
{
    ScratchFolder root ("drag-names");
    // An empty name, dot, dot-dot, a parent path and a subfolder path are all refused, since none
    // of them names a file directly inside the folder.
    for (const auto* name : { "", ".", "..", "../escape.mid", "sub/inner.mid" })
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (writePrivateDragFile (root.get(), name, bytesOf ("MIDI")).path(), juce::File());
    }
    // The parent-path case must not have created escape.mid in the root.
    EXPECT_FALSE (root.get().getChildFile ("escape.mid").exists());
}
