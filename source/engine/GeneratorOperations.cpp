// The processor's pattern generation: read the parameters, build the loop, publish it.
#include "engine/PatternGenerator.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

namespace
{
// A parameter id the tree does not know gives the fallback rather than dereferencing null.
float rawValueOr (const juce::AudioProcessorValueTreeState& apvts, const char* parameterId, float fallback)
{
    const auto* value = apvts.getRawParameterValue (parameterId);
    return value != nullptr ? value->load() : fallback;
}

tollvane::PatternInputs readPatternInputs (const juce::AudioProcessorValueTreeState& apvts, int patternSeedOffset)
{
    namespace ids = tollvane::ParameterIds;
    // A default-constructed PatternInputs supplies each fallback, so a missing parameter behaves
    // as its default. The seed offset comes from the processor, not from the tree.
    const tollvane::PatternInputs defaults;

    tollvane::PatternInputs inputs;
    inputs.density = rawValueOr (apvts, ids::density, defaults.density);
    inputs.variation = rawValueOr (apvts, ids::variation, defaults.variation);
    inputs.swing = rawValueOr (apvts, ids::swing, defaults.swing);
    inputs.humanize = rawValueOr (apvts, ids::humanize, defaults.humanize);
    inputs.fillLength = rawValueOr (apvts, ids::fillLength, defaults.fillLength);
    inputs.key = rawValueOr (apvts, ids::key, defaults.key);
    inputs.section = rawValueOr (apvts, ids::section, defaults.section);
    inputs.style = rawValueOr (apvts, ids::style, defaults.style);
    inputs.playMode = rawValueOr (apvts, ids::playMode, defaults.playMode);
    inputs.patternSeedOffset = patternSeedOffset;
    return inputs;
}
} // namespace

void QuillfenPluginAudioProcessor::regeneratePreviewPattern()
{
    // Runs before the parameters are read, at the start of every loop build.
    parameterFollower.loopBuildStarts();
    auto result = tollvane::generatePattern (readPatternInputs (apvts, patternSeedOffset));

    previewNotesLengthSteps = result.lengthSteps;
    previewLengthSteps.store (result.lengthSteps);
    previewNotes = std::move (result.notes);
    // make_shared copy-constructs from previewNotes, so the published list stays const while the
    // processor keeps its own copy. The processed snapshot is rebuilt last, once the new notes and
    // length are in place.
    previewSourceSnapshot.publish (std::make_shared<const tollvane::NoteList> (previewNotes));
    rebuildPreviewProcessedSnapshot();
}
