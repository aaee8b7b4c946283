#include "editor/UpdateService.h"

#include "engine/NestingDepth.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <dlfcn.h>

namespace tollvane
{
namespace
{
    constexpr int kConnectionTimeoutMs = 3000;

    // A real answer is a few dozen bytes. Reading more than this would only let a broken or hostile
    // server fill our memory, so a longer answer counts as none.
    constexpr size_t kMaxAnswerBytes = 4 * 1024;

    // How long the framework's shutdown waits for the running checks. A cancelled request to a
    // host that answers ends in milliseconds; only a name lookup that gets no answer (which curl's
    // cancel waits for) takes longer, and that check is left to end on its own.
    constexpr auto kEndWaitLimit = std::chrono::seconds (1);

    // What a base URL names as its host, without user, port and brackets, in lower case.
    juce::String hostOf (const juce::String& baseUrl)
    {
        auto rest = baseUrl.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
        rest = rest.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
        rest = rest.fromLastOccurrenceOf ("@", false, false);
        if (rest.startsWithChar ('['))
            return rest.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false).toLowerCase();
        return rest.upToFirstOccurrenceOf (":", false, false).toLowerCase();
    }

    // Names under the reserved .invalid domain never resolve: asking for them would only send
    // the machine's resolver a query (and wait for it when that resolver does not answer).
    bool isNeverResolved (const juce::String& baseUrl)
    {
        const auto host = hostOf (baseUrl).trimCharactersAtEnd (".");
        return host == "invalid" || host.endsWith (".invalid");
    }

    // The development server must be this machine, over plain HTTP, with a port: anything else
    // (another scheme such as file://, another host, a user name) is not a development server.
    bool isLocalDevelopmentServer (const juce::String& url)
    {
        for (const auto* prefix : { "http://127.0.0.1:", "http://[::1]:", "http://localhost:" })
        {
            if (! url.startsWith (prefix))
                continue;
            const auto rest = url.substring ((int) std::strlen (prefix));
            const auto port = rest.upToFirstOccurrenceOf ("/", false, false);
            const auto path = rest.substring (port.length());
            return port.containsOnly ("0123456789") && port.length() <= 5 && port.getIntValue() >= 1 && port.getIntValue() <= 65535
                   && path.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~/");
        }
        return false;
    }

    // A check's thread, and a cancellation handed off, may outlive the bounded wait at shutdown.
    // This library and libcurl (loaded by the framework on the first request) then stay loaded
    // for as long as the process lives, so the code those threads run is still there.
    void keepCodeLoadedForLeftoverThreads()
    {
        Dl_info self {};
        if (::dladdr (reinterpret_cast<const void*> (&keepCodeLoadedForLeftoverThreads), &self) != 0 && self.dli_fname != nullptr)
            ::dlopen (self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        for (const auto* name : { "libcurl.so", "libcurl.so.4", "libcurl.so.3" })
            ::dlopen (name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }

    // The checks running and their open requests. A check's thread runs this library's code, so it
    // must end before the library may be unloaded or the process ends: when the framework shuts
    // down (the last plug-in instance gone, the app quitting, a host's scan done), the requests are
    // cancelled and their threads waited for, as long as kEndWaitLimit allows; one still waiting for
    // a name lookup after that keeps the library loaded instead. Never destroyed: a thread may still
    // reach it at exit.
    class RunningChecks
    {
    public:
        static RunningChecks& get()
        {
            static auto* checks = new RunningChecks();
            return *checks;
        }

        void begin();
        void finish();
        int count();

        // False once the checks are being ended: the request is then not made.
        bool open (const std::shared_ptr<juce::WebInputStream>& request);
        void close (const std::shared_ptr<juce::WebInputStream>& request);

        void cancelAndWait();

    private:
        std::mutex mutex;
        std::condition_variable finished;
        int running = 0, cancelling = 0;
        bool ending = false, endHookInstalled = false;
        // Shared with the check's thread, so that a cancellation made without the lock held
        // still has its request to cancel.
        std::vector<std::shared_ptr<juce::WebInputStream>> requests;
    };

    // Deleted by the framework's shutdown, before the message machinery goes.
    struct EndChecksAtShutdown : public juce::DeletedAtShutdown
    {
        ~EndChecksAtShutdown() override { RunningChecks::get().cancelAndWait(); }
    };

    void RunningChecks::begin()
    {
        std::lock_guard lock (mutex);
        ++running;
        if (! endHookInstalled)
        {
            endHookInstalled = true;
            new EndChecksAtShutdown();
        }
    }

    void RunningChecks::finish()
    {
        std::lock_guard lock (mutex);
        --running;
        finished.notify_all();
    }

    int RunningChecks::count()
    {
        std::lock_guard lock (mutex);
        return running;
    }

    bool RunningChecks::open (const std::shared_ptr<juce::WebInputStream>& request)
    {
        std::lock_guard lock (mutex);
        if (ending)
            return false;
        requests.push_back (request);
        return true;
    }

    void RunningChecks::close (const std::shared_ptr<juce::WebInputStream>& request)
    {
        std::lock_guard lock (mutex);
        requests.erase (std::remove (requests.begin(), requests.end(), request), requests.end());
    }

    void RunningChecks::cancelAndWait()
    {
        std::unique_lock lock (mutex);
        ending = true;

        // curl's cancel waits for a name lookup in progress, so it runs on a thread of its own and
        // without the lock; the caller (the message thread at shutdown) waits only as bounded here.
        if (! requests.empty())
        {
            try
            {
                std::thread ([this, toCancel = requests]() mutable
                             {
                                 for (const auto& request : toCancel)
                                     request->cancel();
                                 toCancel.clear();
                                 std::lock_guard cancelled (mutex);
                                 --cancelling;
                                 finished.notify_all(); })
                    .detach();
                ++cancelling;
            }
            catch (const std::system_error&)
            {
                // No thread to cancel on: the bounded wait below still ends the shutdown's part.
            }
        }

        if (! finished.wait_for (lock, kEndWaitLimit, [this]
                                 { return running == 0 && cancelling == 0; }))
            keepCodeLoadedForLeftoverThreads();

        // The framework may start again in the same process (a host loading the plug-in anew).
        ending = false;
        endHookInstalled = false;
    }

    std::optional<juce::String> fetchAnswer (const juce::String& baseUrl)
    {
        // As juce::URL::createInputStream does it, but with the request at hand to cancel. A
        // redirect is not followed: the answer comes from the address asked, or not at all.
        const auto request = std::make_shared<juce::WebInputStream> (updateQueryUrl (baseUrl), false);
        request->withConnectionTimeout (kConnectionTimeoutMs).withNumRedirectsToFollow (0);
        if (! RunningChecks::get().open (request))
            return std::nullopt;

        std::optional<juce::String> answer;
        // Only a plain success is an answer: an error page's body is not one, whatever it holds.
        if (request->connect (nullptr) && ! request->isError() && request->getStatusCode() == 200)
        {
            juce::MemoryOutputStream body;
            body.writeFromInputStream (*request, (juce::int64) kMaxAnswerBytes + 1);
            if (body.getDataSize() <= kMaxAnswerBytes)
                answer = body.toString();
        }
        RunningChecks::get().close (request);
        return answer;
    }
} // namespace

juce::URL updateQueryUrl (const juce::String& baseUrl)
{
    return juce::URL (baseUrl + "/api/updates/latest")
        .withParameter ("pluginSlug", "tollvane-lab")
        .withParameter ("platform", "macos")
        .withParameter ("channel", "stable")
        .withParameter ("currentVersion", "0.1.0");
}

namespace
{
    // The answer is one flat object; one level more leaves room for keys the service may add beside
    // it (they are ignored). The JSON parser recurses once per level, so deeper text is no answer.
    constexpr int kMaxAnswerNesting = 2;

    // The JSON parser gathers a number's digits in a 64-bit integer before it looks for a fraction
    // or an exponent (overflowing on the 19th), and an exponent's in an int (overflowing on the
    // 10th); no answer holds a run of more than nine digits outside its strings. Digits inside
    // strings (double- or single-quoted, as the parser takes them) are text.
    bool holdsLongNumber (std::string_view text)
    {
        size_t run = 0;
        for (size_t i = 0; i < text.size(); ++i)
        {
            const auto c = text[i];
            if (c == '"' || c == '\'')
            {
                for (++i; i < text.size() && text[i] != c; ++i)
                    i += text[i] == '\\' ? 1 : 0;
                run = 0;
            }
            else if ((run = (c >= '0' && c <= '9') ? run + 1 : 0) > 9)
                return true;
            // After a minus sign the parser takes the next character as a digit unchecked, and at
            // the end of the text steps past it.
            else if (c == '-' && (i + 1 >= text.size() || text[i + 1] < '0' || text[i + 1] > '9'))
                return true;
        }
        return false;
    }

    // The badge draws the version: only a short plain version string is shown, never an object's
    // description, control or direction characters, or a page of text.
    bool isPlainVersion (const juce::var& version)
    {
        if (! version.isString())
            return false;
        const auto text = version.toString();
        return text.length() <= 32 && text.isNotEmpty()
               && text.containsOnly ("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.+-");
    }
} // namespace

std::optional<UpdateCheckResult> readUpdateAnswer (const juce::String& answer)
{
    const auto utf8 = answer.toUTF8();
    const std::string_view text (utf8.getAddress(), answer.getNumBytesAsUTF8());
    if (text.size() > kMaxAnswerBytes || nestsDeeperThan (text, NestingSyntax::json, kMaxAnswerNesting) || holdsLongNumber (text))
        return std::nullopt;

    // The framework's JSON arrays also count as objects; only a real object is an answer.
    const auto json = juce::JSON::parse (answer);
    if (json.isArray() || json.getDynamicObject() == nullptr)
        return std::nullopt;

    UpdateCheckResult result;
    const auto version = json.getProperty ("latestVersion", {});
    if (isPlainVersion (version))
        result.version = version.toString();
    result.available = (bool) json.getProperty ("updateAvailable", false) && result.version.isNotEmpty();
    return result;
}

UpdateCheckResult checkForUpdate (const juce::StringArray& baseUrls)
{
    for (const auto& baseUrl : baseUrls)
    {
        if (baseUrl.isEmpty() || isNeverResolved (baseUrl))
            continue;
        if (const auto answer = fetchAnswer (baseUrl))
            if (const auto result = readUpdateAnswer (*answer))
                return *result;
    }
    return {};
}

juce::StringArray defaultUpdateBaseUrls()
{
    // The service's hosts are not online yet: names under the reserved .invalid domain never
    // resolve and are skipped, so no machine is contacted (nor a name looked up) until they are
    // replaced. The development server is on this machine, where any local process could answer in
    // its place and put words on the badge, so it is asked only when the developer names it, and
    // only when it is one.
    const auto devServer = juce::SystemStats::getEnvironmentVariable ("TOLLVANE_UPDATE_DEV_SERVER", {});
    return { "https://updates.tollvane.invalid",
             "https://updates-alt.tollvane.invalid",
             isLocalDevelopmentServer (devServer) ? devServer : juce::String() };
}

bool updateCheckDisabled()
{
    const auto value = juce::SystemStats::getEnvironmentVariable ("TOLLVANE_NO_UPDATE_CHECK", {}).trim();
    return value.isNotEmpty() && value != "0";
}

void launchUpdateCheck (const juce::StringArray& baseUrls, std::function<void (UpdateCheckResult)> deliver)
{
    auto& checks = RunningChecks::get();
    checks.begin();
    const auto launched = juce::Thread::launch ([baseUrls, deliver = std::move (deliver)]
                                                {
                                                    deliver (checkForUpdate (baseUrls));
                                                    RunningChecks::get().finish(); });
    if (! launched)
        checks.finish();
}

int updateChecksRunning() { return RunningChecks::get().count(); }

void endUpdateChecks() { RunningChecks::get().cancelAndWait(); }
} // namespace tollvane
