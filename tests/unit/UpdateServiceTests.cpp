// The update check's request and its reading of answers, against a stand-in service on 127.0.0.1.
#include "editor/UpdateService.h"

#include "support/ScopedEnvironment.h"
#include "support/UpdateServer.h"

#include <gtest/gtest.h>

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
    {
        ScopedEnvironment named ("TOLLVANE_UPDATE_DEV_SERVER", "http://127.0.0.1:8787");
        EXPECT_EQ (tollvane::defaultUpdateBaseUrls()[2], "http://127.0.0.1:8787");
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
