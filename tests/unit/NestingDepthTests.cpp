/*
 * Drives nestsDeeperThan with markup and JSON texts and a depth limit, expecting true only when
 * real nesting goes past that limit. Most cases pair a decoy with enough real nesting to decide
 * the answer, so a scanner fooled by the decoy gives the wrong result.
 */
#include "engine/NestingDepth.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string repeated (const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct DepthCase
{
    const char* name;
    std::string text;
    tollvane::NestingSyntax syntax;
    int maxDepth;
    bool tooDeep;
};
} // namespace

// What fools a naive counter: closers inside comments, CDATA and quoted values must not lower
// the count, and self-closing tags must not raise it.
TEST (NestingDepth, CountsOnlyRealNesting)
{
    using tollvane::NestingSyntax;
    // 3000 opening tags, far over the limit of 64, follow each decoy, so those cases expect true
    // as long as the scan reaches them.
    const std::string deepGroups = repeated ("<g>", 3000);
    // 100 stray closers before 70 openers still give depth 70, so depth does not go below zero.
    // The unterminated quoted attribute ends the scan at depth 2, which is not above 2. A
    // single-quoted string must hide the double quote inside it, or the 100 brackets after it
    // would be read as string text.
    const DepthCase cases[] = {
        { "state writer's two levels", "<?xml version=\"1.0\"?><P><PARAM id=\"a\" value=\"1\"/><PARAM id=\"b\"/></P>", NestingSyntax::markup, 2, false },
        { "three levels over two", "<a><b><c/></b></a><a><b><c></c></b></a>", NestingSyntax::markup, 2, true },
        { "siblings stay shallow", repeated ("<a></a>", 5000), NestingSyntax::markup, 1, false },
        { "self-closing siblings", "<svg>" + repeated ("<path d=\"M0 0\"/>", 5000) + "</svg>", NestingSyntax::markup, 1, false },
        { "deep nesting", repeated ("<a>", 100000), NestingSyntax::markup, 32, true },
        { "closers in a comment", "<!--" + repeated ("/></", 1000) + "-->" + deepGroups, NestingSyntax::markup, 64, true },
        { "closers in CDATA", "<a><![CDATA[" + repeated ("</a>", 100) + "]]>" + deepGroups, NestingSyntax::markup, 64, true },
        { "closers in quoted values", "<a t=\"/>\" u='</a>'>" + deepGroups, NestingSyntax::markup, 64, true },
        { "'>' inside a quoted value", "<a t=\"x>y\"><b/></a>", NestingSyntax::markup, 1, false },
        { "unterminated tag counts and ends the scan", "<a><b t=\"<c><d><e>", NestingSyntax::markup, 2, false },
        { "stray closers first", repeated ("</a>", 100) + repeated ("<a>", 70), NestingSyntax::markup, 64, true },
        { "flat answer", "{\"updateAvailable\":true,\"latestVersion\":\"1.2.3\"}", NestingSyntax::json, 1, false },
        { "brackets in a string", "{\"v\":\"[[[[{{{{\\\"[[[[\"}", NestingSyntax::json, 1, false },
        { "65536 brackets", std::string (65536, '['), NestingSyntax::json, 8, true },
        { "stray brackets first", std::string (100, ']') + std::string (70, '['), NestingSyntax::json, 64, true },
        { "single-quoted string hiding a double quote", "['\"', " + std::string (100, '[') + "]", NestingSyntax::json, 64, true },
        { "brackets in a single-quoted string", "{'v':'[[[[{{{{\\'[['}", NestingSyntax::json, 1, false },
        { "nested objects", "{\"a\":{\"b\":{}}}", NestingSyntax::json, 2, true },
    };

    for (const auto& c : cases)
    {
        // Names the case in any failure message.
        SCOPED_TRACE (c.name);
        EXPECT_EQ (tollvane::nestsDeeperThan (c.text, c.syntax, c.maxDepth), c.tooDeep);
    }
}
