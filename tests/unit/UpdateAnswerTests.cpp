// Answers no real service gives: nested past the parser's stack, longer than any answer, or with a
// version the badge must not draw. None may crash, and none may put anything on the badge.
#include "editor/UpdateService.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct AnswerCase
{
    const char* name;
    std::string answer;
    bool isAnswer;
    const char* version; // shown on the badge; empty for "no update"
};

std::string answerWithVersion (const std::string& versionJson)
{
    return R"({"updateAvailable": true, "latestVersion": )" + versionJson + "}";
}
} // namespace

TEST (UpdateAnswer, OnlyShortPlainVersionsReachTheBadge)
{
    const std::string padding (5000, ' ');
    const AnswerCase answers[] = {
        { "65,536 brackets", std::string (65536, '['), false, "" },
        { "brackets inside the object", R"({"updateAvailable": true, "latestVersion": "1.0", "x": )" + std::string (3000, '[') + "}", false, "" },
        { "longer than any answer", R"({"updateAvailable": true, "latestVersion": "1.0")" + padding + "}", false, "" },
        { "a number of 30 digits", R"({"updateAvailable": 111111111111111111111111111111, "latestVersion": "1.0"})", false, "" },
        { "brackets behind a single-quoted quote", "{\"x\": ['\"', " + std::string (3000, '[') + "}", false, "" },
        { "a long number behind a single-quoted quote", "{\"x\": '\"', \"updateAvailable\": 1111111111111111111111, \"latestVersion\": \"1.0\"}", false, "" },
        { "an exponent of 17 digits", R"({"updateAvailable": true, "latestVersion": "1.0", "x": 5.55e33333333333333333})", false, "" },
        { "a minus sign at the end", R"({"updateAvailable": true, "latestVersion": "1.0", "x": -)", false, "" },
        { "object as version", answerWithVersion (R"({"a": 1})"), true, "" },
        { "array as version", answerWithVersion ("[1, 2]"), true, "" },
        { "number as version", answerWithVersion ("2"), true, "" },
        { "control character", answerWithVersion (R"("1.0\u0007")"), true, "" },
        { "line break", answerWithVersion (R"("1.0\nclick here")"), true, "" },
        { "right-to-left override", answerWithVersion (R"("1.0\u202e")"), true, "" },
        { "space", answerWithVersion (R"("1.0 beta")"), true, "" },
        { "33 characters", answerWithVersion ("\"" + std::string (33, '1') + "\""), true, "" },
        { "36 KB version", answerWithVersion ("\"" + std::string (36000, '9') + "\""), false, "" },
        { "plain version", answerWithVersion (R"("2.4.1")"), true, "2.4.1" },
        { "pre-release and build", answerWithVersion (R"("1.0.0-rc.1+build.7")"), true, "1.0.0-rc.1+build.7" },
        { "32 characters", answerWithVersion ("\"" + std::string (32, '7') + "\""), true, "77777777777777777777777777777777" },
        { "one level more beside the answer", R"({"updateAvailable": true, "latestVersion": "v2", "notes": ["a", "b"]})", true, "v2" },
    };

    for (const auto& a : answers)
    {
        SCOPED_TRACE (a.name);
        const auto result = tollvane::readUpdateAnswer (juce::String::fromUTF8 (a.answer.data(), (int) a.answer.size()));
        ASSERT_EQ (result.has_value(), a.isAnswer);
        if (result)
        {
            EXPECT_EQ (result->available, juce::String (a.version).isNotEmpty());
            EXPECT_EQ (result->version, a.version);
        }
    }
}
