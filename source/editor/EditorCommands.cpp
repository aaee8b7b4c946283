#include "editor/PluginEditor.h"

// Placeholder until the editor's commands land.
void QuillfenPluginAudioProcessorEditor::buttonClicked (juce::Button*) {}
bool QuillfenPluginAudioProcessorEditor::keyPressed (const juce::KeyPress&) { return false; }
void QuillfenPluginAudioProcessorEditor::updateMidiLearnButtonText (int) {}
void QuillfenPluginAudioProcessorEditor::finishCaptureSession (bool) {}
void QuillfenPluginAudioProcessorEditor::syncPlayTypeButtons() {}
void QuillfenPluginAudioProcessorEditor::syncBarLengthButtons() {}
void QuillfenPluginAudioProcessorEditor::queuePreviewRefresh() {}
