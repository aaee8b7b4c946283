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

    voiceMidi.ensureSize (voiceMidiReservedBytes);
    keyboardMidi.ensureSize (keyboardMidiReservedBytes);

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
    voiceMidi.ensureSize (voiceMidiReservedBytes);
    currentSampleRate = sampleRate;
    previewPositionSamples.store (0, std::memory_order_relaxed);

    // The LV2 wrapper passes on only parameters announced after its own set-up, which ends by
    // preparing the processor: without this, LV2 hosts would read every parameter as 0.
    if (wrapperType == wrapperType_LV2)
        announceEveryParameter();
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
    announceEveryParameter();
    regeneratePreviewPattern();

    // A preset change, an undo or a reloaded project: what the preview started must not sound on.
    stopPreviewAndSilence();
}

void QuillfenPluginAudioProcessor::announceEveryParameter()
{
    // The tree's restore skips a parameter whose value in the tree did not change, so a raw value a
    // host set in between (a switch at 0.3, still "off") would survive the restore; and LV2 hosts
    // learn values only from parameters announced to them. Every parameter is set to exactly what
    // the tree holds, and announced.
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->convertTo0to1 (apvts.getRawParameterValue (ranged->paramID)->load()));
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new QuillfenPluginAudioProcessor(); }
