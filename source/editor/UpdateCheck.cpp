#include "editor/PluginEditor.h"

// Placeholder until the update check lands.
void QuillfenPluginAudioProcessorEditor::beginUpdateCheck() {}
