#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tollvane::cli
{
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1; // the command was valid but could not be carried out
constexpr int kExitUsage = 2; // bad command line: nothing was done

// Keeps the first problem found on a command line; later ones are usually consequences of it.
class UsageErrors
{
public:
    void report (std::string message)
    {
        if (! firstMessage)
            firstMessage = std::move (message);
    }
    bool any() const noexcept { return firstMessage.has_value(); }
    const std::string& first() const { return *firstMessage; }

private:
    std::optional<std::string> firstMessage;
};

// The arguments of one command. Each option is taken out by the code that understands it, so a
// parser for a group of options can be shared between commands; what nobody takes is unknown.
class ArgumentList
{
public:
    explicit ArgumentList (std::vector<std::string> arguments);

    // Takes "--name VALUE" or "--name=VALUE". Returns nothing when the option is absent; reports a
    // missing value or a repeated option.
    std::optional<std::string> takeValue (const std::string& name, UsageErrors& errors);

    // Takes "--name"; reports a repeated flag.
    bool takeFlag (const std::string& name, UsageErrors& errors);

    // Reports the first argument that no parser took.
    void reportUnknown (UsageErrors& errors) const;

private:
    std::vector<std::string> arguments;
    std::vector<bool> taken;
};

// Numbers as the user types them: the whole text must be a finite number inside [low, high].
std::optional<double> parseNumber (const std::string& option, const std::string& text, double low, double high, UsageErrors& errors);
std::optional<int> parseInteger (const std::string& option, const std::string& text, int low, int high, UsageErrors& errors);
} // namespace tollvane::cli
