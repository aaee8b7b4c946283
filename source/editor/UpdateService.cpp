#include "editor/UpdateService.h"

#include <atomic>

namespace tollvane
{
namespace
{
    constexpr int kConnectionTimeoutMs = 3000;

    // A real answer is a few dozen bytes. Reading more than this would only let a broken or hostile
    // server fill our memory, so a longer answer counts as none.
    constexpr size_t kMaxAnswerBytes = 64 * 1024;

    std::atomic<int> runningChecks { 0 };

    std::optional<juce::String> fetchAnswer (const juce::String& baseUrl)
    {
        const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                 .withConnectionTimeoutMs (kConnectionTimeoutMs);
        const auto stream = updateQueryUrl (baseUrl).createInputStream (options);
        if (stream == nullptr)
            return std::nullopt;

        juce::MemoryOutputStream body;
        body.writeFromInputStream (*stream, (juce::int64) kMaxAnswerBytes + 1);
        if (body.getDataSize() > kMaxAnswerBytes)
            return std::nullopt;
        return body.toString();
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

std::optional<UpdateCheckResult> readUpdateAnswer (const juce::String& answer)
{
    // The framework's JSON arrays also count as objects; only a real object is an answer.
    const auto json = juce::JSON::parse (answer);
    if (json.isArray() || json.getDynamicObject() == nullptr)
        return std::nullopt;

    UpdateCheckResult result;
    result.version = json.getProperty ("latestVersion", {}).toString();
    result.available = (bool) json.getProperty ("updateAvailable", false) && result.version.isNotEmpty();
    return result;
}

UpdateCheckResult checkForUpdate (const juce::StringArray& baseUrls)
{
    for (const auto& baseUrl : baseUrls)
    {
        if (baseUrl.isEmpty())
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
    // resolve, so no machine is contacted until they are replaced. The development server is on
    // this machine, where any local process could answer in its place and put words on the badge,
    // so it is asked only when the developer names it.
    return { "https://updates.tollvane.invalid",
             "https://updates-alt.tollvane.invalid",
             juce::SystemStats::getEnvironmentVariable ("TOLLVANE_UPDATE_DEV_SERVER", {}) };
}

bool updateCheckDisabled()
{
    const auto value = juce::SystemStats::getEnvironmentVariable ("TOLLVANE_NO_UPDATE_CHECK", {}).trim();
    return value.isNotEmpty() && value != "0";
}

void launchUpdateCheck (const juce::StringArray& baseUrls, std::function<void (UpdateCheckResult)> deliver)
{
    ++runningChecks;
    const auto launched = juce::Thread::launch ([baseUrls, deliver = std::move (deliver)]
                                                {
                                                    deliver (checkForUpdate (baseUrls));
                                                    --runningChecks; });
    if (! launched)
        --runningChecks;
}

int updateChecksRunning() { return runningChecks.load(); }
} // namespace tollvane
