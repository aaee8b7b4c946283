// The processor's note-list publication: the processed snapshots and the modifier switches.
#include "engine/MidiModifiers.h"
#include "engine/SamePitchOverlaps.h"
#include "processor/PluginProcessor.h"

namespace
{
// Builds a new immutable list from the source (or from an empty list when there is none): the MIDI
// modifiers first, then overlap resolution at the given transposition.
tollvane::NoteListPtr modifiedCopyOf (const tollvane::NoteListPtr& source, int lengthSteps, bool reverse, bool legato, int transposeSemitones)
{
    // The static empty list gives a null source something to bind to, so a null source yields an
    // empty result.
    static const tollvane::NoteList kEmptyNotes;
    const auto& notes = source != nullptr ? *source : kEmptyNotes;
    // What plays, shows and exports is this list: a capture's variation may double or overlap
    // notes, and the transposition may move notes of different pitches onto 0 or 127.
    const auto modified = tollvane::applyMidiModifiers (notes, lengthSteps, reverse, legato);
    return std::make_shared<const tollvane::NoteList> (tollvane::resolveSamePitchOverlaps (modified, transposeSemitones));
}
} // namespace

// Applies only the modifiers; overlap resolution happens in the snapshot rebuilds.
std::vector<tollvane::PreviewNote> QuillfenPluginAudioProcessor::applyMidiModifiers (const std::vector<PreviewNote>& notes, int lengthSteps, bool reverse, bool legato)
{
    return tollvane::applyMidiModifiers (notes, lengthSteps, reverse, legato);
}

// Each setting is read from its own atomic, so one rebuild may combine a setting changed just
// before it with the others as they were.
void QuillfenPluginAudioProcessor::rebuildPreviewProcessedSnapshot()
{
    previewProcessedSnapshot.publish (modifiedCopyOf (previewSourceSnapshot.load(),
                                                      previewLengthSteps.load(),
                                                      reverseMidiEnabled.load(),
                                                      legatoEnabled.load(),
                                                      transposeSemitones.load()));
    // The preview version moves only for the preview list, while the played-lists version moves
    // for both lists.
    previewSnapshotVersion.fetch_add (1);
    playedListsVersion.fetch_add (1);
}

void QuillfenPluginAudioProcessor::rebuildCapturedProcessedSnapshot()
{
    capturedProcessedSnapshot.publish (modifiedCopyOf (capturedSourceSnapshot.load(),
                                                       capturedLengthSteps.load(),
                                                       reverseMidiEnabled.load(),
                                                       legatoEnabled.load(),
                                                       transposeSemitones.load()));
    playedListsVersion.fetch_add (1);
}

void QuillfenPluginAudioProcessor::setReverseMidiEnabled (bool enabled)
{
    // `exchange` stores the new value and returns the old one in a single step; when the value is
    // unchanged, neither list is rebuilt or republished.
    if (reverseMidiEnabled.exchange (enabled) == enabled)
        return;
    // Both lists use this shared switch, so both are rebuilt.
    rebuildPreviewProcessedSnapshot();
    rebuildCapturedProcessedSnapshot();
}

void QuillfenPluginAudioProcessor::setLegatoEnabled (bool enabled)
{
    if (legatoEnabled.exchange (enabled) == enabled)
        return;
    rebuildPreviewProcessedSnapshot();
    rebuildCapturedProcessedSnapshot();
}

// Returns the processed list, not the source, so callers get notes that are already modified and
// overlap-resolved.
tollvane::NoteListPtr QuillfenPluginAudioProcessor::getPreviewNotesSnapshot() const { return previewProcessedSnapshot.load(); }

tollvane::NoteListPtr QuillfenPluginAudioProcessor::getCapturedNotesSnapshot() const { return capturedProcessedSnapshot.load(); }
