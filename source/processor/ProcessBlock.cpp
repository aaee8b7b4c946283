#include "processor/BlockTiming.h"
#include "processor/PluginProcessor.h"

void QuillfenPluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();

    hostBpm = tollvane::tempoFromPlayHead (getPlayHead());
    const auto samplesPerStep = tollvane::samplesPerStepFor (hostBpm, currentSampleRate);

    handleCaptureResetRequest();
    if (captureEnabled.load() && ! previewPlaying.load())
        recordCaptureBlock (midiMessages, numSamples, samplesPerStep);
    flushCaptureIfStopped (samplesPerStep);

    buffer.clear();
}
