// The piano roll's mouse gestures: the vertical scrollbar, panning through time, the wheel, and the
// drag that carries the loop out of the window as a MIDI file. Presses on the drag button arrive
// here too (through dragButtonRelay), with the button as their event component, so every handler
// first moves the event into the editor's coordinates.
#include "editor/PluginEditor.h"
#include "rendering/MidiDragOut.h"
#include "rendering/PianoRollGestureMath.h"

#include <algorithm>
#include <cmath>

namespace pianoroll = tollvane::pianoroll;

namespace
{
// Moving this far from a press on the drag button, or from one in the piano roll that is not a
// pan, starts the drag-out; the roll needs more so that a sloppy click stays a click.
constexpr int kDragButtonStartDistance = 4;
constexpr int kPianoRollStartDistance = 8;
} // namespace

void QuillfenPluginAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    // The settings page covers the piano roll: nothing behind it reacts.
    if (settingsVisible)
        return;

    const auto e = event.getEventRelativeTo (this);

    if (pianoRollBounds.contains (e.getPosition()))
    {
        const auto bar = pianoroll::verticalScrollbar (currentPianoRollView());

        // Grabbing the thumb keeps the range where it is, and the drag then moves the thumb with
        // the pointer from wherever it was grabbed: taking half the thumb's height here instead
        // would make the range leap on the first pixel of a drag that started off the centre.
        if (bar.thumbContains (e.position))
        {
            draggingVerticalScrollbar = true;
            scrollbarGrabOffset = e.position.y - bar.thumb.getY();
            return;
        }

        // A press elsewhere on the track jumps so that the thumb's centre sits under the pointer.
        if (bar.trackContains (e.position))
        {
            draggingVerticalScrollbar = true;
            scrollbarGrabOffset = bar.thumb.getHeight() / 2.0f;
            if (bar.freeTravel > 0.0f)
                scrollNotesTo (bar.lowestNoteForPointer (e.position.y, scrollbarGrabOffset));
            return;
        }
    }

    mouseDownPosition = e.getPosition();
    dragOutStarted = false;
    panStarted = false;
    scrollAtMouseDown = scrollSteps;
}

void QuillfenPluginAudioProcessorEditor::mouseDrag (const juce::MouseEvent& event)
{
    if (settingsVisible)
        return;

    const auto e = event.getEventRelativeTo (this);
    const auto view = currentPianoRollView();

    if (draggingVerticalScrollbar)
    {
        const auto bar = pianoroll::verticalScrollbar (view);
        if (bar.freeTravel > 0.0f)
            scrollNotesTo (bar.lowestNoteForPointer (e.position.y, scrollbarGrabOffset));
        return;
    }

    // The drag button is disabled while a capture runs: no pan and no drag-out then.
    if (! dragMidiButton.isEnabled())
        return;

    const auto startDragOutBeyond = [&] (int distance)
    {
        if (dragOutStarted || e.getDistanceFromDragStart() < distance)
            return;
        const auto dragOut = tollvane::startMidiDragOut (processor, *this, externalFileDrag);
        dragOutStarted = dragOut.started;

        // A drag that cannot start says why, at the pointer and on the drag button's tooltip,
        // until a drag starts again.
        const auto tip = dragOut.started ? juce::String (tollvane::kDragMidiTooltip) : "MIDI drag not possible: " + dragOut.problem;
        if (dragMidiButton.getTooltip() == tip)
            return;
        dragMidiButton.setTooltip (tip);
        if (! dragOut.started && tooltipWindow != nullptr)
            tooltipWindow->displayTip (e.getScreenPosition(), tip);
    };

    if (getLocalArea (&dragMidiButton, dragMidiButton.getLocalBounds()).contains (mouseDownPosition))
    {
        startDragOutBeyond (kDragButtonStartDistance);
        return;
    }

    if (! pianoRollBounds.contains (mouseDownPosition))
        return;

    // A gesture that already handed the loop to a drag stays a drag-out.
    if (! dragOutStarted && view.maxScroll > 0.0f)
    {
        const auto delta = (e.position - e.mouseDownPosition).roundToInt();

        // Once a gesture pans it keeps panning, however the pointer wanders; it never drags out.
        if (panStarted || pianoroll::isPanDrag (delta))
        {
            panStarted = true;
            scrollSteps = pianoroll::pannedScroll (view, scrollAtMouseDown, delta.x);
            repaint (pianoRollBounds);
            return;
        }
    }

    startDragOutBeyond (kPianoRollStartDistance);
}

void QuillfenPluginAudioProcessorEditor::mouseUp (const juce::MouseEvent&)
{
    draggingVerticalScrollbar = false;
    dragOutStarted = false;
    panStarted = false;
}

void QuillfenPluginAudioProcessorEditor::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    const auto e = event.getEventRelativeTo (this);
    if (settingsVisible || ! pianoRollBounds.contains (e.getPosition()))
        return;

    const auto view = currentPianoRollView();

    if (! e.mods.isShiftDown() && std::abs (wheel.deltaX) <= std::abs (wheel.deltaY))
    {
        // Wheel up shows higher notes; an event without any movement (touchpads send them) none.
        if (wheel.deltaY == 0.0f)
            return;
        const auto step = pianoroll::wheelNoteStep (view.span);
        scrollNotesTo (std::clamp (lowestVisibleNote + (wheel.deltaY > 0.0f ? step : -step), 0, 127 - view.span));
        return;
    }

    if (! (view.maxScroll > 0.0f))
        return;

    const auto delta = pianoroll::wheelTimeDelta (view, wheel.deltaX, wheel.deltaY);
    if (std::abs (delta) < 0.0001f)
        return;

    scrollSteps = std::clamp (scrollSteps + delta, 0.0f, view.maxScroll);
    repaint (pianoRollBounds);
}

pianoroll::PianoRollView QuillfenPluginAudioProcessorEditor::currentPianoRollView() const
{
    return pianoroll::makePianoRollView (pianoRollBounds, pianoRollLengthSteps, horizontalZoomIndex, verticalZoomIndex, scrollSteps, lowestVisibleNote);
}
