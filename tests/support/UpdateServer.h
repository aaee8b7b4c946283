#pragma once

#include <juce_core/juce_core.h>

#include <dlfcn.h>

// tests/scripts/update_server.py on 127.0.0.1, for as long as the object lives. url (mode) is a
// base URL whose answer the mode chooses ("update", "no-update", "array", "not-json", "silent",
// "huge", "expect-query/<query>", ...); refusedUrl() is one whose connection is refused.
class UpdateServer
{
public:
    UpdateServer()
    {
        keepCurlLoaded();
        const auto script = juce::File (TOLLVANE_SOURCE_DIR).getChildFile ("tests/scripts/update_server.py");
        if (! process.start (juce::StringArray { TOLLVANE_PYTHON, script.getFullPathName(), "--lifetime", "300" }, juce::ChildProcess::wantStdOut))
            return;

        // The first line holds the two ports.
        juce::String line;
        char c = 0;
        while (process.readProcessOutput (&c, 1) == 1 && c != '\n')
            line += c;
        const auto ports = juce::StringArray::fromTokens (line, " ", "");
        if (ports.size() == 2)
        {
            port = ports[0].getIntValue();
            refusingPort = ports[1].getIntValue();
        }
    }

    ~UpdateServer()
    {
        process.kill();
        process.waitForProcessToFinish (5000);
    }

    bool isRunning() const { return port > 0 && refusingPort > 0; }
    juce::String url (const juce::String& mode) const { return "http://127.0.0.1:" + juce::String (port) + "/" + mode; }
    juce::String refusedUrl() const { return "http://127.0.0.1:" + juce::String (refusingPort); }

    UpdateServer (const UpdateServer&) = delete;
    UpdateServer& operator= (const UpdateServer&) = delete;

private:
    // The framework loads libcurl on the first request and unloads it at exit, before the leak
    // checker of the sanitizer tree runs; the one-time start-up allocations of the TLS library
    // behind it then look leaked. Holding libcurl (the same names the framework tries) for the
    // whole process keeps them referenced.
    static void keepCurlLoaded()
    {
        static const bool held = []
        {
            for (const auto* name : { "libcurl.so", "libcurl.so.4", "libcurl.so.3" })
                if (dlopen (name, RTLD_NOW | RTLD_NODELETE) != nullptr)
                    return true;
            return false;
        }();
        (void) held;
    }

    juce::ChildProcess process;
    int port = 0, refusingPort = 0;
};
