// The capture transform: the pure function on note lists, and the processor operation that feeds it
// from the knobs.
#include "engine/CaptureTransform.h"
#include "engine/SamePitchOverlaps.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using tollvane::CaptureTransformInputs;
using tollvane::NoteList;
using tollvane::PreviewNote;
using tollvane::snapToKey;
using tollvane::transformCapture;

namespace
{
CaptureTransformInputs inputs (float density, float variation, float velocityGain = 1.0f, int key = 0, int transpose = 0)
{
    return { density, variation, velocityGain, key, transpose };
}

// Notes that can be told apart by length alone: note i of n lasts n + i steps, so echoes (same
// pitch and length as their source), harmonies (same length, other pitch) and ornaments (half as
// long, under n steps) are recognisable in the result.
NoteList distinctLengths (int count, int pitch = 60, float velocity = 0.8f)
{
    NoteList notes;
    for (int i = 0; i < count; ++i)
        notes.push_back ({ i % 8, count + i, pitch, velocity });
    return notes;
}

int additionsIn (const NoteList& result, const NoteList& recorded) { return (int) (result.size() - recorded.size()); }

void setParameter (QuillfenPluginAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

TEST (CaptureTransform, SnapsToTheMajorScaleOnTheKeyWithTheOctaveTakenFromThePitch)
{
    struct Case
    {
        int key, pitch, expected;
    };
    const Case cases[] = {
        { 2, 61, 73 }, // C# below D: the octave base stays at C, so the scale tone lands an octave up
        { 2, 62, 62 }, // on the key
        { 2, 60, 71 }, // pitch class 10 above D, ties go down to B, an octave up
        { 0, 60, 60 }, // scale tone stays
        { 0, 61, 60 }, // C# ties between C and D: the lower wins
        { 0, 66, 65 }, // F# ties between F and G: the lower wins
        { 0, 70, 69 }, // A# ties between A and B: the lower wins
        { 0, 71, 71 }, // B stays, no wrap to C
        { 7, 66, 78 }, // F# is the 7th of G major, but its octave base is C
        { 11, 0, 11 }, // below the key at the bottom of the range
        { 0, -4, -5 }, // a harmony step below pitch 0 keeps the octave below; callers clamp
    };

    for (const auto& c : cases)
        EXPECT_EQ (snapToKey (c.pitch, c.key), c.expected) << "key " << c.key << ", pitch " << c.pitch;
}

TEST (CaptureTransform, WithoutVariationOnlyTransposesAndScales)
{
    const NoteList recorded { { 0, 2, 60, 0.5f }, { 4, 1, 125, 1.0f }, { 4, 3, 2, 0.04f }, { 9, 7, 64, 0.9f } };

    struct Case
    {
        const char* name;
        CaptureTransformInputs in;
        NoteList expected;
    };
    const Case cases[] = {
        { "unchanged at full gain", inputs (100, 0, 1.0f), { { 0, 2, 60, 0.5f }, { 4, 1, 125, 1.0f }, { 4, 3, 2, 0.05f }, { 9, 7, 64, 0.9f } } },
        { "octave up, clamped at 127", inputs (100, 0, 1.0f, 0, 12), { { 0, 2, 72, 0.5f }, { 4, 1, 127, 1.0f }, { 4, 3, 14, 0.05f }, { 9, 7, 76, 0.9f } } },
        { "two octaves down, clamped at 0", inputs (0, 0.9f, 1.0f, 5, -24), { { 0, 2, 36, 0.5f }, { 4, 1, 101, 1.0f }, { 4, 3, 0, 0.05f }, { 9, 7, 40, 0.9f } } },
        { "gain scales, clamped to 0.05..1", inputs (100, 0, 2.0f), { { 0, 2, 60, 1.0f }, { 4, 1, 125, 1.0f }, { 4, 3, 2, 0.08f }, { 9, 7, 64, 1.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (transformCapture (recorded, c.in), c.expected);
    }
}

TEST (CaptureTransform, DensityDecidesHowManyNotesGetAdditions)
{
    // At variation 20 a note that is kept gets exactly one echo and nothing else.
    const auto recorded = distinctLengths (1000);
    struct Case
    {
        float density;
        int minimum, maximum; // binomial around keep × 1000
    };
    const Case cases[] = {
        { 0, 150, 250 }, // keep 0.2
        { 50, 540, 660 }, // keep 0.6
        { 100, 1000, 1000 }, // keep 1: every note
        { -100, 0, 100 }, // the raw value is not clamped: keep falls to its floor of 0.05
    };

    for (const auto& c : cases)
    {
        const auto additions = additionsIn (transformCapture (recorded, inputs (c.density, 20)), recorded);
        EXPECT_GE (additions, c.minimum) << "density " << c.density;
        EXPECT_LE (additions, c.maximum) << "density " << c.density;
    }
}

TEST (CaptureTransform, EchoesLandWithinTheSpreadAndNeverBeforeTheLoopStart)
{
    struct Case
    {
        float variation;
        int spread;
    };
    const Case cases[] = { { 100, 3 }, { 50, 1 }, { 20, 1 } };

    const auto recorded = distinctLengths (200);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.variation);
        const auto result = transformCapture (recorded, inputs (100, c.variation));

        std::map<int, std::vector<int>> startsByLength;
        for (const auto& n : result)
            if (n.noteNumber == 60 && n.lengthSteps >= (int) recorded.size())
                startsByLength[n.lengthSteps].push_back (n.startStep);

        std::set<int> offsetsSeen;
        for (const auto& source : recorded)
        {
            const auto& starts = startsByLength[source.lengthSteps];
            ASSERT_EQ (starts.size(), 2u) << "the note and its one echo";
            const auto echoStart = starts[0] == source.startStep ? starts[1] : starts[0];
            EXPECT_GE (echoStart, 0);
            EXPECT_LE (std::abs (echoStart - source.startStep), c.spread);
            if (source.startStep >= c.spread)
                offsetsSeen.insert (echoStart - source.startStep);
        }
        EXPECT_EQ ((int) offsetsSeen.size(), 2 * c.spread + 1) << "every offset in the spread occurs";
    }
}

TEST (CaptureTransform, AdditionsStayInRangeAndOrnamentsMayBeQuieterThanTheFloor)
{
    NoteList recorded;
    for (int i = 0; i < 400; ++i)
        recorded.push_back ({ i % 3, 4, (i % 2) == 0 ? i % 4 : 127 - i % 4, 1.0f });

    const auto result = transformCapture (recorded, inputs (100, 100, 0.05f, 9));
    auto quietOrnaments = 0;
    for (const auto& n : result)
    {
        EXPECT_GE (n.startStep, 0);
        EXPECT_GE (n.lengthSteps, 1);
        EXPECT_GE (n.noteNumber, 0);
        EXPECT_LE (n.noteNumber, 127);
        EXPECT_LE (n.velocity, 1.0f);
        if (n.velocity < 0.05f)
        {
            // Only ornaments (half length) go below the floor, down to half of it.
            EXPECT_EQ (n.lengthSteps, 2);
            EXPECT_GE (n.velocity, 0.025f);
            ++quietOrnaments;
        }
    }
    EXPECT_GT (quietOrnaments, 0);
}

TEST (CaptureTransform, ReproducesAWorkedExampleDrawForDraw)
{
    // Worked out apart from this code, from the generator (seed 97000, keep 0.84, spread 3), key D, octave up,
    // gain 0.9: a skipped note (start 4), a harmony, an ornament moved and snapped an octave up,
    // echoes on both sides and one clamped to full velocity.
    const NoteList recorded { { 0, 4, 60, 0.8f }, { 2, 2, 64, 1.0f }, { 4, 3, 67, 0.5f }, { 6, 1, 71, 0.7f }, { 8, 8, 62, 0.9f }, { 12, 2, 69, 0.6f } };
    const NoteList expected {
        { 0, 4, 72, 0.719999969f }, // recorded
        { 0, 4, 69, 0.68194145f }, // harmony
        { 1, 2, 85, 0.380799204f }, // ornament
        { 2, 2, 76, 0.899999976f }, // recorded
        { 3, 4, 72, 0.540195405f }, // echo
        { 4, 3, 79, 0.449999988f }, // recorded, no additions
        { 6, 1, 83, 0.629999995f }, // recorded
        { 6, 1, 83, 0.673888505f }, // echo
        { 8, 8, 74, 0.809999943f }, // recorded
        { 8, 8, 74, 1.0f }, // echo
        { 12, 2, 81, 0.540000021f }, // recorded
        { 12, 2, 76, 0.443475574f }, // harmony
        { 15, 2, 81, 0.250392795f }, // echo
    };
    EXPECT_EQ (transformCapture (recorded, inputs (80, 97, 0.9f, 2, 12)), expected);
}

TEST (CaptureTransform, OrdersByStartOnly)
{
    const NoteList recorded { { 8, 1, 40, 0.8f }, { 0, 1, 90, 0.8f }, { 0, 1, 30, 0.8f } };
    const auto result = transformCapture (recorded, inputs (100, 100));
    EXPECT_TRUE (std::is_sorted (result.begin(), result.end(), [] (const PreviewNote& a, const PreviewNote& b)
                                 { return a.startStep < b.startStep; }));
    EXPECT_EQ (result.front().noteNumber, 90) << "equal starts keep the order they were made in";
}

TEST (CaptureTransform, TheProcessorReadsTheKnobsTransposeAndKey)
{
    QuillfenPluginAudioProcessor processor;
    processor.capturedRecordedNotes = { { 0, 4, 62, 0.8f }, { 4, 2, 66, 0.6f } };
    processor.capturedLengthSteps.store (32);
    processor.captureTransposeSemitones.store (-12);
    setParameter (processor, "density", 100);
    setParameter (processor, "variation", 0);
    setParameter (processor, "velocity", 50);

    processor.applyTransformToCapture();
    const NoteList expected { { 0, 4, 50, 0.4f }, { 4, 2, 54, 0.3f } };
    EXPECT_EQ (processor.capturedNotes, expected);
    EXPECT_EQ (*processor.getCapturedNotesSnapshot(), expected);
    EXPECT_EQ (processor.capturedLengthSteps.load(), 32);

    // With everything added, every new pitch lies in the chosen key (D major here).
    processor.captureTransposeSemitones.store (0);
    processor.capturedRecordedNotes = distinctLengths (300, 62);
    setParameter (processor, "variation", 100);
    setParameter (processor, "key", 2);
    processor.applyTransformToCapture();

    const std::set<int> dMajor { 0, 2, 4, 5, 7, 9, 11 };
    auto harmonies = 0;
    for (const auto& n : processor.capturedNotes)
    {
        EXPECT_EQ (dMajor.count ((n.noteNumber - 2 + 120) % 12), 1u) << "pitch " << n.noteNumber;
        harmonies += n.noteNumber != 62 ? 1 : 0;
    }
    EXPECT_GT (harmonies, 0);
}

TEST (CaptureTransform, RepeatsExactlyAndLockHoldsTheList)
{
    QuillfenPluginAudioProcessor processor;
    processor.capturedRecordedNotes = distinctLengths (64);
    setParameter (processor, "variation", 90);

    processor.applyTransformToCapture();
    const auto first = processor.capturedNotes;
    processor.applyTransformToCapture();
    EXPECT_EQ (processor.capturedNotes, first) << "starts again from the recording each time";
    EXPECT_GT (first.size(), processor.capturedRecordedNotes.size());

    processor.variationLocked.store (true);
    setParameter (processor, "variation", 30);
    processor.captureTransposeSemitones.store (12);
    processor.applyTransformToCapture();
    EXPECT_EQ (processor.capturedNotes, first);
    EXPECT_EQ (*processor.getCapturedNotesSnapshot(), tollvane::resolveSamePitchOverlaps (processor.applyMidiModifiers (first, 16, false, false)));
}

TEST (CaptureTransform, DoesNothingWithoutARecording)
{
    QuillfenPluginAudioProcessor processor;
    processor.capturedNotes = { { 3, 1, 60, 0.8f } };
    processor.applyTransformToCapture();
    EXPECT_EQ (processor.capturedNotes, (NoteList { { 3, 1, 60, 0.8f } }));
}
