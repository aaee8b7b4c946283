/*
 * Command-line option handling for the tool's subcommands. An ArgumentList marks each argument as
 * taken when a parser claims it as an option, a flag or an option's value, and whatever stays
 * unclaimed is reported at the end as unknown. Every problem goes to a UsageErrors, which keeps
 * only the first one. parseNumber and parseInteger check a typed value as a whole and against an
 * inclusive range.
 */
#include "cli/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tollvane::cli
{
namespace
{
    // Writes range bounds without trailing zeros. std::to_string gives six decimals, so 2.5
    // becomes "2.500000" and then "2.5". 100.0 becomes "100." and then "100", because the decimal
    // point stops the erase before the integer's own zeros.
    std::string formatNumber (double value)
    {
        auto text = std::to_string (value);
        text.erase (text.find_last_not_of ('0') + 1);
        if (! text.empty() && text.back() == '.')
            text.pop_back();
        return text;
    }
} // namespace

ArgumentList::ArgumentList (std::vector<std::string> args)
    : arguments (std::move (args)), taken (arguments.size(), false)
{
}

std::optional<std::string> ArgumentList::takeValue (const std::string& name, UsageErrors& errors)
{
    std::optional<std::string> value;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        if (taken[i])
            continue;

        const auto& argument = arguments[i];
        std::optional<std::string> found;
        if (argument == name)
        {
            taken[i] = true;
            // The next argument is not a value when there is none, when another parser already
            // took it, or when it starts with "--". A single dash still counts, so "-" and "-3"
            // are accepted. Returning here leaves any later occurrence of the option untaken.
            if (i + 1 >= arguments.size() || taken[i + 1] || arguments[i + 1].rfind ("--", 0) == 0)
            {
                errors.report (name + " needs a value");
                return std::nullopt;
            }
            taken[i + 1] = true;
            found = arguments[++i];
        }
        else if (argument.rfind (name + "=", 0) == 0)
        {
            taken[i] = true;
            found = argument.substr (name.size() + 1);
        }

        // A repeat is reported, but scanning goes on and the last value found wins.
        if (found && value)
            errors.report (name + " is given more than once");
        if (found)
            value = found;
    }
    return value;
}

bool ArgumentList::takeFlag (const std::string& name, UsageErrors& errors)
{
    auto seen = false;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        // Only the exact text matches, so "--name=x" is left for reportUnknown.
        if (taken[i] || arguments[i] != name)
            continue;
        if (seen)
            errors.report (name + " is given more than once");
        taken[i] = true;
        seen = true;
    }
    return seen;
}

void ArgumentList::reportUnknown (UsageErrors& errors) const
{
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        if (taken[i])
            continue;
        const auto& argument = arguments[i];
        // Text starting with a dash is named as an option, anything else as a stray argument.
        errors.report (argument.rfind ("-", 0) == 0 ? "unknown option " + argument : "unexpected argument '" + argument + "'");
        return;
    }
}

std::optional<double> parseNumber (const std::string& option, const std::string& text, double low, double high, UsageErrors& errors)
{
    const auto* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const auto value = std::strtod (begin, &end);
    // The whole text must be consumed, so "3x" fails. The finiteness check also turns away "inf"
    // and "nan", which strtod itself accepts.
    if (text.empty() || end != begin + text.size() || errno == ERANGE || ! std::isfinite (value))
    {
        errors.report (option + " expects a number, not '" + text + "'");
        return std::nullopt;
    }
    if (value < low || value > high)
    {
        errors.report (option + " must be between " + formatNumber (low) + " and " + formatNumber (high) + ", not " + text);
        return std::nullopt;
    }
    return value;
}

std::optional<int> parseInteger (const std::string& option, const std::string& text, int low, int high, UsageErrors& errors)
{
    const auto* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    // strtol reads a long. A value that fits a long but not an int is still stopped by the int
    // range check before the cast, and "2.5" fails because text remains.
    const auto value = std::strtol (begin, &end, 10);
    if (text.empty() || end != begin + text.size() || errno == ERANGE)
    {
        errors.report (option + " expects a whole number, not '" + text + "'");
        return std::nullopt;
    }
    if (value < low || value > high)
    {
        errors.report (option + " must be between " + std::to_string (low) + " and " + std::to_string (high) + ", not " + text);
        return std::nullopt;
    }
    return (int) value;
}
} // namespace tollvane::cli
