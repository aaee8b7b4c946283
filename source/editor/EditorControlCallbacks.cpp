// What the knobs, combo boxes and the bar-length and play-type rows do, and the deferred pattern
// refresh they share: a burst of changes in one pass of the message loop regenerates once.
#include "editor/EditorParameters.h"
#include "editor/EditorRules.h"
#include "editor/PluginEditor.h"
#include "editor/SelectorPositions.h"
#include "processor/ParameterIds.h"

using namespace tollvane::editor;
using namespace tollvane::selectors;

namespace
{
// The knob's position: the user interface keeps its value on 0, 1 or 2.
size_t positionOf (const juce::Slider& knob) { return (size_t) juce::jlimit (0, 2, juce::roundToInt (knob.getValue())); }
} // namespace

void QuillfenPluginAudioProcessorEditor::onPatternKnobDragEnded (bool isVariationKnob)
{
    // Under LOCK the variation knob's movement is undone by the timer, so it changes nothing here.
    if (isVariationKnob && processor.variationLocked.load())
        return;

    if (processor.activeNoteSource.load() != 1)
    {
        stopPreviewAndQueueRefresh();
        return;
    }

    // Captured notes are the source: vary them instead, while the preview keeps playing.
    processor.applyTransformToCapture();
    pianoRollNotes = processor.capturedProcessedSnapshot.load();
    pianoRollCacheKey.lowestNote = -1;
    repaint (pianoRollBounds.getIntersection (getLocalBounds()));
}

void QuillfenPluginAudioProcessorEditor::onPatternChoiceChanged() { stopPreviewAndQueueRefresh(); }

void QuillfenPluginAudioProcessorEditor::onSwingPositionChanged()
{
    setRawValueNotifyingHost (processor.apvts, tollvane::ParameterIds::swing, (float) kSwingGridValues[positionOf (swingSlider)]);
    stopPreviewAndQueueRefresh();
}

void QuillfenPluginAudioProcessorEditor::onHumanizeProfileChanged()
{
    setRawValueNotifyingHost (processor.apvts, tollvane::ParameterIds::humanize, (float) kHumanizeProfileValues[positionOf (humanizeSlider)]);
    stopPreviewAndQueueRefresh();
}

void QuillfenPluginAudioProcessorEditor::stopPreviewAndQueueRefresh()
{
    if (processor.previewPlaying.load())
        processor.stopPreviewPattern();
    queuePreviewRefresh();
}

void QuillfenPluginAudioProcessorEditor::queuePreviewRefresh()
{
    if (previewRefreshPending)
        return;
    previewRefreshPending = true;

    // The editor may be closed before the call comes; the timer takes the new pattern over.
    juce::Component::SafePointer<QuillfenPluginAudioProcessorEditor> editor (this);
    juce::Timer::callAfterDelay (1, [editor]
                                 {
                                     if (editor == nullptr)
                                         return;
                                     editor->previewRefreshPending = false;
                                     editor->processor.regeneratePreviewPattern(); });
}

void QuillfenPluginAudioProcessorEditor::syncBarLengthButtons()
{
    // A capture plays its own length: the row lights that length (none when the row has no such
    // button) and takes no clicks, rather than lighting a length that is not played.
    const auto captureIsSource = processor.activeNoteSource.load() == 1;
    const auto bars = capturedBars (processor.capturedLengthSteps.load());
    const auto index = captureIsSource ? barLengthIndexOf (bars) : choiceIndex (processor.apvts, tollvane::ParameterIds::fillLength, 5);
    const auto tooltip = captureIsSource ? "The capture plays its own " + juce::String (bars) + " bar(s); GENERATE returns to the bar length" : juce::String();
    for (size_t k = 0; k < barLengthButtons.size(); ++k)
    {
        if (barLengthButtons[k].getToggleState() != ((int) k == index))
            barLengthButtons[k].setToggleState ((int) k == index, juce::dontSendNotification);
        if (barLengthButtons[k].getTooltip() != tooltip)
            barLengthButtons[k].setTooltip (tooltip);
    }
}

void QuillfenPluginAudioProcessorEditor::syncPlayTypeButtons()
{
    const auto index = choiceIndex (processor.apvts, tollvane::ParameterIds::playMode, 3);
    for (size_t k = 0; k < playTypeButtons.size(); ++k)
        playTypeButtons[k].setToggleState ((int) k == index, juce::dontSendNotification);
}
