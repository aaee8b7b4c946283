#include "cli/OutputTarget.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tollvane::cli
{
namespace
{
    constexpr std::size_t kBufferSize = 1 << 16;

    // The temporary file being written, for the signal handler: a fixed buffer, as only
    // async-signal-safe calls may use it.
    char pendingTemporary[4096] = {};

    void removeTemporaryAndDie (int signalNumber)
    {
        if (pendingTemporary[0] != '\0')
            ::unlink (pendingTemporary);
        std::signal (signalNumber, SIG_DFL);
        std::raise (signalNumber);
    }

    void watchForInterruption (const std::string& path)
    {
        if (path.size() >= sizeof (pendingTemporary))
            return;
        std::memcpy (pendingTemporary, path.c_str(), path.size() + 1);
        for (const auto signalNumber : { SIGINT, SIGTERM, SIGHUP })
            std::signal (signalNumber, removeTemporaryAndDie);
    }

    void stopWatching() { pendingTemporary[0] = '\0'; }

    std::string folderOf (const std::string& path)
    {
        const auto slash = path.find_last_of ('/');
        if (slash == std::string::npos)
            return ".";
        return slash == 0 ? "/" : path.substr (0, slash);
    }

    std::string nameOf (const std::string& path)
    {
        const auto slash = path.find_last_of ('/');
        return slash == std::string::npos ? path : path.substr (slash + 1);
    }

    bool allDigits (const std::string& text)
    {
        return ! text.empty() && std::all_of (text.begin(), text.end(), [] (char c)
                                              { return c >= '0' && c <= '9'; });
    }

    // Names that stand for a descriptor this process already holds, opened by whoever started it.
    bool namesAnOpenDescriptor (const std::string& path)
    {
        if (path == "/dev/stdout" || path == "/dev/stderr")
            return true;
        for (const std::string prefix : { "/dev/fd/", "/proc/self/fd/" })
            if (path.rfind (prefix, 0) == 0)
                return allDigits (path.substr (prefix.size()));
        return false;
    }

    bool folderIsWritable (const std::string& path) { return ::access (folderOf (path).c_str(), W_OK | X_OK) == 0; }

    // What a new file gets: 0666 less the umask, as any program creating a file would give it.
    mode_t newFileMode()
    {
        const auto mask = ::umask (0);
        ::umask (mask);
        return 0666 & ~mask;
    }
} // namespace

std::optional<OutputTarget> outputTargetFor (const std::string& argument, UsageErrors& errors)
{
    const auto refuse = [&] (const std::string& reason)
    {
        errors.report ("cannot write " + argument + ": " + reason);
        return std::optional<OutputTarget>();
    };

    if (argument.empty())
    {
        errors.report ("--out needs a file name");
        return std::nullopt;
    }
    if (argument == "-")
        return OutputTarget { OutputTarget::Kind::standardOutput, "standard output", {} };

    struct stat info
    {
    };
    if (::stat (argument.c_str(), &info) == 0)
    {
        if (S_ISDIR (info.st_mode))
            return refuse ("it is a directory");
        if (::access (argument.c_str(), W_OK) != 0)
            return refuse ("permission denied");
        // /dev/stdout and its relatives name a descriptor the caller opened: even when it leads to
        // a regular file, that file is written to (appended to, as the caller's redirection
        // decided), never replaced. Any other regular file, /dev/shm included, is replaced whole.
        if (! S_ISREG (info.st_mode) || namesAnOpenDescriptor (argument))
            return OutputTarget { OutputTarget::Kind::existingStream, argument, argument };

        // Through links, the file they lead to is replaced and the links stay.
        char* resolved = ::realpath (argument.c_str(), nullptr);
        if (resolved == nullptr)
            return refuse (std::strerror (errno));
        const std::string path (resolved);
        std::free (resolved);
        if (! folderIsWritable (path))
            return refuse ("its directory is not writable");
        return OutputTarget { OutputTarget::Kind::regularFile, argument, path };
    }

    const auto statError = errno;
    struct stat linkInfo
    {
    };
    if (::lstat (argument.c_str(), &linkInfo) == 0 && S_ISLNK (linkInfo.st_mode))
        return refuse ("it is a symbolic link to nothing");
    if (statError != ENOENT && statError != ENOTDIR)
        return refuse (std::strerror (statError));

    struct stat folderInfo
    {
    };
    if (::stat (folderOf (argument).c_str(), &folderInfo) != 0 || ! S_ISDIR (folderInfo.st_mode))
        return refuse ("its directory does not exist");
    if (! folderIsWritable (argument))
        return refuse ("permission denied");
    return OutputTarget { OutputTarget::Kind::regularFile, argument, argument };
}

namespace
{
    // What a target names on the file system: device and inode when something is there, else the
    // folder's real path with the new file's name, so every spelling of one place compares equal.
    struct OutputIdentity
    {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        std::string newPath;

        bool operator== (const OutputIdentity& other) const
        {
            return exists == other.exists && (exists ? device == other.device && inode == other.inode : newPath == other.newPath);
        }
    };

    OutputIdentity identityOf (const OutputTarget& target)
    {
        OutputIdentity identity;
        struct stat info
        {
        };
        const auto found = target.kind == OutputTarget::Kind::standardOutput ? ::fstat (STDOUT_FILENO, &info) == 0
                                                                             : ::stat (target.path.c_str(), &info) == 0;
        if (found)
        {
            identity.exists = true;
            identity.device = info.st_dev;
            identity.inode = info.st_ino;
            return identity;
        }
        char* folder = ::realpath (folderOf (target.path).c_str(), nullptr);
        identity.newPath = (folder != nullptr ? std::string (folder) : folderOf (target.path)) + "/" + nameOf (target.path);
        std::free (folder);
        return identity;
    }
} // namespace

bool isSameOutput (const OutputTarget& first, const OutputTarget& second)
{
    if (first.kind == OutputTarget::Kind::standardOutput && second.kind == OutputTarget::Kind::standardOutput)
        return true;
    return identityOf (first) == identityOf (second);
}

OutputWriter::OutputWriter (OutputTarget targetToWrite) : target (std::move (targetToWrite)) { buffer.reserve (kBufferSize); }

OutputWriter::~OutputWriter()
{
    if (target.kind != OutputTarget::Kind::standardOutput && descriptor >= 0)
        ::close (descriptor);
    discardTemporary();
}

bool OutputWriter::fail (const std::string& reason)
{
    if (firstError.empty())
        firstError = "could not write " + target.shownName + ": " + reason;
    discardTemporary();
    return false;
}

void OutputWriter::discardTemporary()
{
    if (temporaryPath.empty())
        return;
    ::unlink (temporaryPath.c_str());
    temporaryPath.clear();
    stopWatching();
}

bool OutputWriter::open()
{
    // Past the file size limit, a write then fails with EFBIG instead of the signal ending the
    // process, so the temporary file is removed and the reason reported.
    std::signal (SIGXFSZ, SIG_IGN);

    switch (target.kind)
    {
        case OutputTarget::Kind::standardOutput:
            descriptor = STDOUT_FILENO;
            return true;

        case OutputTarget::Kind::existingStream:
            // No O_TRUNC, no O_CREAT: a device or FIFO is written to, never replaced.
            descriptor = ::open (target.path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            return descriptor >= 0 || fail (std::strerror (errno));

        case OutputTarget::Kind::regularFile:
        {
            // A short name of its own: the target's name may already be as long as a name can be.
            std::string pattern = folderOf (target.path) + "/.tollvane-XXXXXX";
            descriptor = ::mkstemp (pattern.data());
            if (descriptor < 0)
                return fail (std::strerror (errno));
            temporaryPath = pattern;
            watchForInterruption (temporaryPath);

            // The replacement keeps the permissions of the file it replaces.
            struct stat existing
            {
            };
            const auto mode = ::stat (target.path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : newFileMode();
            if (::fchmod (descriptor, mode) != 0)
                return fail (std::strerror (errno));
            return true;
        }
    }
    return false;
}

bool OutputWriter::flushBuffer()
{
    std::size_t done = 0;
    while (done < buffer.size())
    {
        const auto written = ::write (descriptor, buffer.data() + done, buffer.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail (written < 0 ? std::strerror (errno) : "nothing could be written");
        done += (std::size_t) written;
    }
    buffer.clear();
    return true;
}

bool OutputWriter::write (const void* data, std::size_t size)
{
    if (descriptor < 0 || ! firstError.empty())
        return false;

    const auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto chunk = std::min (size, kBufferSize - buffer.size());
        buffer.insert (buffer.end(), bytes, bytes + chunk);
        bytes += chunk;
        size -= chunk;
        if (buffer.size() == kBufferSize && ! flushBuffer())
            return false;
    }
    return true;
}

bool OutputWriter::commit()
{
    if (descriptor < 0 || ! firstError.empty() || ! flushBuffer())
        return false;

    if (target.kind == OutputTarget::Kind::standardOutput)
        return true;

    const auto closed = ::close (descriptor);
    descriptor = -1;
    if (closed != 0)
        return fail (std::strerror (errno));

    if (target.kind == OutputTarget::Kind::regularFile)
    {
        if (::rename (temporaryPath.c_str(), target.path.c_str()) != 0)
            return fail (std::strerror (errno));
        temporaryPath.clear();
        stopWatching();
    }
    return true;
}

int writeWholeOutput (const char* command, const OutputTarget& target, const void* data, std::size_t size)
{
    OutputWriter writer (target);
    if (writer.open() && writer.write (data, size) && writer.commit())
        return kExitOk;
    std::cerr << "tollvane-dav " << command << ": " << writer.error() << "\n";
    return kExitFailure;
}
} // namespace tollvane::cli
