#include "editor/PluginEditor.h"

// Placeholder until the editor's state sync lands.
void QuillfenPluginAudioProcessorEditor::timerCallback() {}
