// The musician's work in the saved state: the chosen loop, the switches and the capture come back
// from a reload exactly; damaged sections are refused without taking the parameters with them.
#include "processor/StateValidation.h"
#include "unit/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using tollvane::NoteList;
using tollvane::test::HostLoop;

namespace
{
// Returns the blob the host would keep for the project, so tests can compare two saves byte for
// byte.
juce::MemoryBlock stateOf (QuillfenPluginAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

void restore (QuillfenPluginAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    // The size is cast to int because that is the type the state interface takes.
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}

juce::MemoryBlock exportOf (const QuillfenPluginAudioProcessor& processor)
{
    juce::MemoryOutputStream stream;
    // A failed write is recorded as a test failure, but the caller still gets whatever bytes
    // reached the stream, so a comparison still runs.
    EXPECT_TRUE (processor.writePreviewMidiToStream (stream));
    return stream.getMemoryBlock();
}

// Plays `pitches` one after another, each `blocksEach` blocks long, into a capture session.
void capturePhrase (QuillfenPluginAudioProcessor& processor, HostLoop& loop, std::initializer_list<int> pitches, int blocksEach)
{
    // Capture is switched on before the first note-on, so the phrase starts inside the session.
    processor.setMidiCaptureEnabled (true);
    for (const auto pitch : pitches)
    {
        // Velocity follows the pitch so each captured note can be told apart. For example, pitch
        // 60 gives 80 and pitch 103 gives 23.
        loop.process ({ juce::MidiMessage::noteOn (1, pitch, (juce::uint8) (20 + pitch % 100)) });
        for (int i = 1; i < blocksEach; ++i)
            loop.process();
        loop.process ({ juce::MidiMessage::noteOff (1, pitch) });
    }
    processor.setMidiCaptureEnabled (false);
    // One more block runs with capture off, so the processor has handled the end of the session
    // before the caller reads the capture.
    loop.process();
}

// A processor holding a worked-on loop and capture, every saved field away from its default.
void workOn (QuillfenPluginAudioProcessor& p, HostLoop& loop)
{
    using tollvane::test::setParameter;
    // Each parameter is moved off its default, so a reload that dropped or reset one would show.
    setParameter (p, "density", 30.0f);
    setParameter (p, "variation", 73.25f);
    setParameter (p, "fillLength", 2.0f);
    setParameter (p, "key", 9.0f);
    setParameter (p, "playMode", 1.0f);
    // Four presses of 3 leave the seed offset at 12, which the reload tests expect back.
    for (int press = 0; press < 4; ++press) // GENERATE four times
    {
        p.patternSeedOffset += 3;
        p.regeneratePreviewPattern();
    }
    p.transposeSemitones.store (12);
    p.setReverseMidiEnabled (true);
    p.setLegatoEnabled (true);
    p.previewLooping.store (true);

    // 24 blocks of 512 samples are about two steps at 48 kHz: a phrase of three bars.
    capturePhrase (p, loop, { 60, 63, 67, 70, 72, 75, 79, 82, 84, 87, 91, 94, 96, 99, 103, 106, 60 }, 24);
    // Source 1 is the capture. The damaged-state cases rely on this, since only a cleared capture
    // brings the source back to 0.
    p.activeNoteSource.store (1);
    p.captureTransposeSemitones.store (-12);
    // The varied capture is made at -12, so it differs from the recording and from what +12 would
    // give.
    p.applyTransformToCapture();

    // Under LOCK the octave changes but the varied list stays as it was made.
    p.setVariationLocked (true);
    // The saved octave (+12) no longer matches the one the varied notes were made with (-12). A
    // reload must therefore keep the varied list as stored rather than rebuild it.
    p.captureTransposeSemitones.store (12);
}
} // namespace

TEST (WorkState, AReloadBringsBackTheSameLoopAndTheSameVariedCapture)
{
    QuillfenPluginAudioProcessor saved;
    HostLoop savedLoop (saved);
    workOn (saved, savedLoop);
    // 17 notes of about two steps each fill three 16-step bars, so the capture is rounded up to 48
    // steps.
    ASSERT_EQ (saved.capturedLengthSteps.load(), 48);
    // Without this, the varied list matching the recording could hide a reload that dropped the
    // variation.
    ASSERT_NE (saved.capturedNotes, saved.capturedRecordedNotes) << "the capture is varied";
    const auto blob = stateOf (saved);

    QuillfenPluginAudioProcessor reloaded;
    HostLoop reloadedLoop (reloaded);
    // The fresh processor has its own loop, so it is in the same running state as the saved one
    // before it restores.
    restore (reloaded, blob);

    EXPECT_EQ (reloaded.patternSeedOffset, 12);
    EXPECT_EQ (reloaded.transposeSemitones.load(), 12);
    // This is the octave stored after locking (+12), not the -12 the varied notes were made with.
    EXPECT_EQ (reloaded.captureTransposeSemitones.load(), 12);
    EXPECT_TRUE (reloaded.reverseMidiEnabled.load());
    EXPECT_TRUE (reloaded.legatoEnabled.load());
    EXPECT_TRUE (reloaded.previewLooping.load());
    EXPECT_TRUE (reloaded.variationLocked.load());
    EXPECT_EQ (reloaded.lockedVariationValue, saved.lockedVariationValue);
    EXPECT_EQ (reloaded.activeNoteSource.load(), 1);
    // Playback is not part of the saved work, so a reload never starts the preview.
    EXPECT_FALSE (reloaded.previewPlaying.load());

    EXPECT_EQ (reloaded.capturedRecordedNotes, saved.capturedRecordedNotes);
    EXPECT_EQ (reloaded.capturedNotes, saved.capturedNotes);
    EXPECT_EQ (reloaded.capturedLengthSteps.load(), 48);
    EXPECT_EQ (*reloaded.getCapturedNotesSnapshot(), *saved.getCapturedNotesSnapshot());
    // With source 1 active, the export is of the capture.
    EXPECT_EQ (exportOf (reloaded), exportOf (saved)) << "COPY of the capture";

    EXPECT_EQ (*reloaded.getPreviewNotesSnapshot(), *saved.getPreviewNotesSnapshot());
    // Both processors switch to source 0 so the export compares the generated loop instead.
    saved.activeNoteSource.store (0);
    reloaded.activeNoteSource.store (0);
    EXPECT_EQ (exportOf (reloaded), exportOf (saved)) << "COPY of the generated loop";

    // Nothing is lost or changed on the way: saving again writes the same state.
    reloaded.activeNoteSource.store (1);
    // The source is set back to 1 first, because the state saved in `blob` had source 1.
    EXPECT_EQ (stateOf (reloaded), blob);

    // The transform still starts from the recording, with the octave as saved.
    reloaded.setVariationLocked (false);
    saved.setVariationLocked (false);
    // Both transforms are rebuilt from their recordings at the restored +12 octave, so they agree
    // only if the recording and octave came back intact.
    reloaded.applyTransformToCapture();
    saved.applyTransformToCapture();
    EXPECT_EQ (reloaded.capturedNotes, saved.capturedNotes);
}

TEST (WorkState, DamagedSectionsAreRefusedAndTheRestRestores)
{
    QuillfenPluginAudioProcessor saved;
    HostLoop savedLoop (saved);
    workOn (saved, savedLoop);
    const auto savedBlob = stateOf (saved);
    // The saved state is parsed once. Each case then edits its own copy of the tree.
    const auto savedXml = tollvane::readStateXml (savedBlob.getData(), (int) savedBlob.getSize());
    ASSERT_NE (savedXml, nullptr);

    // This describes where the target's capture stands after a restore: `replaced` means it now
    // holds the saved one, `kept` means its own phrase is untouched, and `cleared` means it is
    // empty.
    enum class Capture
    {
        replaced,
        kept,
        cleared
    };
    using Edit = std::function<void (juce::XmlElement&)>;
    // These helpers dereference the looked-up section without a check, so they are only used on
    // cases where that section is still present.
    const auto setWork = [] (const char* name, const char* value)
    { return Edit ([=] (juce::XmlElement& root)
                   { root.getChildByName ("WORK")->setAttribute (name, value); }); };
    const auto setCapture = [] (const char* name, juce::String value)
    { return Edit ([=] (juce::XmlElement& root)
                   { root.getChildByName ("CAPTURE")->setAttribute (name, value); }); };
    // Passing true deletes the removed child as well as unlinking it.
    const auto remove = [] (const char* tag)
    { return Edit ([=] (juce::XmlElement& root)
                   { root.removeChildElement (root.getChildByName (tag), true); }); };

    juce::String tooManyNotes;
    // The loop runs `capacity`+1 times and puts separators only between entries, so the text is
    // well formed but holds one note more than the ring can take.
    for (int i = 0; i <= tollvane::CaptureRing::capacity; ++i)
        tooManyNotes << (i == 0 ? "" : ";") << "0,1,60,0.5";

    struct Case
    {
        const char* name;
        Edit edit;
        // When this is false, the WORK values are refused and the target keeps its own seed offset
        // (99) and transposition (-12).
        bool settingsRestored;
        Capture capture;
    };
    // A missing CAPTURE clears the target's capture only when WORK is present. A state lacking
    // both is read as coming from an older release, so the capture is kept.
    const Case cases[] {
        { "as saved", [] (juce::XmlElement&) {}, true, Capture::replaced },
        { "a state without the work (an older release)", [=] (juce::XmlElement& root)
          { remove ("WORK") (root); remove ("CAPTURE") (root); },
          false,
          Capture::kept },
        { "no capture was saved", remove ("CAPTURE"), true, Capture::cleared },
        { "capture only", remove ("WORK"), false, Capture::replaced },
        { "17 bars", setCapture ("lengthSteps", "272"), true, Capture::kept },
        { "not whole bars", setCapture ("lengthSteps", "24"), true, Capture::kept },
        { "no length", [] (juce::XmlElement& root)
          { root.getChildByName ("CAPTURE")->removeAttribute ("lengthSteps"); },
          true,
          Capture::kept },
        { "a note past 16 bars", setCapture ("notes", "0,2,60,0.5;256,1,62,0.5"), true, Capture::kept },
        { "a note longer than 16 bars", setCapture ("notes", "0,257,60,0.5"), true, Capture::kept },
        { "pitch 128", setCapture ("notes", "0,2,128,0.5"), true, Capture::kept },
        { "velocity above 1", setCapture ("notes", "0,2,60,1.5"), true, Capture::kept },
        { "velocity not a number", setCapture ("notes", "0,2,60,nan"), true, Capture::kept },
        { "a field missing", setCapture ("notes", "0,2,60"), true, Capture::kept },
        { "words", setCapture ("notes", "notes"), true, Capture::kept },
        { "a trailing separator", setCapture ("notes", "0,2,60,0.5;"), true, Capture::kept },
        { "no notes", setCapture ("notes", ""), true, Capture::kept },
        { "more notes than a capture holds", setCapture ("notes", tooManyNotes), true, Capture::kept },
        { "a damaged variation", setCapture ("variedWith", "65,40,0.8,12,0"), true, Capture::kept },
        { "two captures", [] (juce::XmlElement& root)
          { root.addChildElement (new juce::XmlElement (*root.getChildByName ("CAPTURE"))); },
          true,
          Capture::kept },
        { "transposition out of range", setWork ("transpose", "61"), false, Capture::replaced },
        { "seed offset as text", setWork ("seedOffset", "twelve"), false, Capture::replaced },
        { "a seed offset GENERATE could overflow", setWork ("seedOffset", "2147483647"), false, Capture::replaced },
        { "locked without a value", setWork ("lockedVariation", "-1"), false, Capture::replaced },
        { "a third source", setWork ("source", "2"), false, Capture::replaced },
        { "octave out of range", setWork ("captureOctave", "36"), false, Capture::replaced },
        { "a switch set to 2", setWork ("reverse", "2"), false, Capture::replaced },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case edits a fresh copy, so one case's damage never reaches the next.
        juce::XmlElement xml (*savedXml);
        c.edit (xml);
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (xml, blob);

        QuillfenPluginAudioProcessor target;
        HostLoop loop (target);
        // The target records its own single note and settings that differ from the saved ones, so
        // any value left untouched by the restore can be told apart.
        capturePhrase (target, loop, { 48 }, 30);
        target.activeNoteSource.store (1);
        target.patternSeedOffset = 99;
        target.transposeSemitones.store (-12);
        // This is a copy taken before the restore, used as the expectation for the kept cases.
        const auto ownCapture = target.capturedRecordedNotes;

        restore (target, blob);

        // Density is checked in every case, showing that a refused section never takes the
        // parameters with it.
        EXPECT_EQ (target.apvts.getRawParameterValue ("density")->load(), 30.0f) << "the parameters restore";
        EXPECT_EQ (target.patternSeedOffset, c.settingsRestored ? 12 : 99);
        EXPECT_EQ (target.transposeSemitones.load(), c.settingsRestored ? 12 : -12);

        // For example, "pitch 128" is `kept`, so the target must still hold its own note 48, and
        // "no capture was saved" expects an empty list.
        const auto expected = c.capture == Capture::replaced ? saved.capturedRecordedNotes
                              : c.capture == Capture::kept   ? ownCapture
                                                             : NoteList {};
        EXPECT_EQ (target.capturedRecordedNotes, expected);
        // Only a replaced capture carries a variation. A kept or cleared capture had no transform
        // applied, so its varied list equals the recording.
        EXPECT_EQ (target.capturedNotes, c.capture == Capture::replaced ? saved.capturedNotes : expected);
        // In a case like "capture only", the source stays at the target's own 1, because WORK was
        // removed.
        EXPECT_EQ (target.activeNoteSource.load(), c.capture == Capture::cleared ? 0 : 1);
    }
}

TEST (WorkState, ThePreviousReleaseReadsTheParametersAndCarriesTheWorkAlong)
{
    QuillfenPluginAudioProcessor saved;
    HostLoop loop (saved);
    workOn (saved, loop);
    const auto blob = stateOf (saved);

    // The previous release's reader: the same validation, then the tree as it stands.
    const auto xml = tollvane::readStateXml (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    ASSERT_NE (xml->getChildByName ("WORK"), nullptr);
    ASSERT_NE (xml->getChildByName ("CAPTURE"), nullptr);
    // The tree keeps the WORK and CAPTURE children alongside the parameters.
    const auto tree = juce::ValueTree::fromXml (*xml);

    QuillfenPluginAudioProcessor previous;
    // The parameter check must accept a tree that carries the extra sections, or the older reader
    // would refuse the whole state.
    ASSERT_TRUE (tollvane::holdsOnlyUsableParameterValues (tree, previous.apvts));
    previous.apvts.replaceState (tree);

    for (auto* parameter : saved.getParameters())
    {
        // This assumes every parameter of the processor is a ranged one.
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->paramID;
        SCOPED_TRACE (id);
        EXPECT_EQ (previous.apvts.getRawParameterValue (id)->load(), saved.apvts.getRawParameterValue (id)->load());
    }

    // It keeps the sections in its tree and writes them back unchanged when it saves.
    const auto resaved = previous.apvts.copyState();
    EXPECT_TRUE (resaved.getChildWithName ("WORK").isValid());
    EXPECT_TRUE (resaved.getChildWithName ("CAPTURE").isValid());
}
