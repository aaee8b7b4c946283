#include "processor/PluginProcessor.h"
#include "editor/PluginEditor.h"

#include "processor/Ju08StyleSound.h"
#include "processor/Ju08StyleVoice.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterLayout.h"
#include "processor/StateValidation.h"

QuillfenPluginAudioProcessor::QuillfenPluginAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMETERS", tollvane::createParameterLayout())
{
    for (auto& number : learnedCcNumbers)
        number.store (-1);
    for (auto& value : learnedCcValues)
        value.store (0.0f);
    for (auto& pending : learnedCcPending)
        pending.store (false);

    // The synthesiser never steals a sounding voice: with all twelve busy a new note is dropped.
    for (int i = 0; i < 12; ++i)
        previewSynth.addVoice (new Ju08StyleVoice (previewSynth.getSampleRate()));
    previewSynth.setNoteStealingEnabled (false);
    previewSynth.addSound (new Ju08StyleSound());

    audioBypassValue = apvts.getRawParameterValue (tollvane::ParameterIds::audioBypass);
    playModeValue = apvts.getRawParameterValue (tollvane::ParameterIds::playMode);

    // The snapshots start out holding empty lists.
    resetCaptureState();

    // A pattern exists before any editor opens.
    regeneratePreviewPattern();
}

QuillfenPluginAudioProcessor::~QuillfenPluginAudioProcessor() = default;

//==============================================================================
const juce::String QuillfenPluginAudioProcessor::getName() const { return "Tollvane Dav"; }

void QuillfenPluginAudioProcessor::prepareToPlay (double sampleRate, int)
{
    previewSynth.setCurrentPlaybackSampleRate (sampleRate);
    currentSampleRate = sampleRate;
    previewPositionSamples.store (0, std::memory_order_relaxed);
}

void QuillfenPluginAudioProcessor::releaseResources() {}

bool QuillfenPluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    const auto in = layouts.getMainInputChannelSet();

    const auto monoOrStereo = [] (const juce::AudioChannelSet& set)
    { return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo(); };

    if (! monoOrStereo (out))
        return false;
    if (! in.isDisabled() && ! monoOrStereo (in))
        return false;
    return in.isDisabled() || in == out;
}

double QuillfenPluginAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool QuillfenPluginAudioProcessor::acceptsMidi() const { return true; }
bool QuillfenPluginAudioProcessor::producesMidi() const { return false; }
bool QuillfenPluginAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* QuillfenPluginAudioProcessor::createEditor()
{
    return new QuillfenPluginAudioProcessorEditor (*this);
}

bool QuillfenPluginAudioProcessor::hasEditor() const { return true; }

int QuillfenPluginAudioProcessor::getNumPrograms() { return 1; }
int QuillfenPluginAudioProcessor::getCurrentProgram() { return 0; }
void QuillfenPluginAudioProcessor::setCurrentProgram (int) {}
const juce::String QuillfenPluginAudioProcessor::getProgramName (int) { return {}; }
void QuillfenPluginAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
void QuillfenPluginAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void QuillfenPluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = tollvane::readStateXml (data, sizeInBytes);
    if (xml == nullptr)
        return;

    const auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid() || ! tollvane::holdsOnlyUsableParameterValues (tree, apvts))
        return;

    apvts.replaceState (tree);
    regeneratePreviewPattern();

    previewPlaying.store (false);
    previewPositionSamples.store (0, std::memory_order_relaxed);
    previewProgress.store (0.0f);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new QuillfenPluginAudioProcessor(); }
