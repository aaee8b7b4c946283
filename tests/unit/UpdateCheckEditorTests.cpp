// The editor's update check against a stand-in service on 127.0.0.1: what the editor ends up
// showing for each kind of answer, that the window keeps working while a check waits, and that a
// check outliving its editor touches nothing (the sanitizer tree checks use after free).
#include "editor/UpdateService.h"

#include "support/EditorTestAccess.h"
#include "support/ScopedEnvironment.h"
#include "support/UpdateServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace
{
using Access = EditorTestAccess;
using Editor = QuillfenPluginAudioProcessorEditor;

std::unique_ptr<Editor> openEditor (QuillfenPluginAudioProcessor& processor)
{
    return std::unique_ptr<Editor> (static_cast<Editor*> (processor.createEditor()));
}

// Runs the message loop until every update check has ended and its result has been handled.
// Returns how often the loop handled a message while a check was still waiting.
int runUntilUpdateChecksEnd()
{
    constexpr juce::uint32 kGiveUpMs = 20000; // far beyond the check's own limits
    auto* messageManager = juce::MessageManager::getInstance();
    const auto handled = std::make_shared<std::atomic<int>> (0);
    int handledWhileWaiting = 0;
    const auto start = juce::Time::getMillisecondCounter();

    while (tollvane::updateChecksRunning() > 0 && juce::Time::getMillisecondCounter() - start < kGiveUpMs)
    {
        const auto before = handled->load();
        juce::MessageManager::callAsync ([handled]
                                         { ++*handled; });
        messageManager->runDispatchLoopUntil (20);
        if (handled->load() > before && tollvane::updateChecksRunning() > 0)
            ++handledWhileWaiting;
    }
    EXPECT_EQ (tollvane::updateChecksRunning(), 0) << "the check did not give up";
    messageManager->runDispatchLoopUntil (20); // the posted result
    return handledWhileWaiting;
}
} // namespace

TEST (UpdateCheckEditor, ShowsTheBadgeOnlyForAnAnswerWithANewVersion)
{
    UpdateServer server;
    ASSERT_TRUE (server.isRunning());
    QuillfenPluginAudioProcessor processor;

    struct Case
    {
        const char* what;
        juce::StringArray urls;
        bool badge;
        juce::String version;
    };
    const std::vector<Case> cases {
        { "a refused connection, then a good address", { server.refusedUrl(), server.url ("update") }, true, "2.4.1" },
        { "an empty address is skipped", { "", server.url ("update") }, true, "2.4.1" },
        { "a JSON array, then a good address", { server.url ("array"), server.url ("update") }, true, "2.4.1" },
        { "an update without a version, which is the answer", { server.url ("missing-version"), server.url ("update") }, false, "" },
        { "an update with an empty version", { server.url ("empty-version") }, false, "" },
        { "no update: the version is kept", { server.url ("no-update") }, false, "0.1.0" },
        { "a server that never answers, then a good address", { server.url ("silent"), server.url ("update") }, true, "2.4.1" },
        { "an answer that is no JSON", { server.url ("not-json") }, false, "" },
        { "an error page, then a good address", { server.url ("no-such-page"), server.url ("no-update") }, false, "0.1.0" },
        { "a 5 MB answer is none, then a good address", { server.url ("huge"), server.url ("update") }, true, "2.4.1" },
        { "no address answers", { server.refusedUrl(), server.url ("not-json") }, false, "" },
        { "a redirect to a good answer is not followed", { server.url ("redirect") }, false, "" },
        { "a server error's body is no answer, then a good address", { server.url ("error-with-answer"), server.url ("update") }, true, "2.4.1" },
        { "a server error's body alone", { server.url ("error-with-answer") }, false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto editor = openEditor (processor);
        Access::beginUpdateCheck (*editor, c.urls);
        const auto handledWhileWaiting = runUntilUpdateChecksEnd();

        EXPECT_EQ (Access::updateAvailable (*editor), c.badge);
        EXPECT_EQ (Access::latestVersionText (*editor), c.version);
        if (juce::String (c.what).contains ("never answers"))
        {
            EXPECT_GT (handledWhileWaiting, 10) << "the window must keep handling its messages";
        }
    }
}

TEST (UpdateCheckEditor, OpeningTheEditorAsksTheDevelopmentServerOnlyWhenNamedAndNotWhenTurnedOff)
{
    UpdateServer server;
    ASSERT_TRUE (server.isRunning());
    QuillfenPluginAudioProcessor processor;
    ScopedEnvironment devServer ("TOLLVANE_UPDATE_DEV_SERVER", server.url ("update").toRawUTF8());
    {
        ScopedEnvironment enabled ("TOLLVANE_NO_UPDATE_CHECK", nullptr);
        auto editor = openEditor (processor);
        runUntilUpdateChecksEnd();
        EXPECT_TRUE (Access::updateAvailable (*editor));
        EXPECT_EQ (Access::latestVersionText (*editor), "2.4.1");
    }
    {
        ScopedEnvironment disabled ("TOLLVANE_NO_UPDATE_CHECK", "1");
        auto editor = openEditor (processor);
        EXPECT_EQ (tollvane::updateChecksRunning(), 0);
        EXPECT_FALSE (Access::updateAvailable (*editor));
    }
}

TEST (UpdateCheckEditor, ACheckOutlivingItsEditorTouchesNothing)
{
    UpdateServer server;
    ASSERT_TRUE (server.isRunning());
    QuillfenPluginAudioProcessor processor;

    auto editor = openEditor (processor);
    Access::beginUpdateCheck (*editor, { server.url ("silent"), server.url ("update") });
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    ASSERT_EQ (tollvane::updateChecksRunning(), 1);
    editor.reset();

    runUntilUpdateChecksEnd();
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}
