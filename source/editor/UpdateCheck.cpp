#include "editor/PluginEditor.h"
#include "editor/UpdateService.h"

void QuillfenPluginAudioProcessorEditor::beginUpdateCheck()
{
    if (! tollvane::updateCheckDisabled())
        beginUpdateCheck (tollvane::defaultUpdateBaseUrls());
}

void QuillfenPluginAudioProcessorEditor::beginUpdateCheck (const juce::StringArray& baseUrls)
{
    // The check outlives a closed editor: the thread and the posted result hold only a weak
    // reference, and the result is dropped once the editor is gone.
    juce::Component::SafePointer<QuillfenPluginAudioProcessorEditor> editor (this);
    tollvane::launchUpdateCheck (baseUrls, [editor] (tollvane::UpdateCheckResult result)
                                 { juce::MessageManager::callAsync ([editor, result]
                                                                    {
                                                                          if (auto* e = editor.getComponent())
                                                                          {
                                                                              e->updateAvailable = result.available;
                                                                              e->latestVersionText = result.version;
                                                                              e->repaint();
                                                                          } }); });
}
