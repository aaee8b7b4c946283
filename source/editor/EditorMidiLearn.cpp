// MIDI learn on the editor's side: the LEARN buttons of the settings page, and the two timer
// steps that turn the audio thread's controller reports into assignments and parameter changes.
#include "editor/PluginEditor.h"
#include "processor/ParameterIds.h"

namespace
{
// The parameter each learn slot drives, in slot order.
constexpr std::array<const char*, QuillfenPluginAudioProcessor::numLearnSlots> kLearnSlotParameters {
    tollvane::ParameterIds::density,
    tollvane::ParameterIds::variation,
    tollvane::ParameterIds::velocity,
    tollvane::ParameterIds::swing,
    tollvane::ParameterIds::humanize
};
constexpr int kVariationSlot = 1;
constexpr int kFirstChannelModeController = 120;
} // namespace

void QuillfenPluginAudioProcessorEditor::updateMidiLearnButtonText (int slot)
{
    if (slot < 0 || slot >= QuillfenPluginAudioProcessor::numLearnSlots)
        return;

    const auto assigned = learnedCcDisplay[(size_t) slot];
    const auto text = learnSlot == slot ? juce::String ("...") : (assigned < 0 ? juce::String ("LEARN") : "CC" + juce::String (assigned));
    // setButtonText repaints only when the text changes.
    learnButtons[(size_t) slot].setButtonText (text);
}

void QuillfenPluginAudioProcessorEditor::clickLearnButton (int slot)
{
    // A second click cancels listening and keeps the previous assignment.
    if (learnSlot == slot)
    {
        learnSlot = -1;
        updateMidiLearnButtonText (slot);
        return;
    }

    const auto previous = learnSlot;
    learnSlot = slot;
    if (previous >= 0)
        updateMidiLearnButtonText (previous);
    updateMidiLearnButtonText (slot);
}

void QuillfenPluginAudioProcessorEditor::assignLearnedController()
{
    const auto counter = processor.ccEventCounter.load();
    if (counter == lastSeenCcEventCounter)
        return;
    lastSeenCcEventCounter = counter;

    // Controllers 120..127 are channel-mode messages (all notes off, reset) that hosts send by
    // themselves, on every transport stop: learning one would move the knob at each stop.
    const auto controller = processor.lastCcNumber.load();
    if (learnSlot < 0 || controller < 0 || controller >= kFirstChannelModeController)
        return;

    // The latest controller since the previous tick wins.
    const auto slot = learnSlot;
    learnedCcDisplay[(size_t) slot] = controller;
    processor.learnedCcNumbers[(size_t) slot].store (controller);
    learnSlot = -1;
    updateMidiLearnButtonText (slot);
}

void QuillfenPluginAudioProcessorEditor::applyLearnedControllerValues()
{
    for (size_t slot = 0; slot < kLearnSlotParameters.size(); ++slot)
    {
        if (! processor.learnedCcPending[slot].exchange (false))
            continue;

        const auto value = processor.learnedCcValues[slot].load();
        if ((int) slot == kVariationSlot && processor.variationLocked.load())
            continue;

        // Normalised, so a controller sweep covers the parameter's whole range.
        if (auto* parameter = processor.apvts.getParameter (kLearnSlotParameters[slot]))
            parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
    }
}
