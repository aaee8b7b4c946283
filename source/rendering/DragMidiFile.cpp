#include "rendering/DragMidiFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tollvane
{
namespace
{
    // Closes the descriptor it holds.
    class Descriptor
    {
    public:
        explicit Descriptor (int fdToOwn) noexcept : fd (fdToOwn) {}
        ~Descriptor()
        {
            if (fd >= 0)
                ::close (fd);
        }

        Descriptor (Descriptor&& other) noexcept : fd (std::exchange (other.fd, -1)) {}
        Descriptor (const Descriptor&) = delete;
        Descriptor& operator= (const Descriptor&) = delete;

        int get() const noexcept { return fd; }
        bool isOpen() const noexcept { return fd >= 0; }
        int release() noexcept { return std::exchange (fd, -1); }

        // Closes now and reports whether everything written reached the file system.
        bool close() noexcept
        {
            const auto ok = ::close (fd) == 0;
            fd = -1;
            return ok;
        }

    private:
        int fd;
    };

    // The private folder, opened; not open (and `problem` set) when it cannot be trusted. Opening it
    // once and creating the file relative to that descriptor means nobody can swap the folder between
    // the check and the write.
    Descriptor openPrivateFolder (const juce::File& folder, juce::String& problem)
    {
        const auto shown = folder.getFullPathName();
        const auto refuse = [&] (const juce::String& why)
        {
            problem = shown + " " + why;
            return Descriptor (-1);
        };

        const auto* path = shown.toRawUTF8();
        const auto created = ::mkdir (path, 0700) == 0;
        if (const auto error = errno; ! created && error != EEXIST)
            return refuse ("cannot be made: " + juce::String (std::strerror (error)));

        // O_NOFOLLOW refuses a link planted at the folder's name, O_DIRECTORY anything but a folder.
        Descriptor dir (::open (path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (const auto error = errno; ! dir.isOpen())
            return refuse (error == ENOTDIR || error == ELOOP ? "is not a folder (a link or a file is in its place)"
                                                              : "cannot be opened: " + juce::String (std::strerror (error)));

        struct stat info;
        if (::fstat (dir.get(), &info) != 0 || ! S_ISDIR (info.st_mode))
            return refuse ("is not a folder");
        if (info.st_uid != ::geteuid())
            return refuse ("belongs to another user, so drags cannot use it");

        // A folder made just now got 0700 narrowed by the umask: set it exactly. One that was already
        // there must have been made private by us; anything looser could be watched or filled by others.
        if (created ? ::fchmod (dir.get(), 0700) != 0 : (info.st_mode & 0777) != 0700)
            return refuse ("is open to other users; it must be private (mode 0700)");

        return dir;
    }

    bool isDragFileName (const char* name)
    {
        const auto text = juce::String::fromUTF8 (name);
        return text.startsWith ("tollvane-lab-Drag-") && text.endsWith (".mid");
    }

    // Drag files whose drag ended more than the lifetime ago: their clean-up never ran (the host
    // quit or crashed within the lifetime). Removed relative to the open folder, links never followed.
    void removeLeftoverDragFiles (int folder)
    {
        const auto listing = ::dup (folder);
        if (listing < 0)
            return;
        DIR* entries = ::fdopendir (listing);
        if (entries == nullptr)
        {
            ::close (listing);
            return;
        }
        const auto now = std::time (nullptr);
        while (const auto* entry = ::readdir (entries))
        {
            struct stat info;
            if (isDragFileName (entry->d_name) && ::fstatat (folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISREG (info.st_mode) && (now - info.st_mtime) * 1000 > kDragFileLifetimeMs)
                ::unlinkat (folder, entry->d_name, 0);
        }
        ::closedir (entries);
    }

    bool isPlainFileName (const juce::String& name)
    {
        return name.isNotEmpty() && name != "." && name != ".." && ! name.containsChar ('/');
    }

    bool writeAll (int fd, const juce::MemoryBlock& bytes)
    {
        const auto* data = static_cast<const char*> (bytes.getData());
        size_t remaining = bytes.getSize();
        while (remaining > 0)
        {
            const auto written = ::write (fd, data, remaining);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data += written;
            remaining -= (size_t) written;
        }
        return true;
    }
} // namespace

juce::String dragMidiFileName (juce::int64 milliseconds) { return "tollvane-lab-Drag-" + juce::String (milliseconds) + ".mid"; }

juce::File dragTemporaryRoot()
{
    for (const auto* variable : { "XDG_RUNTIME_DIR", "TMPDIR" })
        if (const auto* value = std::getenv (variable); value != nullptr && value[0] == '/')
            return juce::File (juce::CharPointer_UTF8 (value));
    return juce::File ("/tmp");
}

juce::File privateDragFolder (const juce::File& temporaryRoot)
{
    // One folder per user id: users sharing a temporary folder never meet in it.
    return temporaryRoot.getChildFile ("tollvane-dav-" + juce::String ((juce::int64)::geteuid()));
}

DragFile::DragFile (int folderDescriptor, juce::String fileName, juce::File path)
    : folder (folderDescriptor), name (std::move (fileName)), where (std::move (path))
{
}

DragFile::~DragFile() { ::close (folder); }

void DragFile::markDragEnded()
{
    if (name.isNotEmpty())
        ::utimensat (folder, name.toRawUTF8(), nullptr, AT_SYMLINK_NOFOLLOW);
}

void DragFile::remove()
{
    if (name.isEmpty())
        return;
    ::unlinkat (folder, name.toRawUTF8(), 0);
    name.clear();
}

DragFileResult writePrivateDragFile (const juce::File& temporaryRoot, const juce::String& fileName, const juce::MemoryBlock& bytes)
{
    DragFileResult result;
    if (! isPlainFileName (fileName))
    {
        result.problem = "\"" + fileName + "\" is not a plain file name";
        return result;
    }

    const auto folder = privateDragFolder (temporaryRoot);
    auto dir = openPrivateFolder (folder, result.problem);
    if (! dir.isOpen())
        return result;
    removeLeftoverDragFiles (dir.get());

    // O_EXCL with O_NOFOLLOW: whatever already sits at the name, a file or a link, is never
    // written through or replaced.
    const auto* name = fileName.toRawUTF8();
    const auto shown = folder.getChildFile (fileName).getFullPathName();
    Descriptor file (::openat (dir.get(), name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (const auto error = errno; ! file.isOpen())
    {
        result.problem = shown + " cannot be made: " + juce::String (std::strerror (error));
        return result;
    }

    if (! writeAll (file.get(), bytes) || ! file.close())
    {
        const auto error = errno;
        ::unlinkat (dir.get(), name, 0);
        result.problem = shown + " cannot be written: " + juce::String (std::strerror (error));
        return result;
    }
    result.file = std::make_shared<DragFile> (dir.release(), fileName, folder.getChildFile (fileName));
    return result;
}
} // namespace tollvane
