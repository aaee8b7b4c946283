#include "editor/PluginEditor.h"

// Placeholder until the editor's painting lands.
void QuillfenPluginAudioProcessorEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }
void QuillfenPluginAudioProcessorEditor::paintOverChildren (juce::Graphics&) {}
void QuillfenPluginAudioProcessorEditor::drawPanel (juce::Graphics&, juce::Rectangle<int>, const juce::String&) {}
