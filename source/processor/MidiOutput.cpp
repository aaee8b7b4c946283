// The MIDI edition's output, on the audio thread: the notes the preview plays, on channel 1 at
// their samples, and never a note left sounding downstream. The host's own notes are captured and
// listened to, but not sent on.
#include "processor/PluginProcessor.h"

void QuillfenPluginAudioProcessor::watchPlayedLists() noexcept
{
    // A new loop, a varied or restored capture, or the other source: the preview's bookkeeping
    // starts over with the new list, so what the old one started ends. Read before the preview
    // reads its list, so a list replaced during the block is caught by the next one, not a pass later.
    const auto listsVersion = playedListsVersion.load();
    const auto source = activeNoteSource.load();
    if (listsVersion != lastPlayedListsVersion || source != lastPlayedSource)
        sentNotesNeedRelease = true;
    lastPlayedListsVersion = listsVersion;
    lastPlayedSource = source;
}

void QuillfenPluginAudioProcessor::writeMidiOutput (juce::MidiBuffer& midiMessages) noexcept
{
    midiMessages.clear();
    releaseSentNotes (midiMessages);
    sentNotes.forward (previewMidi, midiMessages);
}

void QuillfenPluginAudioProcessor::releaseSentNotes (juce::MidiBuffer& midiMessages) noexcept
{
    if (sentNotesReleaseRequested.exchange (false))
        sentNotesNeedRelease = true;
    if (sentNotesNeedRelease)
        sentNotes.releaseAll (midiMessages, 0);
    sentNotesNeedRelease = false;
}

void QuillfenPluginAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // A position the host reports while bypassed still counts: the song runs on without us.
    carriedPlayHead.beginBlock (getPlayHead(), currentSampleRate, buffer.getNumSamples());
    juce::AudioProcessor::processBlockBypassed (buffer, midiMessages);
    if (! tollvane::sendsMidi (edition))
        return;

    // Bypassed by the host: nothing is sent but the ends of the notes that sound. The preview
    // forgets them too, so that it starts its notes afresh when the bypass ends.
    midiMessages.clear();
    sentNotesNeedRelease = true;
    releaseSentNotes (midiMessages);
    outputNoteActive.fill (false);
    hostFollow.following = false;
    followingHost.store (false);
}
