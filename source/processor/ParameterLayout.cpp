/*
 * Builds the plug-in's parameter layout: two small helpers make float parameters over 0 to a
 * maximum and choice parameters from a list, and createParameterLayout adds each under its ID with
 * its display name and default.
 */
#include "processor/ParameterLayout.h"

#include "processor/ParameterIds.h"

namespace tollvane
{
namespace
{
    juce::ParameterID idOf (const char* id) { return { id, 0 }; }

    std::unique_ptr<juce::RangedAudioParameter> makeFloat (const char* id, const char* name, float maximum, float defaultValue)
    {
        // Every float starts at 0, so the maximum alone sets the range: swing runs 0 to 75 and
        // starts at 20.
        return std::make_unique<juce::AudioParameterFloat> (idOf (id), name, 0.0f, maximum, defaultValue);
    }

    std::unique_ptr<juce::RangedAudioParameter> makeChoice (const char* id, const char* name, juce::StringArray choices, int defaultIndex)
    {
        return std::make_unique<juce::AudioParameterChoice> (idOf (id), name, std::move (choices), defaultIndex);
    }
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    // The order of the adds sets each parameter's index, which the follower uses to index its
    // sixteen gesture flags.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (makeFloat (ParameterIds::density, "Density", 100.0f, 65.0f));
    layout.add (makeFloat (ParameterIds::swing, "Swing", 75.0f, 20.0f));
    layout.add (makeFloat (ParameterIds::humanize, "Humanize", 100.0f, 35.0f));
    layout.add (makeChoice (ParameterIds::fillLength, "Bar Length", { "1 Bar", "2 Bars", "4 Bars", "8 Bars", "12 Bars", "16 Bars" }, 0));
    // The key's choice index is its pitch class counted from C.
    layout.add (makeChoice (ParameterIds::key, "Key", { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" }, 0));
    layout.add (makeChoice (ParameterIds::section, "Section", { "Verse", "Chorus", "Drop", "Break" }, 0));
    layout.add (makeChoice (ParameterIds::style, "Style", { "Style 1", "Style 2", "Style 3", "Style 4", "Style 5", "Style 6" }, 0));
    // Index 2 makes Melody the default mode.
    layout.add (makeChoice (ParameterIds::playMode, "Mode", { "Chord", "Arp", "Melody", "Mono" }, 2));
    layout.add (makeFloat (ParameterIds::variation, "Variation", 100.0f, 40.0f));
    layout.add (makeFloat (ParameterIds::velocity, "Velocity", 100.0f, 80.0f));
    layout.add (std::make_unique<juce::AudioParameterBool> (idOf (ParameterIds::audioBypass), "Use Track Audio", false));

    return layout;
}
} // namespace tollvane
