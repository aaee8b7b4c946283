// Undo and redo of GENERATE: Ctrl+Z and Ctrl+Shift+Z (Cmd on macOS) step through the loops
// generated since the window opened.
#include "editor/PluginEditor.h"

bool QuillfenPluginAudioProcessorEditor::stepPatternHistory (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();
    const auto isZ = key.getKeyCode() == 'z' || key.getKeyCode() == 'Z';
    if (! isZ || ! modifiers.isCommandDown() || modifiers.isAltDown())
        return false;

    // GENERATE is off while a capture records, and so is its history.
    if (processor.captureEnabled.load())
        return true;

    if (const auto seedOffset = modifiers.isShiftDown() ? patternHistory.stepForward() : patternHistory.stepBack())
        showGeneratedLoop (*seedOffset);
    return true;
}
