/*
 * Checks that the processor's preview pattern equals what the pattern generator returns for the
 * current parameter values. apply writes raw values through the host path and reads them back into
 * PatternInputs, so the inputs hold what the parameters stored. expectPublished then checks each
 * place the processor publishes the pattern. The tests cover construction, regeneration, the
 * velocity knob, the seed offset and restoring state.
 */
#include "engine/PatternGenerator.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
void setRaw (QuillfenPluginAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

struct Settings
{
    float density, variation, swing, humanize;
    int bars, key, section, style, mode;
};

tollvane::PatternInputs apply (QuillfenPluginAudioProcessor& processor, const Settings& s)
{
    setRaw (processor, "density", s.density);
    setRaw (processor, "variation", s.variation);
    setRaw (processor, "swing", s.swing);
    setRaw (processor, "humanize", s.humanize);
    setRaw (processor, "fillLength", (float) s.bars);
    setRaw (processor, "key", (float) s.key);
    setRaw (processor, "section", (float) s.section);
    setRaw (processor, "style", (float) s.style);
    setRaw (processor, "playMode", (float) s.mode);

    // Reading back after writing makes the generator see the stored values rather than the numbers
    // passed in.
    const auto raw = [&processor] (const char* id)
    { return processor.apvts.getRawParameterValue (id)->load(); };
    tollvane::PatternInputs inputs;
    inputs.density = raw ("density");
    inputs.variation = raw ("variation");
    inputs.swing = raw ("swing");
    inputs.humanize = raw ("humanize");
    inputs.fillLength = raw ("fillLength");
    inputs.key = raw ("key");
    inputs.section = raw ("section");
    inputs.style = raw ("style");
    inputs.playMode = raw ("playMode");
    inputs.patternSeedOffset = processor.patternSeedOffset;
    return inputs;
}

// The note list, its stored length, the atomic length, the source snapshot and the public snapshot
// must all agree. The public snapshot equals the source only while no modifier is on.
void expectPublished (QuillfenPluginAudioProcessor& processor, const tollvane::PatternResult& expected)
{
    EXPECT_EQ (processor.previewNotes, expected.notes);
    EXPECT_EQ (processor.previewNotesLengthSteps, expected.lengthSteps);
    EXPECT_EQ (processor.previewLengthSteps.load(), expected.lengthSteps);
    ASSERT_NE (processor.previewSourceSnapshot.load(), nullptr);
    EXPECT_EQ (*processor.previewSourceSnapshot.load(), expected.notes);
    ASSERT_NE (processor.getPreviewNotesSnapshot(), nullptr);
    EXPECT_EQ (*processor.getPreviewNotesSnapshot(), expected.notes); // no modifier is on
}
} // namespace

TEST (GeneratorOperations, ConstructionPublishesTheDefaultPattern)
{
    QuillfenPluginAudioProcessor processor;
    // Default inputs must reproduce the pattern made at construction. A version of at least 1
    // shows it was published.
    expectPublished (processor, tollvane::generatePattern ({}));
    EXPECT_FALSE (processor.previewNotes.empty());
    EXPECT_GE (processor.previewSnapshotVersion.load(), 1);
}

TEST (GeneratorOperations, RegenerationReadsTheParameters)
{
    const Settings cases[] = {
        { 65, 40, 20, 35, 0, 0, 0, 0, 2 },
        { 90, 80, 55, 100, 5, 11, 1, 5, 1 },
        { 10, 0, 38, 0, 2, 4, 3, 2, 0 },
        { 33.3f, 66.6f, 74.9f, 14.9f, 4, 7, 2, 3, 3 },
    };
    for (const auto& settings : cases)
    {
        // A fresh processor per case, so no seed offset or earlier state carries over.
        QuillfenPluginAudioProcessor processor;
        const auto inputs = apply (processor, settings);
        const auto versionBefore = processor.previewSnapshotVersion.load();

        processor.regeneratePreviewPattern();
        SCOPED_TRACE (settings.bars);
        expectPublished (processor, tollvane::generatePattern (inputs));
        // Each regeneration raises the version by exactly one.
        EXPECT_EQ (processor.previewSnapshotVersion.load(), versionBefore + 1);
    }
}

TEST (GeneratorOperations, VelocityKnobDoesNotChangeThePattern)
{
    QuillfenPluginAudioProcessor processor;
    const auto before = processor.previewNotes;
    for (const auto velocity : { 0.0f, 33.0f, 100.0f })
    {
        // Velocity is not among the inputs, so regenerating at any velocity gives the same notes.
        setRaw (processor, "velocity", velocity);
        processor.regeneratePreviewPattern();
        EXPECT_EQ (processor.previewNotes, before) << velocity;
    }
}

TEST (GeneratorOperations, GenerateOffsetGivesANewRepeatableIdea)
{
    QuillfenPluginAudioProcessor processor;
    const auto first = processor.previewNotes;

    // Adding 3 matches generating with offset 3. Taking it away again gives back the first
    // pattern.
    processor.patternSeedOffset += 3;
    processor.regeneratePreviewPattern();
    tollvane::PatternInputs pressedOnce;
    pressedOnce.patternSeedOffset = 3;
    expectPublished (processor, tollvane::generatePattern (pressedOnce));
    EXPECT_NE (processor.previewNotes, first);

    processor.patternSeedOffset -= 3;
    processor.regeneratePreviewPattern();
    EXPECT_EQ (processor.previewNotes, first);
}

TEST (GeneratorOperations, RestoringStateRegeneratesForTheRestoredParameters)
{
    QuillfenPluginAudioProcessor source;
    apply (source, { 50, 70, 38, 100, 3, 9, 1, 4, 1 });
    juce::MemoryBlock state;
    source.getStateInformation (state);
    // The source regenerates after saving. The restored processor must match its notes, have 128
    // steps for fill length 3, and end with the preview stopped.
    source.regeneratePreviewPattern();

    QuillfenPluginAudioProcessor restored;
    restored.previewPlaying.store (true);
    restored.setStateInformation (state.getData(), (int) state.getSize());

    EXPECT_EQ (restored.previewLengthSteps.load(), 128);
    EXPECT_EQ (restored.previewNotes, source.previewNotes);
    EXPECT_FALSE (restored.previewPlaying.load());
}
