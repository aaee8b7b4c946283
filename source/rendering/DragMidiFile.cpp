#include "rendering/DragMidiFile.h"

#include <cerrno>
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

    // The private folder, opened; not open when it cannot be trusted. Opening it once and creating the
    // file relative to that descriptor means nobody can swap the folder between the check and the write.
    Descriptor openPrivateFolder (const juce::File& folder)
    {
        const auto* path = folder.getFullPathName().toRawUTF8();
        const auto created = ::mkdir (path, 0700) == 0;
        if (! created && errno != EEXIST)
            return Descriptor (-1);

        // O_NOFOLLOW refuses a link planted at the folder's name, O_DIRECTORY anything but a folder.
        Descriptor dir (::open (path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (! dir.isOpen())
            return dir;

        struct stat info;
        if (::fstat (dir.get(), &info) != 0 || ! S_ISDIR (info.st_mode) || info.st_uid != ::geteuid())
            return Descriptor (-1);

        // A folder made just now got 0700 narrowed by the umask: set it exactly. One that was already
        // there must have been made private by us; anything looser could be watched or filled by others.
        if (created ? ::fchmod (dir.get(), 0700) != 0 : (info.st_mode & 0777) != 0700)
            return Descriptor (-1);

        return dir;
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

juce::File privateDragFolder (const juce::File& temporaryRoot)
{
    // One folder per user id: users sharing a temporary folder never meet in it.
    return temporaryRoot.getChildFile ("tollvane-dav-" + juce::String ((juce::int64)::geteuid()));
}

juce::File writePrivateDragFile (const juce::File& temporaryRoot, const juce::String& fileName, const juce::MemoryBlock& bytes)
{
    if (! isPlainFileName (fileName))
        return {};

    const auto folder = privateDragFolder (temporaryRoot);
    const auto dir = openPrivateFolder (folder);
    if (! dir.isOpen())
        return {};

    // O_EXCL with O_NOFOLLOW: whatever already sits at the name, a file or a link, is never
    // written through or replaced.
    const auto* name = fileName.toRawUTF8();
    Descriptor file (::openat (dir.get(), name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (! file.isOpen())
        return {};

    if (! writeAll (file.get(), bytes) || ! file.close())
    {
        ::unlinkat (dir.get(), name, 0);
        return {};
    }
    return folder.getChildFile (fileName);
}
} // namespace tollvane
