// The capture transform as the editor runs it: the knobs and the octave shift applied to the
// capture as recorded, replacing the current capture list.
#include "engine/CaptureTransform.h"
#include "processor/ParameterIds.h"
#include "processor/PluginProcessor.h"

namespace
{
float rawValueOr (const juce::AudioProcessorValueTreeState& apvts, const char* id, float fallback)
{
    const auto* value = apvts.getRawParameterValue (id);
    return value != nullptr ? value->load() : fallback;
}
} // namespace

void QuillfenPluginAudioProcessor::applyTransformToCapture()
{
    if (capturedRecordedNotes.empty() || variationLocked.load())
        return;
    parameterFollower.captureTransformStarts();

    namespace ids = tollvane::ParameterIds;
    tollvane::CaptureTransformInputs inputs;
    inputs.density = rawValueOr (apvts, ids::density, inputs.density);
    inputs.variation = rawValueOr (apvts, ids::variation, inputs.variation);
    inputs.velocityGain = rawValueOr (apvts, ids::velocity, 80.0f) / 100.0f;
    // The key as the host sees it, normalised 0..1 over the twelve choices.
    if (const auto* key = apvts.getParameter (ids::key))
        inputs.key = juce::roundToInt (key->getValue() * 11.0f);
    inputs.transposeSemitones = captureTransposeSemitones.load();

    capturedNotes = tollvane::transformCapture (capturedRecordedNotes, inputs);
    capturedVariation = inputs;
    capturedSourceSnapshot.publish (std::make_shared<const tollvane::NoteList> (capturedNotes));
    rebuildCapturedProcessedSnapshot();
}
