#include "engine/MidiExport.h"

#include "engine/SamePitchOverlaps.h"

#include <algorithm>

namespace tollvane
{
void buildPreviewMidiFile (const NoteList& notes, int lengthSteps, juce::MidiFile& file, int transposeSemitones)
{
    const auto loopEndTick = std::max (ticksAtStep (lengthSteps), (juce::int64) 1);

    juce::MidiMessageSequence track;
    for (const auto& note : resolveSamePitchOverlaps (notes, transposeSemitones))
    {
        const auto onTick = std::max (ticksAtStep (note.startStep), (juce::int64) 0);

        // The track must end with its end-of-track event, and the clip must stay one loop long so
        // that a host loops it in time, so notes are cut at the loop end rather than the track made
        // longer: a note starting at or after it is left out, one crossing it ends there. Only a
        // transformed capture has such notes (echoes and ornaments may land past its length).
        if (onTick >= loopEndTick)
            continue;

        const auto endTick = ticksAtStep ((juce::int64) note.startStep + note.lengthSteps);
        const auto offTick = std::min (std::max (endTick, onTick + 1), loopEndTick);

        const auto pitch = std::clamp (note.noteNumber + transposeSemitones, 0, 127);
        const auto velocity = std::clamp (juce::roundToInt (note.velocity * 127.0f), 1, 127);
        track.addEvent (juce::MidiMessage::noteOn (1, pitch, (juce::uint8) velocity), (double) onTick);
        track.addEvent (juce::MidiMessage::noteOff (1, pitch, (juce::uint8) 0), (double) offTick);
    }

    // Added last, so it follows every note-off at the loop end.
    track.addEvent (juce::MidiMessage::endOfTrack(), (double) loopEndTick);
    track.updateMatchedPairs();

    file.setTicksPerQuarterNote (kMidiTicksPerQuarterNote);
    file.addTrack (track);
}
} // namespace tollvane
