// What plays and exports never holds two overlapping notes of one pitch: the list function over
// note lists, the MIDI file built from a transposed loop, and the processor's varied capture.
#include "engine/MidiExport.h"
#include "engine/SamePitchOverlaps.h"
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

using tollvane::NoteList;

namespace
{
// The first two notes that sound at the same time at one pitch (moved by the transposition and
// held inside 0..127), as text; empty when none do.
std::string firstSamePitchOverlap (const NoteList& notes, int transposeSemitones = 0)
{
    const auto sounding = [transposeSemitones] (const tollvane::PreviewNote& note)
    { return std::clamp (note.noteNumber + transposeSemitones, 0, 127); };
    for (size_t i = 0; i < notes.size(); ++i)
        for (size_t j = i + 1; j < notes.size(); ++j)
        {
            const auto& a = notes[i];
            const auto& b = notes[j];
            if (sounding (a) == sounding (b) && a.startStep < b.startStep + b.lengthSteps && b.startStep < a.startStep + a.lengthSteps)
                return "pitch " + std::to_string (sounding (a)) + " at steps " + std::to_string (a.startStep) + " and " + std::to_string (b.startStep);
        }
    return {};
}

// Reads a MIDI file as a host does and reports the first note-on of a pitch that is already
// sounding, or the first note that ends where it starts; empty when there is none.
std::string firstOverlapInMidiFile (const juce::MemoryBlock& bytes)
{
    juce::MemoryInputStream stream (bytes, false);
    juce::MidiFile file;
    if (! file.readFrom (stream) || file.getNumTracks() != 1)
        return "not a one-track MIDI file";

    std::array<double, 128> soundingSince;
    soundingSince.fill (-1.0);
    for (const auto* event : *file.getTrack (0))
    {
        const auto& m = event->message;
        const auto pitch = (size_t) m.getNoteNumber();
        if (m.isNoteOn())
        {
            if (soundingSince[pitch] >= 0.0)
                return "note " + std::to_string (pitch) + " starts again at tick " + std::to_string ((int) m.getTimeStamp());
            soundingSince[pitch] = m.getTimeStamp();
        }
        else if (m.isNoteOff())
        {
            if (soundingSince[pitch] == m.getTimeStamp())
                return "note " + std::to_string (pitch) + " has no length at tick " + std::to_string ((int) m.getTimeStamp());
            soundingSince[pitch] = -1.0;
        }
    }
    return {};
}

juce::MemoryBlock midiFileBytes (const NoteList& notes, int lengthSteps, int transposeSemitones)
{
    juce::MidiFile file;
    tollvane::buildPreviewMidiFile (notes, lengthSteps, file, transposeSemitones);
    juce::MemoryOutputStream stream;
    file.writeTo (stream);
    return stream.getMemoryBlock();
}
} // namespace

TEST (SamePitchOverlaps, ResolveAsTheirTableSays)
{
    struct Case
    {
        const char* what;
        NoteList notes, expected;
        int transpose = 0;
    };
    const Case cases[] {
        { "nothing", {}, {} },
        { "notes of different pitches overlap freely", { { 0, 4, 60, 0.8f }, { 1, 4, 62, 0.8f } }, { { 0, 4, 60, 0.8f }, { 1, 4, 62, 0.8f } } },
        { "a note ending where the next of its pitch starts stays", { { 0, 4, 60, 0.8f }, { 4, 4, 60, 0.5f } }, { { 0, 4, 60, 0.8f }, { 4, 4, 60, 0.5f } } },
        { "an earlier note ends where a later one of its pitch starts", { { 0, 8, 60, 0.8f }, { 4, 4, 60, 0.5f } }, { { 0, 4, 60, 0.8f }, { 4, 4, 60, 0.5f } } },
        { "an exact duplicate merges, as loud and as long as the larger", { { 0, 2, 60, 0.9f }, { 0, 4, 60, 0.5f } }, { { 0, 4, 60, 0.9f } } },
        { "three notes at one start become one", { { 2, 1, 60, 0.3f }, { 2, 3, 60, 0.6f }, { 2, 2, 60, 0.4f } }, { { 2, 3, 60, 0.6f } } },
        { "a long note is cut by the nearest later note", { { 0, 16, 60, 0.8f }, { 8, 1, 60, 0.8f }, { 4, 1, 60, 0.8f } }, { { 0, 4, 60, 0.8f }, { 8, 1, 60, 0.8f }, { 4, 1, 60, 0.8f } } },
        { "a duplicate and a later note: merged, then cut", { { 0, 8, 60, 0.5f }, { 0, 6, 60, 0.7f }, { 3, 2, 60, 0.2f } }, { { 0, 3, 60, 0.7f }, { 3, 2, 60, 0.2f } } },
        { "the notes keep their order, a merged note in the place of the first", { { 8, 1, 64, 0.8f }, { 0, 2, 67, 0.8f }, { 0, 4, 60, 0.5f }, { 0, 2, 67, 0.9f } }, { { 8, 1, 64, 0.8f }, { 0, 2, 67, 0.9f }, { 0, 4, 60, 0.5f } } },
        { "notes transposed onto 127 meet there, keeping their own pitches", { { 0, 8, 120, 0.8f }, { 2, 4, 125, 0.8f } }, { { 0, 2, 120, 0.8f }, { 2, 4, 125, 0.8f } }, 12 },
        { "notes transposed onto 0 at one start merge", { { 4, 4, 3, 0.8f }, { 4, 2, 8, 0.5f } }, { { 4, 4, 3, 0.8f } }, -10 },
        { "a transposition inside the range changes nothing", { { 0, 8, 60, 0.8f }, { 2, 4, 62, 0.8f } }, { { 0, 8, 60, 0.8f }, { 2, 4, 62, 0.8f } }, 24 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tollvane::resolveSamePitchOverlaps (c.notes, c.transpose), c.expected) << c.what;
}

// Transposition holds pitches inside 0..127, where notes of different pitches may meet.
TEST (SamePitchOverlaps, TheMidiFileOfATransposedLoopHoldsNoneAtTheRangeEnds)
{
    const NoteList notes { { 0, 8, 120, 0.8f }, { 2, 4, 125, 0.8f }, { 4, 4, 3, 0.8f }, { 4, 2, 8, 0.5f } };
    for (const auto transpose : { 12, -10 })
        EXPECT_EQ (firstOverlapInMidiFile (midiFileBytes (notes, 16, transpose)), "") << transpose;

    // Without such a meeting the bytes are those of the notes as they are.
    EXPECT_EQ (midiFileBytes (notes, 16, 0), midiFileBytes (tollvane::resolveSamePitchOverlaps (notes), 16, 0));
}

// The capture transform adds echoes, harmonies and ornaments that may land on notes already
// there; what the processor plays (its processed snapshot) and exports must not hold them twice.
TEST (SamePitchOverlaps, AVariedCapturePlaysAndExportsNone)
{
    // A ten-note phrase, some notes held over the next.
    const NoteList phrase { { 0, 2, 60, 0.8f }, { 2, 2, 62, 0.7f }, { 4, 3, 64, 0.9f }, { 6, 2, 65, 0.6f }, { 8, 2, 67, 0.8f }, { 8, 4, 60, 0.5f }, { 10, 2, 69, 0.7f }, { 12, 2, 71, 0.8f }, { 13, 2, 72, 0.9f }, { 14, 2, 67, 0.6f } };

    int variedCaptures = 0;
    for (const auto octave : { -12, 0, 12, 24 })
        for (const auto variation : { 20.0f, 50.0f, 80.0f, 100.0f })
            for (const auto density : { 40.0f, 80.0f, 100.0f })
            {
                QuillfenPluginAudioProcessor processor;
                auto& state = processor.apvts;
                state.getParameter ("variation")->setValueNotifyingHost (state.getParameter ("variation")->convertTo0to1 (variation));
                state.getParameter ("density")->setValueNotifyingHost (state.getParameter ("density")->convertTo0to1 (density));
                processor.capturedRecordedNotes = phrase;
                processor.capturedLengthSteps.store (16);
                processor.captureTransposeSemitones.store (octave);
                processor.applyTransformToCapture();
                processor.activeNoteSource.store (1);

                const auto played = processor.capturedProcessedSnapshot.load();
                ASSERT_NE (played, nullptr);
                variedCaptures += played->size() > phrase.size() ? 1 : 0;
                juce::MemoryOutputStream exported;
                ASSERT_TRUE (processor.writePreviewMidiToStream (exported));

                const auto where = "octave " + std::to_string (octave) + ", variation " + std::to_string ((int) variation) + ", density " + std::to_string ((int) density);
                EXPECT_EQ (firstSamePitchOverlap (*played), "") << where;
                EXPECT_EQ (firstOverlapInMidiFile (exported.getMemoryBlock()), "") << where;
            }
    EXPECT_GT (variedCaptures, 0) << "the transform added notes";
}

// TRN moves the loop up to five octaves, holding the top notes at 127: what then plays (the
// processed snapshot) and what COPY and the drag export hold no notes meeting there. Two bars of
// chorus chords in style 3 hold eleven such meetings.
TEST (SamePitchOverlaps, ALoopTransposedToTheTopPlaysAndExportsNone)
{
    tollvane::test::EditorHarness h;
    const std::pair<const char*, float> settings[] { { "section", 1.0f }, { "style", 2.0f }, { "playMode", 0.0f }, { "fillLength", 1.0f } };
    for (const auto& [id, value] : settings)
    {
        auto* parameter = h.processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    h.close();
    h.open();
    for (int i = 0; i < 5; ++i)
        h.click ("transposeUpButton");
    ASSERT_EQ (h.processor.transposeSemitones.load(), 60);

    const auto played = h.processor.previewProcessedSnapshot.load();
    ASSERT_NE (played, nullptr);
    EXPECT_EQ (firstSamePitchOverlap (*played, 60), "");
    EXPECT_EQ (EditorTestAccess::pianoRollNotes (*h.editor), played) << "the roll shows what plays";
    juce::MemoryOutputStream exported;
    ASSERT_TRUE (h.processor.writePreviewMidiToStream (exported));
    EXPECT_EQ (firstOverlapInMidiFile (exported.getMemoryBlock()), "");
}
