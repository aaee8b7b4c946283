#pragma once

#include "cli/CommandLine.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tollvane::cli
{
// Where --out sends a command's bytes, decided before anything is made.
struct OutputTarget
{
    enum class Kind
    {
        standardOutput, // "-"
        regularFile, // new, or replaced whole through a temporary file beside it
        existingStream // a device, a FIFO, /dev/stdout and the like: written in place, never deleted
    };

    Kind kind = Kind::regularFile;
    std::string shownName; // as the user gave it, for messages
    std::string path; // for a regular file reached through symbolic links, the file they lead to
};

// Checks the --out argument; reports a usage error (and returns nothing) for an empty name, a
// directory, a missing or unwritable folder, a dangling link or a target that cannot be written.
std::optional<OutputTarget> outputTargetFor (const std::string& argument, UsageErrors& errors);

// True when both targets lead to the same place (however each was spelled), so that one output
// would replace or mix with the other.
bool isSameOutput (const OutputTarget& first, const OutputTarget& second);

// Writes one output. A regular file is written to a temporary file in its folder and renamed over
// the target by commit(), so a failed or interrupted write leaves the old file as it was and no
// partial file behind (the temporary file is removed on failure, destruction and SIGINT/SIGTERM).
class OutputWriter
{
public:
    explicit OutputWriter (OutputTarget target);
    ~OutputWriter();

    bool open();
    bool write (const void* data, std::size_t size);
    bool commit(); // flush, close and put in place; false on any error

    // The first error, as "could not write NAME: reason".
    const std::string& error() const noexcept { return firstError; }

    OutputWriter (const OutputWriter&) = delete;
    OutputWriter& operator= (const OutputWriter&) = delete;

private:
    bool fail (const std::string& reason);
    bool flushBuffer();
    void discardTemporary();

    OutputTarget target;
    int descriptor = -1;
    std::string temporaryPath;
    std::vector<char> buffer;
    std::string firstError;
};

// Writes `size` bytes to the target in one go; returns the exit status and prints the error.
int writeWholeOutput (const char* command, const OutputTarget& target, const void* data, std::size_t size);
} // namespace tollvane::cli
