#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

// Asking the maker's update service whether a newer version exists. Runs off the message thread;
// every failure (no connection, a timeout, an answer that is not a JSON object) counts as no answer
// from that address, and after the last address as "no update".
namespace tollvane
{
struct UpdateCheckResult
{
    bool available = false;
    juce::String version;
};

// The request to one base URL: its path and the four query parameters, in this order.
juce::URL updateQueryUrl (const juce::String& baseUrl);

// Reads one answer; nothing when it is not a JSON object, is longer than a few KiB, nests deeper
// than an answer does or holds a run of more than nine digits. A version that is not a short plain
// version string counts as "no update".
std::optional<UpdateCheckResult> readUpdateAnswer (const juce::String& answer);

// Asks each non-empty base URL in turn and returns the first answer. A URL whose host is under
// .invalid is skipped without a lookup; redirects are not followed; only HTTP status 200 is an answer.
UpdateCheckResult checkForUpdate (const juce::StringArray& baseUrls);

// The service, its alternative host, and a local development server only when
// TOLLVANE_UPDATE_DEV_SERVER names one: http://127.0.0.1:PORT, http://[::1]:PORT or
// http://localhost:PORT, optionally with a path; any other value is ignored.
juce::StringArray defaultUpdateBaseUrls();

// TOLLVANE_NO_UPDATE_CHECK=1 turns the check off (for users, packagers and offline machines).
bool updateCheckDisabled();

// Runs checkForUpdate on a new background thread and hands the result to deliver there. The
// thread is on its own, but not past the framework's shutdown, which ends it as endUpdateChecks does.
void launchUpdateCheck (const juce::StringArray& baseUrls, std::function<void (UpdateCheckResult)> deliver);

// Checks launched and not yet delivered, so that tests can wait for them to end.
int updateChecksRunning();

// Cancels the requests of the running checks (on a thread of its own: a cancel waits for a name
// lookup in progress), which then deliver "no update" without asking further addresses, and
// waits until every check has delivered, but for a second at most: a check still waiting for a
// name lookup is left to end by itself, with this library kept loaded for it.
void endUpdateChecks();
} // namespace tollvane
