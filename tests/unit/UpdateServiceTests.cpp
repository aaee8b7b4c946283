// The update check's request and its reading of answers, against a stand-in service on 127.0.0.1.
#include "editor/UpdateService.h"

#include "support/ScopedEnvironment.h"
#include "support/UpdateServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

using tollvane::UpdateCheckResult;

namespace
{
struct AnswerCase
{
    const char* answer;
    std::optional<UpdateCheckResult> expected;
};
} // namespace

TEST (UpdateService, AsksWithTheFourParametersInOrder)
{
    EXPECT_EQ (tollvane::updateQueryUrl ("https://updates.example.invalid").toString (true),
               "https://updates.example.invalid/api/updates/latest?pluginSlug=tollvane-lab&platform=macos&channel=stable&currentVersion=0.1.0");
}

TEST (UpdateService, ReadsOnlyAJsonObjectAsAnAnswer)
{
    const std::vector<AnswerCase> cases {
        { R"({"updateAvailable": true, "latestVersion": "1.2.0"})", UpdateCheckResult { true, "1.2.0" } },
        { R"({"updateAvailable": false, "latestVersion": "1.2.0", "notes": "ignored"})", UpdateCheckResult { false, "1.2.0" } },
        { R"({"updateAvailable": true, "latestVersion": ""})", UpdateCheckResult { false, "" } },
        { R"({"updateAvailable": true})", UpdateCheckResult { false, "" } },
        { R"({"latestVersion": "3.0"})", UpdateCheckResult { false, "3.0" } },
        { R"({})", UpdateCheckResult { false, "" } },
        { R"([{"updateAvailable": true, "latestVersion": "1.2.0"}])", std::nullopt },
        { R"("1.2.0")", std::nullopt },
        { "42", std::nullopt },
        { "<html>Bad gateway</html>", std::nullopt },
        { "", std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.answer);
        const auto result = tollvane::readUpdateAnswer (c.answer);
        ASSERT_EQ (result.has_value(), c.expected.has_value());
        if (result)
        {
            EXPECT_EQ (result->available, c.expected->available);
            EXPECT_EQ (result->version, c.expected->version);
        }
    }
}

TEST (UpdateService, DevelopmentServerOnlyWhenNamedAndTheCheckCanBeTurnedOff)
{
    {
        ScopedEnvironment unset ("TOLLVANE_UPDATE_DEV_SERVER", nullptr);
        const auto urls = tollvane::defaultUpdateBaseUrls();
        ASSERT_EQ (urls.size(), 3);
        EXPECT_EQ (urls[0], "https://updates.tollvane.invalid");
        EXPECT_EQ (urls[1], "https://updates-alt.tollvane.invalid");
        EXPECT_EQ (urls[2], "");
    }
    // Only this machine over plain HTTP with a port is a development server.
    const std::vector<std::pair<const char*, bool>> devServers {
        { "http://127.0.0.1:8787", true },
        { "http://[::1]:8787", true },
        { "http://localhost:8787/update", true },
        { "file:///tmp/answer.json", false },
        { "https://127.0.0.1:8787", false },
        { "http://127.0.0.1", false },
        { "http://127.0.0.1:", false },
        { "http://127.0.0.1:99999", false },
        { "http://127.0.0.1:8787@updates.example.com", false },
        { "http://127.0.0.1.example.com:8787", false },
        { "http://localhost:8787/?latestVersion=9", false },
        { "http://192.168.1.10:8787", false },
        { "ftp://localhost:21", false },
    };
    for (const auto& [value, accepted] : devServers)
    {
        ScopedEnvironment named ("TOLLVANE_UPDATE_DEV_SERVER", value);
        EXPECT_EQ (tollvane::defaultUpdateBaseUrls()[2], accepted ? juce::String (value) : juce::String()) << value;
    }

    const std::vector<std::pair<const char*, bool>> switches { { nullptr, false }, { "", false }, { "0", false }, { "1", true }, { "yes", true } };
    for (const auto& [value, disabled] : switches)
    {
        ScopedEnvironment setting ("TOLLVANE_NO_UPDATE_CHECK", value);
        EXPECT_EQ (tollvane::updateCheckDisabled(), disabled) << (value == nullptr ? "(unset)" : value);
    }
}

TEST (UpdateService, NoAddressMeansNoUpdate)
{
    const auto result = tollvane::checkForUpdate ({ "", "" });
    EXPECT_FALSE (result.available);
    EXPECT_EQ (result.version, "");
}

// The request as the service receives it: a GET whose query string carries the parameters.
TEST (UpdateService, TheServiceReceivesTheQueryString)
{
    UpdateServer server;
    ASSERT_TRUE (server.isRunning());
    const juce::String expected ("pluginSlug=tollvane-lab&platform=macos&channel=stable&currentVersion=0.1.0");
    const auto result = tollvane::checkForUpdate ({ server.url ("expect-query/" + juce::URL::addEscapeChars (expected, false)) });
    EXPECT_EQ (result.version, "2.4.1");
}

// What the framework's shutdown does before the library may go: a check waiting on a silent
// service is cancelled, asks none of the addresses after it, and has delivered when the call
// returns; checks started afterwards run as before.
TEST (UpdateService, EndingTheChecksCancelsTheWaitingRequestAndWaitsForTheDelivery)
{
    UpdateServer server;
    ASSERT_TRUE (server.isRunning());

    struct Delivery
    {
        std::mutex mutex;
        std::optional<UpdateCheckResult> result;
    };
    const auto launch = [] (const juce::StringArray& urls)
    {
        auto delivery = std::make_shared<Delivery>();
        tollvane::launchUpdateCheck (urls, [delivery] (UpdateCheckResult result)
                                     {
                                         std::lock_guard lock (delivery->mutex);
                                         delivery->result = result; });
        return delivery;
    };
    const auto delivered = [] (Delivery& delivery)
    {
        std::lock_guard lock (delivery.mutex);
        return delivery.result;
    };

    const auto waiting = launch ({ server.url ("silent"), server.url ("update") });
    juce::Thread::sleep (200); // the request reaches the silent service
    ASSERT_EQ (tollvane::updateChecksRunning(), 1);

    tollvane::endUpdateChecks();
    EXPECT_EQ (tollvane::updateChecksRunning(), 0);
    const auto cancelled = delivered (*waiting);
    ASSERT_TRUE (cancelled.has_value()) << "delivered before the call returned";
    EXPECT_FALSE (cancelled->available) << "the address after the silent one was not asked";

    const auto later = launch ({ server.url ("update") });
    while (tollvane::updateChecksRunning() > 0)
        juce::Thread::sleep (10);
    const auto answered = delivered (*later);
    ASSERT_TRUE (answered.has_value());
    EXPECT_TRUE (answered->available);
}

// Where name lookups never get an answer: tests/scripts/update_check_unanswered_dns.sh runs these in
// namespaces of their own, with a silent name server that lists the names it was asked for in the
// file TOLLVANE_TEST_DNS_QUERIES names. Elsewhere they are skipped.
namespace
{
juce::File dnsQueryLog()
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("TOLLVANE_TEST_DNS_QUERIES", {});
    return path.isEmpty() ? juce::File() : juce::File (path);
}

bool waitFor (const std::function<bool()>& condition, int limitMs)
{
    for (int waited = 0; waited < limitMs && ! condition(); waited += 20)
        juce::Thread::sleep (20);
    return condition();
}
} // namespace

TEST (UpdateServiceUnansweredDns, ThePlaceholderHostsAreNeverLookedUp)
{
    const auto queries = dnsQueryLog();
    if (queries == juce::File())
        GTEST_SKIP() << "needs the silent name server of update_check_unanswered_dns.sh";

    ScopedEnvironment noDevServer ("TOLLVANE_UPDATE_DEV_SERVER", nullptr);
    const auto result = tollvane::checkForUpdate (tollvane::defaultUpdateBaseUrls());
    EXPECT_FALSE (result.available);
    EXPECT_EQ (queries.loadFileAsString(), "") << "names looked up";
}

// The framework's shutdown runs on the message thread: it must not wait for a lookup that gets no
// answer (curl's cancel does), only for a bounded moment, leaving the check to end by itself.
TEST (UpdateServiceUnansweredDns, EndingTheChecksDoesNotWaitForALookup)
{
    const auto queries = dnsQueryLog();
    if (queries == juce::File())
        GTEST_SKIP() << "needs the silent name server of update_check_unanswered_dns.sh";

    // Shared: should the test give up, the check may still deliver after it.
    const auto delivered = std::make_shared<std::atomic<bool>> (false);
    tollvane::launchUpdateCheck ({ "http://updates.tollvane.test:8080" }, [delivered] (UpdateCheckResult)
                                 { *delivered = true; });
    ASSERT_TRUE (waitFor ([&]
                          { return queries.loadFileAsString().contains ("updates.tollvane.test"); },
                          5000))
        << "the lookup never reached the name server";

    tollvane::endUpdateChecks();
    EXPECT_EQ (tollvane::updateChecksRunning(), 1) << "ending the checks waited for the lookup to give up";
    EXPECT_FALSE (delivered->load());

    // The check still ends by itself, once the lookup gives up, and delivers "no update".
    EXPECT_TRUE (waitFor ([]
                          { return tollvane::updateChecksRunning() == 0; },
                          30000));
    EXPECT_TRUE (delivered->load());
}
