/*
 * Turns the pattern options on the command line into plug-in settings in two stages.
 * consumePatternOptions pulls each known option out of the argument list through small helpers
 * that parse the text and write into PatternOptions only when parsing succeeds, so absent or
 * rejected options keep their defaults and problems collect in UsageErrors. applyPatternOptions
 * then pushes the finished values into the processor's parameters, seed offset and transposition.
 * It must run after consumption and before the processor generates a pattern from them.
 */
#include "cli/PatternOptions.h"

#include "cli/CommandOutput.h"
#include "engine/PatternTables.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tollvane::cli
{
namespace
{
    std::string lowerCase (std::string text)
    {
        std::transform (text.begin(), text.end(), text.begin(), [] (unsigned char c)
                        { return (char) std::tolower (c); });
        return text;
    }

    // "C", "c#", "Db", "bb": a letter, then at most one sharp or flat; wraps round the octave.
    std::optional<int> parseKey (const std::string& text)
    {
        // Semitones above C for each letter, indexed by letter minus 'a': a is 9, c is 0, g is 7.
        static constexpr std::array<int, 7> letterSemitones { 9, 11, 0, 2, 4, 5, 7 }; // a..g
        // Only a letter plus at most one accidental is accepted, so "C##" and "Cbb" are rejected.
        if (text.empty() || text.size() > 2)
            return std::nullopt;
        // Upper- and lower-case letters both work; the cast keeps tolower's argument non-negative.
        const auto letter = std::tolower ((unsigned char) text[0]);
        if (letter < 'a' || letter > 'g')
            return std::nullopt;

        auto semitone = letterSemitones[(size_t) (letter - 'a')];
        if (text.size() == 2)
        {
            // The accidental is case-sensitive: only '#' or a lower-case 'b' is accepted, so "BB"
            // is rejected while "Bb" gives 11 - 1 = 10.
            if (text[1] == '#')
                ++semitone;
            else if (text[1] == 'b')
                --semitone;
            else
                return std::nullopt;
        }
        // Wraps accidentals that cross C: "Cb" gives -1, which becomes 11, and "B#" gives 12,
        // which becomes 0.
        return (semitone + 12) % 12;
    }

    // Returns the position of the matching name in the list, so callers must list names in the
    // order of the setting's indices; the input is lowered first, so the names must be given in
    // lower case.
    std::optional<int> parseName (const std::string& text, std::initializer_list<const char*> names)
    {
        int index = 0;
        for (const auto* name : names)
        {
            if (lowerCase (text) == name)
                return index;
            ++index;
        }
        return std::nullopt;
    }

    // The target changes only when the option is present and its text parses; otherwise the
    // default stays and a bad value is reported with the text the user gave.
    template <typename Parse>
    void takeNamed (ArgumentList& arguments, const std::string& option, const char* expected, UsageErrors& errors, int& target, Parse parse)
    {
        if (const auto text = arguments.takeValue (option, errors))
        {
            if (const auto value = parse (*text))
                target = *value;
            else
                errors.report (option + " expects " + expected + ", not '" + *text + "'");
        }
    }

    // Values are bounded from 0 to `high`; if the value is missing or invalid, `target` keeps its
    // previous value.
    void takeNumber (ArgumentList& arguments, const std::string& option, double high, UsageErrors& errors, float& target)
    {
        if (const auto text = arguments.takeValue (option, errors))
            if (const auto value = parseNumber (option, *text, 0.0, high, errors))
                target = (float) *value;
    }

    void takeInteger (ArgumentList& arguments, const std::string& option, int low, int high, UsageErrors& errors, int& target)
    {
        if (const auto text = arguments.takeValue (option, errors))
            if (const auto value = parseInteger (option, *text, low, high, errors))
                target = *value;
    }
} // namespace

void consumePatternOptions (ArgumentList& arguments, PatternOptions& options, UsageErrors& errors)
{
    takeNumber (arguments, "--density", 100.0, errors, options.density);
    takeNumber (arguments, "--variation", 100.0, errors, options.variation);
    takeNumber (arguments, "--swing", 75.0, errors, options.swing);
    takeNumber (arguments, "--humanize", 100.0, errors, options.humanize);

    // The text must match a choice's decimal spelling exactly, so "08" fails; with choices 1, 2,
    // 4, 8, 12, 16, "8" stores index 3.
    takeNamed (arguments, "--bars", "one of 1, 2, 4, 8, 12, 16", errors, options.barsIndex, [] (const std::string& text) -> std::optional<int>
               {
                   const auto& choices = PatternTables::kBarLengthChoices;
                   for (size_t i = 0; i < choices.size(); ++i)
                       if (text == std::to_string (choices[i]))
                           return (int) i;
                   return std::nullopt; });
    takeNamed (arguments, "--key", "a key name like C, F#, Bb", errors, options.key, parseKey);
    takeNamed (arguments, "--section", "verse, chorus, drop or break", errors, options.section, [] (const std::string& text)
               { return parseName (text, { "verse", "chorus", "drop", "break" }); });
    takeNamed (arguments, "--mode", "chord, arp, melody or mono", errors, options.playMode, [] (const std::string& text)
               { return parseName (text, { "chord", "arp", "melody", "mono" }); });

    // Converted to the 1-based count users see and back, so an absent option leaves the default
    // index unchanged and "--style 3" stores 2.
    auto style = options.style + 1;
    takeInteger (arguments, "--style", 1, 6, errors, style);
    options.style = style - 1;

    takeInteger (arguments, "--seed-offset", 0, 1000000000, errors, options.seedOffset);
    takeInteger (arguments, "--transpose", -24, 60, errors, options.transposeSemitones);
}

const char* patternOptionsHelp()
{
    return "  --density N       0 to 100 (default 65)\n"
           "  --variation N     0 to 100 (default 40)\n"
           "  --swing N         0 to 75 (default 20)\n"
           "  --humanize N      0 to 100 (default 35)\n"
           "  --bars N          1, 2, 4, 8, 12 or 16 (default 1)\n"
           "  --key NAME        C, C#, D ... B; flats like Bb too (default C)\n"
           "  --section NAME    verse, chorus, drop or break (default verse)\n"
           "  --style N         1 to 6 (default 1)\n"
           "  --mode NAME       chord, arp, melody or mono (default melody)\n"
           "  --seed-offset N   0 to 1000000000; each press of GENERATE adds 3 (default 0)\n"
           "  --transpose N     semitones added to every note, -24 to 60 (default 0)\n";
}

void applyPatternOptions (const PatternOptions& options, QuillfenPluginAudioProcessor& processor)
{
    namespace ids = ParameterIds;
    setParameterValue (processor, ids::density, options.density);
    setParameterValue (processor, ids::variation, options.variation);
    setParameterValue (processor, ids::swing, options.swing);
    setParameterValue (processor, ids::humanize, options.humanize);
    // The bars option reaches the fillLength parameter as the choice index, not as a bar count.
    setParameterValue (processor, ids::fillLength, (float) options.barsIndex);
    setParameterValue (processor, ids::key, (float) options.key);
    setParameterValue (processor, ids::section, (float) options.section);
    setParameterValue (processor, ids::style, (float) options.style);
    setParameterValue (processor, ids::playMode, (float) options.playMode);
    // Seed offset and transposition are not parameters, so they are set directly on the processor;
    // transposition goes through an atomic store.
    processor.patternSeedOffset = options.seedOffset;
    processor.transposeSemitones.store (options.transposeSemitones);
}
} // namespace tollvane::cli
