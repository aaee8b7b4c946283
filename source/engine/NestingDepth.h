#pragma once

#include <string_view>

namespace tollvane
{
// The framework's XML and JSON parsers recurse once per nesting level without a limit, so text from
// outside (a state blob, an icon, an update answer) is measured first by this one flat scan.
enum class NestingSyntax
{
    markup, // elements; comments, CDATA, processing instructions and quoted attribute values skipped
    json // arrays and objects; strings in double or single quotes (with their escapes) skipped
};

// True when the text opens more than maxDepth levels at any point. The scan never recurses and
// stops at the first level past the bound, so its cost is linear in the text and its stack fixed.
bool nestsDeeperThan (std::string_view text, NestingSyntax syntax, int maxDepth) noexcept;
} // namespace tollvane
