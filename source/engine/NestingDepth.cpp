#include "engine/NestingDepth.h"

namespace tollvane
{
namespace
{
    constexpr auto npos = std::string_view::npos;

    // Where the construct that starts at `from` ends (one past its terminator), or npos.
    size_t skipPast (std::string_view text, size_t from, std::string_view terminator) noexcept
    {
        const auto end = text.find (terminator, from);
        return end == npos ? npos : end + terminator.size();
    }

    // A tag from its '<' to one past its '>', with quoted attribute values skipped (they may hold
    // '>' or "/>"); `selfClosing` tells whether it ended with "/>".
    size_t skipTag (std::string_view text, size_t from, bool& selfClosing) noexcept
    {
        for (auto i = from + 1; i < text.size(); ++i)
        {
            const auto c = text[i];
            if (c == '"' || c == '\'')
            {
                const auto close = text.find (c, i + 1);
                if (close == npos)
                    return npos;
                i = close;
            }
            else if (c == '>')
            {
                selfClosing = text[i - 1] == '/';
                return i + 1;
            }
        }
        return npos;
    }

    // Stray closers never bank credit: a parser that recovers from them could otherwise be handed
    // more opened levels than the count shows.
    int closeLevel (int depth, bool closes) noexcept { return closes && depth > 0 ? depth - 1 : depth; }

    bool markupNestsDeeperThan (std::string_view text, int maxDepth) noexcept
    {
        int depth = 0;
        for (size_t i = text.find ('<'); i != npos && i < text.size(); i = text.find ('<', i))
        {
            const auto rest = text.substr (i);
            if (rest.rfind ("<!--", 0) == 0)
                i = skipPast (text, i + 4, "-->");
            else if (rest.rfind ("<![CDATA[", 0) == 0)
                i = skipPast (text, i + 9, "]]>");
            else if (rest.rfind ("<?", 0) == 0)
                i = skipPast (text, i + 2, "?>");
            else if (rest.rfind ("<!", 0) == 0 || rest.rfind ("</", 0) == 0)
            {
                depth = closeLevel (depth, rest[1] == '/');
                i = skipPast (text, i + 2, ">");
            }
            else
            {
                bool selfClosing = false;
                i = skipTag (text, i, selfClosing);
                if (! selfClosing && ++depth > maxDepth)
                    return true;
            }
        }
        return false;
    }

    bool jsonNestsDeeperThan (std::string_view text, int maxDepth) noexcept
    {
        int depth = 0;
        for (size_t i = 0; i < text.size(); ++i)
        {
            const auto c = text[i];
            // The framework's parser also takes single-quoted strings, where a double quote is text.
            if (c == '"' || c == '\'')
            {
                for (++i; i < text.size() && text[i] != c; ++i)
                    i += text[i] == '\\' ? 1 : 0;
            }
            else if (c == '[' || c == '{')
            {
                if (++depth > maxDepth)
                    return true;
            }
            else if (c == ']' || c == '}')
                depth = closeLevel (depth, true);
        }
        return false;
    }
} // namespace

bool nestsDeeperThan (std::string_view text, NestingSyntax syntax, int maxDepth) noexcept
{
    return syntax == NestingSyntax::markup ? markupNestsDeeperThan (text, maxDepth) : jsonNestsDeeperThan (text, maxDepth);
}
} // namespace tollvane
