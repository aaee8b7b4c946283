#include "processor/PluginProcessor.h"
#include "editor/PluginEditor.h"

#include "processor/Ju08StyleSound.h"
#include "processor/Ju08StyleVoice.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterLayout.h"
#include "processor/StateValidation.h"
#include "processor/WorkState.h"

QuillfenPluginAudioProcessor::QuillfenPluginAudioProcessor (tollvane::PluginEdition editionToBuild)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      edition (editionToBuild),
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
    followMidi.ensureSize (voiceMidiReservedBytes);
    previewMidi.ensureSize (voiceMidiReservedBytes);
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
const juce::String QuillfenPluginAudioProcessor::getName() const { return tollvane::editionName (edition); }

void QuillfenPluginAudioProcessor::prepareToPlay (double sampleRate, int)
{
    previewSynth.setCurrentPlaybackSampleRate (sampleRate);
    voiceMidi.ensureSize (voiceMidiReservedBytes);
    followMidi.ensureSize (voiceMidiReservedBytes);
    previewMidi.ensureSize (voiceMidiReservedBytes);
    currentSampleRate = sampleRate;
    previewPositionSamples.store (0, std::memory_order_relaxed);

    // The LV2 wrapper passes on only parameters announced after its own set-up, which ends by
    // preparing the processor: without this, LV2 hosts would read every parameter as 0.
    if (wrapperType == wrapperType_LV2)
        announceEveryParameter();
}

// The host stops calling the block; notes sent downstream end with the first block it calls again.
void QuillfenPluginAudioProcessor::releaseResources() { sentNotesReleaseRequested.store (true); }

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
bool QuillfenPluginAudioProcessor::producesMidi() const { return tollvane::sendsMidi (edition); }
bool QuillfenPluginAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* QuillfenPluginAudioProcessor::createEditor()
{
    return new QuillfenPluginAudioProcessorEditor (*this);
}

bool QuillfenPluginAudioProcessor::hasEditor() const { return true; }

int QuillfenPluginAudioProcessor::getNumPrograms() { return 1; }
int QuillfenPluginAudioProcessor::getCurrentProgram() { return 0; }
void QuillfenPluginAudioProcessor::setCurrentProgram (int) {}
// Hosts list the one program by this name (LV2 presets, VST3 program lists); choosing it keeps the
// settings as they are, so the name says just that.
const juce::String QuillfenPluginAudioProcessor::getProgramName (int) { return "Current settings"; }
void QuillfenPluginAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
void QuillfenPluginAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = apvts.copyState().createXml())
    {
        saveWorkInto (*xml);
        tollvane::writeFollowHostAttribute (*xml, followHostTransport.load(), tollvane::sendsMidi (edition));
        copyXmlToBinary (*xml, destData);
    }
}

void QuillfenPluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = tollvane::readStateXml (data, sizeInBytes);
    if (xml == nullptr)
        return;

    // The work's sections are read first and taken out: the parameter tree never holds them.
    auto work = tollvane::workstate::takeFrom (*xml);

    const auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid() || ! tollvane::holdsOnlyUsableParameterValues (tree, apvts))
        return;

    apvts.replaceState (tree);
    followHostTransport.store (tollvane::readFollowHostAttribute (*xml, tollvane::sendsMidi (edition)));
    announceEveryParameter();
    restoreWork (work);
    regeneratePreviewPattern();

    // A preset change, an undo or a reloaded project: what the preview started must not sound on.
    stopPreviewAndSilence();
}

void QuillfenPluginAudioProcessor::saveWorkInto (juce::XmlElement& root) const
{
    tollvane::workstate::Settings settings;
    settings.seedOffset = patternSeedOffset;
    settings.transposeSemitones = transposeSemitones.load();
    settings.captureOctaveSemitones = captureTransposeSemitones.load();
    settings.reverse = reverseMidiEnabled.load();
    settings.legato = legatoEnabled.load();
    settings.locked = variationLocked.load();
    if (settings.locked)
    {
        // Locked from outside the editor, before its timer took the value: the value held is the current one.
        const auto* variation = apvts.getParameter (tollvane::ParameterIds::variation);
        const auto current = variation != nullptr ? variation->getValue() : 0.0f;
        settings.lockedVariation = lockedVariationValue >= 0.0f ? lockedVariationValue : current;
    }
    settings.looping = previewLooping.load();

    // A session still running saves the take it would replace: its notes are not a take yet.
    const auto take = captureEnabled.load() && takeBeforeSession.has_value() ? *takeBeforeSession : currentCaptureTake();
    settings.source = take.recorded.empty() ? 0 : take.source;

    tollvane::workstate::Capture capture;
    capture.recorded = take.recorded;
    capture.lengthSteps = take.lengthSteps;
    capture.variedWith = take.variedWith;
    tollvane::workstate::appendTo (root, settings, capture);
}

void QuillfenPluginAudioProcessor::restoreWork (const tollvane::workstate::Reading& work)
{
    using Section = tollvane::workstate::Reading::Section;

    if (work.work == Section::valid)
    {
        const auto& s = work.settings;
        patternSeedOffset = s.seedOffset;
        transposeSemitones.store (s.transposeSemitones);
        captureTransposeSemitones.store (s.captureOctaveSemitones);
        reverseMidiEnabled.store (s.reverse);
        legatoEnabled.store (s.legato);
        variationLocked.store (s.locked);
        lockedVariationValue = s.locked ? s.lockedVariation : -1.0f;
        previewLooping.store (s.looping);
    }

    // A state that saves the work without a capture had none: the current one goes. A refused
    // capture section leaves the current capture as it is.
    const auto replacesCapture = work.capture == Section::valid || (work.work == Section::valid && work.capture == Section::absent);
    if (replacesCapture)
    {
        // A running session ends without becoming a take.
        captureEnabled.store (false);
        captureResetRequested.store (true);
        takeBeforeSession.reset();
        captureFollowsRing = false;
        keptPreviousTake = false;

        tollvane::CaptureTake take;
        if (work.capture == Section::valid)
        {
            const auto& c = work.captured;
            take.recorded = c.recorded;
            take.variedWith = c.variedWith;
            take.notes = c.variedWith ? tollvane::transformCapture (c.recorded, *c.variedWith) : c.recorded;
            take.lengthSteps = c.lengthSteps;
        }
        installCaptureTake (take);
    }
    else if (work.work == Section::valid)
    {
        // The modifiers may have changed: the capture is shown and played with them.
        rebuildCapturedProcessedSnapshot();
    }

    if (work.work == Section::valid)
    {
        const auto captured = capturedSourceSnapshot.load();
        const auto hasCapture = captured != nullptr && ! captured->empty();
        activeNoteSource.store (work.settings.source == 1 && hasCapture ? 1 : 0);
    }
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

void QuillfenPluginAudioProcessor::setVariationLocked (bool locked)
{
    variationLocked.store (locked);
    auto* variation = apvts.getParameter (tollvane::ParameterIds::variation);
    lockedVariationValue = locked && variation != nullptr ? variation->getValue() : -1.0f;
}
