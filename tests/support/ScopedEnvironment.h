/*
 * Remembers whether the variable was set and its old value, then sets or unsets it; the destructor
 * restores the old value, or unsets the variable again if it had none.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Sets or (with nullptr) removes an environment variable for one scope.
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* nameToSet, const char* value) : name (nameToSet)
    {
        if (const char* old = std::getenv (name))
            previous = old;
        hadValue = std::getenv (name) != nullptr;
        if (value == nullptr)
            ::unsetenv (name);
        else
            ::setenv (name, value, 1);
    }

    ~ScopedEnvironment()
    {
        if (hadValue)
            ::setenv (name, previous.toRawUTF8(), 1);
        else
            ::unsetenv (name);
    }

    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

private:
    // The caller's pointer is kept, not copied, so the name string must outlive the object.
    const char* name;
    juce::String previous;
    bool hadValue = false;
};
