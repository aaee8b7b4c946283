// DETECT KEY: the button glows, estimates the key of what was played lately and sets KEY to it as
// a musician would; when there is too little to go on, KEY stays and the button says why.
#include "editor/EditorParameters.h"
#include "editor/PluginEditor.h"
#include "processor/ParameterIds.h"

juce::String QuillfenPluginAudioProcessorEditor::idleDetectKeyTooltip() { return "Key detection works only in a DAW host."; }

void QuillfenPluginAudioProcessorEditor::detectPlayedKey()
{
    flashDetectKey();

    const auto estimate = processor.estimatePlayedKey();
    if (! estimate.found())
    {
        const auto reason = juce::String (tollvane::refusalReason (estimate)) + " Play a little more, then press DETECT KEY again.";
        processor.statusText = reason;
        detectKeyButton.setTooltip (reason);
        return;
    }

    // One host gesture, so hosts record the change and can undo it; the key box follows through its
    // attachment, and the loop through the box's change callback, as for any key change.
    const auto key = estimate.best.generatorKey();
    setChoiceIndex (processor.apvts, tollvane::ParameterIds::key, key, 11);

    const auto heard = tollvane::keyName (estimate.best);
    processor.statusText = "Key set to " + tollvane::pitchClassName (key) + ": heard " + heard
                           + (estimate.best.minor ? "." : ", whose relative minor is " + tollvane::pitchClassName (key) + " minor.");
    detectKeyButton.setTooltip (idleDetectKeyTooltip());
}
