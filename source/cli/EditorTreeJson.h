#pragma once

#include <juce_core/juce_core.h>

class QuillfenPluginAudioProcessorEditor;

namespace tollvane::cli
{
// The editor's children as JSON: for each its component ID, member name, kind, bounds, visible,
// enabled, text and tooltip; and the piano roll's area, which the editor paints itself.
juce::String editorTreeToJson (QuillfenPluginAudioProcessorEditor& editor);
} // namespace tollvane::cli
