// The notes the piano roll shows and the on-screen keyboard under it, on the real editor of a real
// processor: whatever changes the shown notes brings them into view, a view the musician scrolled
// stays until they change, and the keyboard always shows the roll's range across its whole width.
#include "support/EditorHarness.h"

#include <gtest/gtest.h>

#include <functional>

using tollvane::test::EditorHarness;
using Access = EditorTestAccess;
namespace pianoroll = tollvane::pianoroll;

namespace
{
// The raw value is converted to the parameter's normalised range, and listeners are notified as
// they would be for host automation.
void automate (QuillfenPluginAudioProcessor& p, const char* id, float raw)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (raw));
}

// The number of semitones the view shows at the editor's current vertical zoom.
int span (EditorHarness& h) { return pianoroll::noteSpanForVerticalZoom (Access::verticalZoomIndex (*h.editor)); }

// All shown notes lie in the view; when they cannot all fit, the lowest ones do.
void expectShownNotesInView (EditorHarness& h)
{
    const auto notes = Access::pianoRollNotes (*h.editor);
    ASSERT_TRUE (notes != nullptr && ! notes->empty());
    const auto transpose = h.processor.transposeSemitones.load();
    auto lowest = 127, highest = 0;
    for (const auto& note : *notes)
    {
        lowest = std::min (lowest, pianoroll::shownPitch (note.noteNumber, transpose));
        highest = std::max (highest, pianoroll::shownPitch (note.noteNumber, transpose));
    }

    const auto low = Access::lowestVisibleNote (*h.editor);
    // If the notes fit, the view must hold them all, with its top capped at 127. If not, it must
    // start at the lowest note, but no higher than 127 - span. For example, notes 30..90 at span
    // 36 need the view to start at 30.
    if (highest - lowest <= span (h))
    {
        EXPECT_LE (low, lowest) << "notes " << lowest << ".." << highest << " below the view";
        EXPECT_GE (std::min (low + span (h), 127), highest) << "notes " << lowest << ".." << highest << " above the view";
    }
    else
    {
        EXPECT_EQ (low, std::min (lowest, 127 - span (h))) << "the lowest notes first";
    }
}

// The keyboard shows the roll's notes, its keys spread over its whole width with nothing to scroll.
void expectKeyboardInStepWithTheRoll (EditorHarness& h)
{
    auto& keyboard = Access::keyboard (*h.editor);
    const auto low = Access::lowestVisibleNote (*h.editor);
    EXPECT_EQ (keyboard.getRangeStart(), low);
    // The keyboard's range is the roll's range, with the same cap at 127 as the roll's view.
    EXPECT_EQ (keyboard.getRangeEnd(), std::min (low + span (h), 127));
    EXPECT_EQ (keyboard.getLowestVisibleKey(), low);
    EXPECT_NEAR (keyboard.getKeyStartPosition (low), 0.0f, 0.01f) << "no keys cut off on the left";
    EXPECT_NEAR (keyboard.getTotalKeyboardWidth(), (float) keyboard.getWidth(), 0.01f) << "no blank strip, no overflow";
    for (auto* child : keyboard.getChildren())
        EXPECT_FALSE (child->isVisible()) << "no scroll arrows";
}

// A wheel turn, through the window as the windowing system sends it.
void wheelAt (EditorHarness& h, juce::Point<float> position, float deltaY)
{
    // A static clock shared by every call in the program, so timestamps keep increasing across
    // tests and harnesses.
    static juce::int64 time = juce::Time::currentTimeMillis();
    auto* peer = h.editor->getPeer();
    // A move to the position first, so the wheel turn reaches the component under it.
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, {}, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time += 50);
    peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, time += 50, { 0.0f, deltaY, false, false, false });
}

void wheelOverTheRoll (EditorHarness& h, float deltaY) { wheelAt (h, { 400.0f, 470.0f }, deltaY); }

// A press on the piano roll's vertical scrollbar track, low on the track: it jumps there.
void pressTheScrollbar (EditorHarness& h, float y)
{
    // A clock of its own, started 100 s ahead of the wheel clock; the 1000 ms gap before each
    // press keeps two presses from forming a double click.
    static juce::int64 time = juce::Time::currentTimeMillis() + 100000;
    const juce::Point<float> onTheTrack (937.0f, y);
    auto* peer = h.editor->getPeer();
    // A move, a press and a release at the same point: a click with no drag, so only the jump to
    // the pressed point can move the view.
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onTheTrack, {}, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time += 1000);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onTheTrack, juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time += 50);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onTheTrack, {}, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time += 50);
}

// Plays a phrase into a capture session and stops it, so that the capture becomes the source.
void capture (EditorHarness& h, std::initializer_list<int> pitches)
{
    h.click ("captureButton");
    for (const auto pitch : pitches)
    {
        // Each note is held for `kBlocksPerStep` blocks, its note-on block and `kBlocksPerStep -
        // 1` more, and is released in the next block before the next note starts.
        h.processBlock ({ juce::MidiMessage::noteOn (1, pitch, (juce::uint8) 100) });
        h.processBlocks (EditorHarness::kBlocksPerStep - 1);
        h.processBlock ({ juce::MidiMessage::noteOff (1, pitch) });
    }
    h.click ("captureButton");
    // The second click stops the capture; the timer tick lets the editor take up the captured
    // notes.
    EditorHarness::letTimerTick();
    ASSERT_EQ (h.processor.activeNoteSource.load(), 1);
}

void reloadState (EditorHarness& h, const std::function<void (QuillfenPluginAudioProcessor&)>& settings)
{
    // The settings go into a separate processor whose saved state is then loaded into the
    // harness's processor, so the open editor sees the change the way it would see a project being
    // reloaded.
    QuillfenPluginAudioProcessor saved;
    settings (saved);
    juce::MemoryBlock state;
    saved.getStateInformation (state);
    h.processor.setStateInformation (state.getData(), (int) state.getSize());
    EditorHarness::letTimerTick();
}

struct NotesChange
{
    const char* what;
    std::function<void (EditorHarness&)> make;
};
} // namespace

TEST (PianoRollNoteRange, WhatChangesTheShownNotesBringsThemIntoView)
{
    // Each change runs on a fresh harness, and all the checks run on the view that the change
    // leaves behind.
    const NotesChange changes[] {
        { "the editor opens on the default loop", [] (EditorHarness&) {} },
        { "a project reloaded with a loop in A over 8 bars", [] (EditorHarness& h)
          { reloadState (h, [] (QuillfenPluginAudioProcessor& p)
                         {
                             automate (p, "key", 9.0f);
                             automate (p, "fillLength", 3.0f); }); } },
        { "the editor reopened with the loop two octaves down", [] (EditorHarness& h)
          {
              // The transpose is stored before the editor is reopened, so the new editor starts
              // from it rather than reacting to a change.
              h.processor.transposeSemitones.store (-24);
              h.close();
              h.open();
          } },
        { "TRN- twice", [] (EditorHarness& h)
          {
              h.click ("transposeDownButton");
              h.click ("transposeDownButton");
          } },
        { "TRN+ five times", [] (EditorHarness& h)
          {
              for (int i = 0; i < 5; ++i)
                  h.click ("transposeUpButton");
          } },
        { "GENERATE in A with the view zoomed to three octaves", [] (EditorHarness& h)
          {
              automate (h.processor, "key", 9.0f);
              h.click ("verticalZoomInButton");
              h.click ("verticalZoomInButton");
              h.click ("generateButton");
          } },
        { "a capture above the view", [] (EditorHarness& h)
          { capture (h, { 100, 103, 105, 108 }); } },
        { "a capture, then OCT- twice", [] (EditorHarness& h)
          {
              capture (h, { 48, 50, 52, 53, 55, 57, 59, 60, 62, 64 });
              h.click ("octaveDownButton");
              h.click ("octaveDownButton");
          } },
        { "a capture wider than a zoomed-in view", [] (EditorHarness& h)
          {
              h.click ("verticalZoomInButton");
              h.click ("verticalZoomInButton");
              capture (h, { 30, 50, 90 });
          } },
    };

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        EditorHarness h;
        change.make (h);
        expectShownNotesInView (h);
        expectKeyboardInStepWithTheRoll (h);
    }
}

TEST (PianoRollNoteRange, AScrolledViewStaysUntilTheNotesChange)
{
    EditorHarness h;
    // A tick first, so `fitted` is the view after the editor's timer has fitted the notes.
    EditorHarness::letTimerTick();
    const auto fitted = Access::lowestVisibleNote (*h.editor);

    wheelOverTheRoll (h, 1.0f);
    wheelOverTheRoll (h, 1.0f);
    wheelOverTheRoll (h, 1.0f);
    const auto scrolled = Access::lowestVisibleNote (*h.editor);
    // Three wheel notches upward raise the view by 12 in all.
    ASSERT_EQ (scrolled, fitted + 12);
    EditorHarness::letTimerTick();
    EditorHarness::letTimerTick();
    EXPECT_EQ (Access::lowestVisibleNote (*h.editor), scrolled) << "the timer leaves the musician's view alone";

    // The notes change: the view shows them again.
    h.click ("generateButton");
    EditorHarness::letTimerTick();
    expectShownNotesInView (h);
}

TEST (PianoRollNoteRange, TheKeyboardStaysInStepWithTheRoll)
{
    const NotesChange moves[] {
        { "V+ three times", [] (EditorHarness& h)
          {
              for (int i = 0; i < 3; ++i)
                  h.click ("verticalZoomInButton");
          } },
        { "V+ three times, then a wheel notch", [] (EditorHarness& h)
          {
              for (int i = 0; i < 3; ++i)
                  h.click ("verticalZoomInButton");
              wheelOverTheRoll (h, -1.0f);
          } },
        { "V- twice, then a wheel notch up", [] (EditorHarness& h)
          {
              h.click ("verticalZoomOutButton");
              h.click ("verticalZoomOutButton");
              wheelOverTheRoll (h, 1.0f);
          } },
        { "a wheel notch onto a black key", [] (EditorHarness& h)
          {
              wheelOverTheRoll (h, 1.0f);
              wheelOverTheRoll (h, 1.0f);
              wheelOverTheRoll (h, 1.0f);
              wheelOverTheRoll (h, -1.0f);
              wheelOverTheRoll (h, -1.0f);
              wheelOverTheRoll (h, -1.0f);
              wheelOverTheRoll (h, -1.0f);
              wheelOverTheRoll (h, -1.0f);
          } },
        { "the scrollbar pressed low on its track", [] (EditorHarness& h)
          { pressTheScrollbar (h, 540.0f); } },
        { "V+ once, then the scrollbar", [] (EditorHarness& h)
          {
              h.click ("verticalZoomInButton");
              pressTheScrollbar (h, 470.0f);
          } },
        { "TRN- twice", [] (EditorHarness& h)
          {
              h.click ("transposeDownButton");
              h.click ("transposeDownButton");
          } },
        { "a wheel turn over the keyboard itself", [] (EditorHarness& h)
          { wheelAt (h, Access::keyboard (*h.editor).getBounds().getCentre().toFloat(), -1.0f); } },
        { "the editor reopened", [] (EditorHarness& h)
          {
              wheelOverTheRoll (h, 1.0f);
              h.close();
              h.open();
          } },
    };

    // Each move runs on a fresh harness and is followed by one timer tick before the keyboard is
    // checked.
    for (const auto& move : moves)
    {
        SCOPED_TRACE (move.what);
        EditorHarness h;
        move.make (h);
        EditorHarness::letTimerTick();
        expectKeyboardInStepWithTheRoll (h);
    }
}
