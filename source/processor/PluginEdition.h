#pragma once

namespace tollvane
{
// The two plug-ins built from one processor. The instrument plays its loop through its own
// synthesiser; the MIDI edition sends the same notes out as MIDI for another instrument to play,
// keeps its synthesiser silent and follows the host's transport from the start.
enum class PluginEdition
{
    instrument,
    midiOutput
};

inline const char* editionName (PluginEdition edition) noexcept
{
    return edition == PluginEdition::midiOutput ? "Tollvane Dav MIDI" : "Tollvane Dav";
}

inline bool sendsMidi (PluginEdition edition) noexcept { return edition == PluginEdition::midiOutput; }
} // namespace tollvane
