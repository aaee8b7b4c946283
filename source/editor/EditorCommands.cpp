#include "editor/PluginEditor.h"

#include "editor/SelectorPositions.h"
#include "processor/ParameterIds.h"

// Placeholder until the editor's commands land.
void QuillfenPluginAudioProcessorEditor::buttonClicked (juce::Button*) {}
bool QuillfenPluginAudioProcessorEditor::keyPressed (const juce::KeyPress&) { return false; }
void QuillfenPluginAudioProcessorEditor::updateMidiLearnButtonText (int) {}
void QuillfenPluginAudioProcessorEditor::finishCaptureSession (bool) {}
void QuillfenPluginAudioProcessorEditor::queuePreviewRefresh() {}

// The radio buttons show the parameter, whoever set it (a click, the host or a restored state).
void QuillfenPluginAudioProcessorEditor::syncBarLengthButtons()
{
    const auto index = tollvane::selectors::choiceIndex (processor.apvts, tollvane::ParameterIds::fillLength, 5);
    for (size_t k = 0; k < barLengthButtons.size(); ++k)
        barLengthButtons[k].setToggleState ((int) k == index, juce::dontSendNotification);
}

void QuillfenPluginAudioProcessorEditor::syncPlayTypeButtons()
{
    const auto index = tollvane::selectors::choiceIndex (processor.apvts, tollvane::ParameterIds::playMode, 3);
    for (size_t k = 0; k < playTypeButtons.size(); ++k)
        playTypeButtons[k].setToggleState ((int) k == index, juce::dontSendNotification);
}
