#pragma once

#include <juce_core/juce_core.h>

// tests/scripts/update_server.py on 127.0.0.1, for as long as the object lives. url (mode) is a
// base URL whose answer the mode chooses ("update", "no-update", "array", "not-json", "silent",
// "huge", "echo", ...); refusedUrl() is one whose connection is refused.
class UpdateServer
{
public:
    UpdateServer()
    {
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
    juce::ChildProcess process;
    int port = 0, refusingPort = 0;
};
