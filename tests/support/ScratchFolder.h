#pragma once

#include <juce_core/juce_core.h>

// A new, empty folder under the temporary directory, deleted with the object. Its name is unique
// across processes too: ctest runs test cases in parallel processes, and two of them picking the
// same "non-existent" name race each other's clean-up.
class ScratchFolder
{
public:
    explicit ScratchFolder (const juce::String& prefix)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (prefix + "-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    const juce::File& get() const noexcept { return folder; }

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

private:
    juce::File folder;
};
