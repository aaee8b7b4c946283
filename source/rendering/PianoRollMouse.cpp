#include "editor/PluginEditor.h"

// Placeholder until the piano roll's gestures land.
void QuillfenPluginAudioProcessorEditor::mouseDown (const juce::MouseEvent&) {}
void QuillfenPluginAudioProcessorEditor::mouseDrag (const juce::MouseEvent&) {}
void QuillfenPluginAudioProcessorEditor::mouseUp (const juce::MouseEvent&) {}
void QuillfenPluginAudioProcessorEditor::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}
