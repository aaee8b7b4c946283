// The notes the piano roll shows and the on-screen keyboard under it: both always show the same
// range, and a change of the shown notes brings them into view.
#include "editor/EditorLayout.h"
#include "editor/PluginEditor.h"

namespace pianoroll = tollvane::pianoroll;

void QuillfenPluginAudioProcessorEditor::scrollNotesTo (int low)
{
    if (low == lowestVisibleNote)
        return;

    lowestVisibleNote = low;
    fitKeyboardToWidth();
    pianoRollCacheKey.lowestNote = -1;
    repaint (pianoRollBounds);
    repaint (keyboard.getBounds());
}

void QuillfenPluginAudioProcessorEditor::bringShownNotesIntoView()
{
    const auto transpose = processor.transposeSemitones.load();
    if (pianoRollNotes == notesBroughtIntoView && transpose == transpositionBroughtIntoView)
        return;

    notesBroughtIntoView = pianoRollNotes;
    transpositionBroughtIntoView = transpose;
    if (pianoRollNotes != nullptr)
        scrollNotesTo (pianoroll::lowestNoteShowing (*pianoRollNotes, transpose, lowestVisibleNote, pianoroll::noteSpanForVerticalZoom (verticalZoomIndex)));
}

void QuillfenPluginAudioProcessorEditor::fitKeyboardToWidth()
{
    const auto fit = tollvane::layout::fitKeyboard (lowestVisibleNote, pianoroll::noteSpanForVerticalZoom (verticalZoomIndex));
    if (keyboard.getRangeStart() != fit.lowestNote || keyboard.getRangeEnd() != fit.highestNote)
        keyboard.setAvailableRange (fit.lowestNote, fit.highestNote);

    // The keys of the range, measured as the keyboard places them (a range may start or end on a
    // black key), fill its width exactly: no blank strip, nothing to scroll. A keyboard squeezed
    // to nothing keeps its last key width: the framework divides by it.
    const auto keysAcross = keyboard.getKeyPosition (fit.highestNote, 1.0f).getEnd() - keyboard.getKeyPosition (fit.lowestNote, 1.0f).getStart();
    const auto keyWidth = (float) keyboard.getWidth() / keysAcross;
    if (keyboard.getWidth() > 0 && keysAcross > 0.0f && keyboard.getKeyWidth() != keyWidth)
        keyboard.setKeyWidth (keyWidth);
    keyboard.setLowestVisibleKey (fit.lowestNote);
}
