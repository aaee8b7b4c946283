// The piano roll's gestures on a real editor window, driven through its peer as the windowing
// system would drive them: presses, drags, releases and wheel turns become the framework's own
// mouse events, reach the editor (or the drag button and, through it, the editor) and move the view.
// The operating system's drag is replaced by a recorder. With the layout's 980 x 700 window the
// piano roll is (36, 384, 906, 176): its vertical scrollbar's track is x 934..940, y 410..552.
#include "rendering/DragMidiFile.h"
#include "support/BareXServer.h"
#include "support/EditorTestAccess.h"
#include "support/RecordingFileDrag.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace
{
using Access = EditorTestAccess;
using Editor = QuillfenPluginAudioProcessorEditor;

// Sends mouse input to a window the way its windowing system does.
class MouseDriver
{
public:
    // Keeps a reference, so the editor must outlive the driver; the fixture destroys the driver
    // after the editor but sends it no events by then.
    explicit MouseDriver (Editor& editorToDrive) : editor (editorToDrive) {}

    // The first event is a move with no buttons, so the peer sees the pointer arrive at p before
    // the button goes down there; `pressedAt` is kept for `dragInPlace`, which needs the
    // mouse-down position.
    void press (juce::Point<float> p)
    {
        time += 1000; // never a double click
        send (p, {});
        send (p, juce::ModifierKeys::leftButtonModifier);
        pressedAt = p;
    }

    // With the left button held, the peer turns a move into a drag of the component that got the
    // press; a move to the same point is dropped, which is why `dragInPlace` exists.
    void dragTo (juce::Point<float> p) { send (p, juce::ModifierKeys::leftButtonModifier); }

    // A drag event without movement: the peer drops those, so it goes to the editor directly.
    void dragInPlace()
    {
        const auto now = juce::Time (time);
        // The event is built at the last sent position, with `pressedAt` as the mouse-down
        // position and a click count of 1. Both the event component and the originator are the
        // editor, so positions are in editor coordinates, which match the peer's coordinates
        // because the editor is its own desktop window. The clock is not advanced here.
        editor.mouseDrag (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), last, juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &editor, &editor, now, pressedAt, now, 1, false));
    }

    // Released where the last event left the pointer, so a release never adds movement.
    void release() { send (last, {}); }

    // A move to p comes first so the wheel reaches the component under p.
    void wheel (juce::Point<float> p, float deltaX, float deltaY, bool shift)
    {
        send (p, {});
        // The peer's wheel call takes no modifiers, so shift is set on the global modifier state
        // for the one event and cleared right after, leaving later events unshifted.
        juce::ModifierKeys::currentModifiers = shift ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys();
        juce::MouseWheelDetails details { deltaX, deltaY, false, false, false };
        editor.getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, p, time += 50, details);
        juce::ModifierKeys::currentModifiers = {};
    }

private:
    // Every event is stamped 50 ms after the one before, so timestamps always increase through a
    // test.
    void send (juce::Point<float> p, juce::ModifierKeys mods)
    {
        editor.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time += 50);
        last = p;
    }

    Editor& editor;
    // The clock starts at the real time and only moves forward through `press`, `send` and
    // `wheel`.
    juce::int64 time = juce::Time::currentTimeMillis();
    juce::Point<float> last, pressedAt;
};

// One step of a scripted gesture. Only presses, drags and wheel turns use x and y, and only wheel
// turns use the deltas.
struct Action
{
    enum Kind
    {
        press,
        drag,
        dragInPlace,
        release,
        wheel,
        shiftWheel
    };
    Kind kind;
    float x = 0.0f, y = 0.0f, deltaX = 0.0f, deltaY = 0.0f;
};

// Aggregate initialisation fills kind, then x and y, then the deltas; any field left out stays 0.
Action pressAt (float x, float y) { return { Action::press, x, y }; }
Action dragTo (float x, float y) { return { Action::drag, x, y }; }
Action wheelAt (float x, float y, float dx, float dy) { return { Action::wheel, x, y, dx, dy }; }
Action shiftWheelAt (float x, float y, float dx, float dy) { return { Action::shiftWheel, x, y, dx, dy }; }
const Action dragInPlace { Action::dragInPlace };
const Action release { Action::release };

// The drag button's centre, from the layout (918, 353, 26, 26).
constexpr float kButtonX = 931.0f, kButtonY = 366.0f;
// A point of the editor no child covers (the left wood cheek).
constexpr float kBareX = 5.0f, kBareY = 5.0f;

// The view a case starts from, written straight into the editor by `apply`: the loop length in
// steps, the two zoom indexes, the lowest visible note and the horizontal scroll in steps.
struct ViewSetup
{
    int lengthSteps = 16, horizontalZoomIndex = 0, verticalZoomIndex = 0, lowestNote = 48;
    float scroll = 0.0f;
};

const ViewSetup oneBar {}; // 16 steps at zoom 1: nothing to pan
// 26.625 px is the grid's 852 pixels shared by the 32 visible steps, and maxScroll is 64 - 32.
const ViewSetup fourBarsZoomed { 64, 2, 0, 48, 10.0f }; // 32 of 64 steps visible: maxScroll 32, 26.625 px a step

// `lowestNote`, `scroll` and `dragOuts` are what the editor must show after the actions: the
// lowest visible note, the scroll in steps and how many drags the recorder was offered.
struct GestureCase
{
    const char* what;
    ViewSetup setup;
    std::vector<Action> actions;
    int lowestNote;
    float scroll;
    int dragOuts;
    bool buttonEnabled = true;
};

class PianoRollGestures : public ::testing::Test
{
protected:
    // The window is put on the desktop so that it has a peer for `MouseDriver` to drive. The file
    // drag is swapped for the recorder before any gesture can start one. The bounds check pins
    // down the coordinates that every table in this file is written against.
    void SetUp() override
    {
        tollvane::test::ignoreXErrorsLikeAnApplication();
        editor.reset (static_cast<Editor*> (processor.createEditor()));
        editor->addToDesktop (0);
        editor->setVisible (true);
        Access::externalFileDrag (*editor) = drag.seam();
        mouse.emplace (*editor);
        ASSERT_EQ (Access::pianoRollBounds (*editor), juce::Rectangle<int> (36, 384, 906, 176));
    }

    // The recorder's drag is finished while the editor it records as the drag's source still
    // exists.
    void TearDown() override
    {
        drag.finish();
        editor.reset();
    }

    // The fields are set directly, bypassing the editor's own controls, so every setup must
    // already lie within the view's range.
    void apply (const ViewSetup& setup)
    {
        Access::pianoRollLengthStepsRef (*editor) = setup.lengthSteps;
        Access::horizontalZoomIndex (*editor) = setup.horizontalZoomIndex;
        Access::verticalZoomIndex (*editor) = setup.verticalZoomIndex;
        Access::lowestVisibleNote (*editor) = setup.lowestNote;
        Access::scrollSteps (*editor) = setup.scroll;
    }

    // Actions run strictly in table order, all on the same driver, so the timestamps keep
    // increasing from one action to the next.
    void run (const std::vector<Action>& actions)
    {
        for (const auto& a : actions)
        {
            switch (a.kind)
            {
                case Action::press:
                    mouse->press ({ a.x, a.y });
                    break;
                case Action::drag:
                    mouse->dragTo ({ a.x, a.y });
                    break;
                case Action::dragInPlace:
                    mouse->dragInPlace();
                    break;
                case Action::release:
                    mouse->release();
                    break;
                case Action::wheel:
                case Action::shiftWheel:
                    mouse->wheel ({ a.x, a.y }, a.deltaX, a.deltaY, a.kind == Action::shiftWheel);
                    break;
            }
        }
    }

    // Drag-outs write into a temporary folder of this test's own.
    ScratchFolder temporaryFolder { "gestures" };
    // With the runtime folder unset and TMPDIR pointing at the scratch folder, a drag-out file is
    // written beneath the scratch folder; the drag-out test checks the file's grandparent. Members
    // are built in order, so both variables are set before the processor and the editor exist, and
    // they are restored only after those are destroyed.
    ScopedEnvironment noRuntimeFolder { "XDG_RUNTIME_DIR", nullptr };
    ScopedEnvironment useTemporaryFolder { "TMPDIR", temporaryFolder.get().getFullPathName().toRawUTF8() };
    QuillfenPluginAudioProcessor processor;
    std::unique_ptr<Editor> editor;
    RecordingFileDrag drag;
    // Optional, because the driver holds a reference and can only be emplaced once `SetUp` has
    // made the editor.
    std::optional<MouseDriver> mouse;
};
} // namespace

TEST_F (PianoRollGestures, MoveTheViewAsTheirTableSays)
{
    // Track 410..552 is 142 px; the thumb is 142 * 72 / 128 = 79.875 high, leaving 62.125 px of
    // travel for lanes 0..55, with the top of the track at lane 0. A track press at y 500 puts the
    // thumb's centre there: its top is 460.06, which is 50.06 px of travel, or lane 44. At span 96
    // the thumb is 106.5 high with 35.5 px of travel and 31 lanes, so a press at y 550 clamps to
    // lane 31. The thresholds are 8 px in the roll, 6 px to start a pan and 4 px from the button.
    const std::vector<GestureCase> cases {
        // Vertical scrollbar, span 72: thumb 79.875 high, 62.125 px of travel for 55 bottom lanes.
        { "a press on the thumb and a drag of zero pixels", oneBar, { pressAt (937, 466.5f), dragInPlace, release }, 48, 0.0f, 0 },
        { "the thumb dragged by a whole travel up", oneBar, { pressAt (937, 500), dragTo (937, 500 - 62.125f * 48 / 55), release }, 0, 0.0f, 0 },
        { "the thumb dragged far below its track", oneBar, { pressAt (937, 500), dragTo (937, 900), release }, 55, 0.0f, 0 },
        { "a press on the track below the thumb jumps", { 16, 0, 0, 0 }, { pressAt (937, 500), release }, 44, 0.0f, 0 },
        { "a track press, then a drag keeps the thumb's centre under the pointer", { 16, 0, 0, 0 }, { pressAt (937, 500), dragTo (937, 492.86f), release }, 38, 0.0f, 0 },
        { "span 96: the track's bottom is lane 31", { 16, 0, -2, 0 }, { pressAt (937, 550), release }, 31, 0.0f, 0 },
        { "span 96: dragged far up, lane 0", { 16, 0, -2, 20 }, { pressAt (937, 550), dragTo (937, -200), release }, 0, 0.0f, 0 },
        { "span 36: the track's bottom is lane 91", { 16, 0, 2, 0 }, { pressAt (937, 545), release }, 91, 0.0f, 0 },
        { "a one-bar loop at zoom 1 does not pan; 7 pixels start nothing", oneBar, { pressAt (400, 470), dragTo (393, 470), release }, 48, 0.0f, 0 },
        { "a one-bar loop at zoom 1 does not pan; 8 pixels start a drag-out", oneBar, { pressAt (400, 470), dragTo (392, 470), dragTo (300, 470), dragTo (200, 500), release }, 48, 0.0f, 1 },
        { "a mostly vertical drag in a pannable roll drags out", fourBarsZoomed, { pressAt (400, 470), dragTo (406, 476), dragTo (600, 476), release }, 48, 10.0f, 1 },
        { "a vertical drag in a pannable roll: 7 pixels start nothing", fourBarsZoomed, { pressAt (400, 470), dragTo (400, 477), release }, 48, 10.0f, 0 },
        { "a sideways drag pans towards earlier steps", fourBarsZoomed, { pressAt (400, 470), dragTo (300, 470), release }, 48, 10.0f - 100.0f / 26.625f, 0 },
        { "a pan keeps panning when the pointer then moves down", fourBarsZoomed, { pressAt (400, 470), dragTo (300, 470), dragTo (300, 560), dragTo (299, 660), release }, 48, 10.0f - 101.0f / 26.625f, 0 },
        { "a pan to the right stops at maxScroll", fourBarsZoomed, { pressAt (400, 470), dragTo (406, 470), dragTo (1200, 470), release }, 48, 32.0f, 0 },
        { "a pan to the left stops at step 0", fourBarsZoomed, { pressAt (400, 470), dragTo (100, 470), dragTo (40, 471), release }, 48, 0.0f, 0 },
        { "5 pixels sideways are no pan yet", fourBarsZoomed, { pressAt (400, 470), dragTo (405, 470), release }, 48, 10.0f, 0 },
        { "from the drag button, 3 pixels start nothing", fourBarsZoomed, { pressAt (kButtonX, kButtonY), dragTo (kButtonX, kButtonY + 3), release }, 48, 10.0f, 0 },
        { "from the drag button, 4 pixels start a drag-out, even sideways over the roll", fourBarsZoomed, { pressAt (kButtonX, kButtonY), dragTo (kButtonX - 4, kButtonY), dragTo (500, 470), release }, 48, 10.0f, 1 },
        { "a plain click on the drag button does nothing", fourBarsZoomed, { pressAt (kButtonX, kButtonY), release }, 48, 10.0f, 0 },
        { "while the drag button is disabled, no pan", fourBarsZoomed, { pressAt (400, 470), dragTo (300, 470), release }, 48, 10.0f, 0, false },
        { "while the drag button is disabled, no drag-out", oneBar, { pressAt (400, 470), dragTo (400, 560), release }, 48, 0.0f, 0, false },
        { "a drag that starts outside the roll does nothing", fourBarsZoomed, { pressAt (kBareX, kBareY), dragTo (kBareX + 12, kBareY + 400), dragTo (500, 470), release }, 48, 10.0f, 0 },
        // Wheel: span x 57 / 1024 semitones a notch (4 at span 72, 2 at span 36).
        { "wheel up shows higher notes", oneBar, { wheelAt (400, 470, 0, 0.1f) }, 52, 0.0f, 0 },
        { "wheel down shows lower notes", oneBar, { wheelAt (400, 470, 0, -0.1f) }, 44, 0.0f, 0 },
        { "wheel up stops at lane 55", { 16, 0, 0, 53 }, { wheelAt (400, 470, 0, 0.5f) }, 55, 0.0f, 0 },
        { "wheel down stops at lane 0", { 16, 0, 0, 1 }, { wheelAt (400, 470, 0, -0.5f) }, 0, 0.0f, 0 },
        { "wheel at span 36 moves 2 semitones", { 16, 0, 2, 48 }, { wheelAt (400, 470, 0, 0.1f) }, 50, 0.0f, 0 },
        { "a wheel event without movement moves nothing", oneBar, { wheelAt (400, 470, 0, 0) }, 48, 0.0f, 0 },
        { "shift and wheel down move later", fourBarsZoomed, { shiftWheelAt (400, 470, 0, -0.25f) }, 48, 10.0f + 32.0f * 0.22f * 0.25f, 0 },
        { "shift and wheel up move earlier, not below step 0", fourBarsZoomed, { shiftWheelAt (400, 470, 0, 2.0f) }, 48, 0.0f, 0 },
        { "a sideways wheel moves through time without shift", fourBarsZoomed, { wheelAt (400, 470, 0.5f, 0.1f) }, 48, 10.0f + 32.0f * 0.22f * 0.5f, 0 },
        { "a sideways wheel stops at maxScroll", fourBarsZoomed, { wheelAt (400, 470, 8.0f, 0) }, 48, 32.0f, 0 },
        { "time scroll needs something to scroll", oneBar, { shiftWheelAt (400, 470, 0, -1.0f) }, 48, 0.0f, 0 },
        { "the wheel outside the roll does nothing", fourBarsZoomed, { wheelAt (kBareX, kBareY, 0, 1.0f), shiftWheelAt (kBareX, kBareY, 0, 1.0f) }, 48, 10.0f, 0 },
    };

    // All cases share one editor. `apply` resets the view, the button's enabled state is set
    // again, the recorder's list is cleared, and the drag is finished after each case, so nothing
    // carries from one case to the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        apply (c.setup);
        Access::dragMidiButton (*editor).setEnabled (c.buttonEnabled);
        drag.offered.clear();

        run (c.actions);

        EXPECT_EQ (Access::lowestVisibleNote (*editor), c.lowestNote);
        // Expected scrolls such as 10 + 32 * 0.22 * 0.25 = 11.76 are float products, so scrolls
        // are compared with a tolerance.
        EXPECT_NEAR (Access::scrollSteps (*editor), c.scroll, 1.0e-4f);
        EXPECT_EQ ((int) drag.offered.size(), c.dragOuts);
        // Every case ends either in a release or in wheel turns, so no scrollbar drag, pan or
        // drag-out may be left in progress.
        EXPECT_FALSE (Access::draggingVerticalScrollbar (*editor) || Access::panStarted (*editor) || Access::dragOutStarted (*editor))
            << "a release ends every gesture";
        drag.finish();
    }
}

// The settings page covers the piano roll: presses, drags and wheel turns over its blank lower
// half reach the editor, and nothing behind the page reacts to them.
TEST_F (PianoRollGestures, NothingBehindTheSettingsPageReacts)
{
    // The settings button's handler is called directly rather than clicked through the peer.
    editor->buttonClicked (dynamic_cast<juce::Button*> (Access::child (*editor, "settingsButton")));
    ASSERT_TRUE (Access::settingsVisible (*editor));

    // These repeat a drag-out, a pan, a scrollbar drag and wheel turns from the gesture table,
    // each of which moves the view or offers a drag when no page covers the roll.
    const std::vector<std::vector<Action>> gestures {
        { pressAt (400, 470), dragTo (406, 476), dragTo (600, 476), release },
        { pressAt (400, 470), dragTo (300, 470), release },
        { pressAt (937, 540), dragTo (937, 420), release },
        { wheelAt (400, 470, 0, 1.0f), shiftWheelAt (400, 470, 0, -1.0f), wheelAt (400, 470, 2.0f, 0) },
    };
    for (size_t i = 0; i < gestures.size(); ++i)
    {
        SCOPED_TRACE (i);
        apply (fourBarsZoomed);
        run (gestures[i]);
        EXPECT_EQ (Access::lowestVisibleNote (*editor), 48);
        // An exact comparison, because nothing should write the scroll at all.
        EXPECT_EQ (Access::scrollSteps (*editor), 10.0f);
        EXPECT_TRUE (drag.offered.empty()) << "no MIDI file dragged from behind the page";
        drag.finish();
    }
}

TEST_F (PianoRollGestures, TheKeyboardFollowsTheNoteRange)
{
    // At span 72 and with lowest note 0, a track press at y 500 moves the view to lane 44, as in
    // the gesture table.
    apply ({ 16, 0, 0, 0 });
    run ({ pressAt (937, 500), release });

    auto& keyboard = Access::keyboard (*editor);
    ASSERT_EQ (Access::lowestVisibleNote (*editor), 44);
    EXPECT_EQ (keyboard.getRangeStart(), 44);
    // 44 + 72: the keyboard spans the roll's whole note span.
    EXPECT_EQ (keyboard.getRangeEnd(), 116);
    EXPECT_EQ (keyboard.getLowestVisibleKey(), 44);
    // -1 in the cache key's lowest note makes the next paint redraw the background.
    EXPECT_EQ (Access::cachedLowestNote (*editor), -1) << "the roll's background is drawn anew";
}

TEST_F (PianoRollGestures, AShortRollsThumbNeverMoves)
{
    // 40 pixels high: the thumb (at least 12) fills the 10-pixel track, so it has no travel.
    Access::pianoRollBounds (*editor) = { 36, 384, 906, 40 };
    apply (oneBar);
    // Whatever the scrollbar presses and drags do, the one wheel turn inside the 40-pixel roll is
    // the only movement: a notch of 4 semitones at span 72, from 48 to 52.
    run ({ pressAt (937, 415), dragTo (937, 424), dragTo (937, 300), release, wheelAt (400, 400, 0, 1.0f) });
    EXPECT_EQ (Access::lowestVisibleNote (*editor), 52) << "only the wheel moved it";
}

TEST_F (PianoRollGestures, TheDragOutOffersThePrivateLoopFileFromTheEditor)
{
    apply (oneBar);
    // A 4-pixel drag from the button crosses its threshold; there is no release yet, so the
    // gesture is still going when the checks run.
    run ({ pressAt (kButtonX, kButtonY), dragTo (kButtonX, kButtonY + 4) });

    ASSERT_EQ (drag.offered.size(), 1u);
    ASSERT_EQ (drag.offered[0].size(), 1);
    const juce::File file (drag.offered[0][0]);
    EXPECT_EQ (drag.source, editor.get());
    EXPECT_TRUE (file.getFileName().matchesWildcard ("tollvane-lab-Drag-*.mid", false));
    // The file sits in a folder of its own inside the scratch folder that TMPDIR points to.
    EXPECT_EQ (file.getParentDirectory().getParentDirectory(), temporaryFolder.get());
    EXPECT_TRUE (file.existsAsFile());

    // Further movement in the same gesture starts no second drag.
    run ({ dragTo (500, 470), dragTo (200, 600), release });
    EXPECT_EQ (drag.offered.size(), 1u);

    drag.finish();
    // The recorder reports a 12000 ms delay, and once it has finished the loop file no longer
    // exists.
    EXPECT_EQ (drag.delayMs, 12000);
    EXPECT_FALSE (file.exists());
}

// A drag-out that cannot start says why on the drag button (and at the pointer), and the button's
// usual tip comes back once a drag starts again.
TEST_F (PianoRollGestures, ADragOutThatCannotStartSaysWhy)
{
    apply (oneBar);
    // The private drag folder is made in advance with permissions 0755, open to other users, so
    // the drag-out refuses it.
    const auto folder = tollvane::privateDragFolder (temporaryFolder.get());
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);

    run ({ pressAt (kButtonX, kButtonY), dragTo (kButtonX, kButtonY + 4), dragTo (500, 470), release });
    EXPECT_TRUE (drag.offered.empty());
    const auto tip = Access::dragMidiButton (*editor).getTooltip();
    EXPECT_TRUE (tip.contains (folder.getFullPathName()) && tip.contains ("open to other users")) << tip;

    // Once the folder is set to 0700, the same gesture offers a file, and the button's tooltip
    // goes back to its usual text.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0700), 0);
    run ({ pressAt (kButtonX, kButtonY), dragTo (kButtonX, kButtonY + 4), release });
    EXPECT_EQ (drag.offered.size(), 1u);
    EXPECT_EQ (Access::dragMidiButton (*editor).getTooltip(), "Drag MIDI pattern to DAW track");
}

// Whatever the gestures, the view never leaves its range. Presses land only in the piano roll and
// on its scrollbar, so no other control of the window is touched; drags and releases go anywhere.
TEST_F (PianoRollGestures, EveryPositionStaysClamped)
{
    namespace pianoroll = tollvane::pianoroll;
    // A fixed seed makes every run play the same 400 rounds, so a failing round can be found again
    // by its number.
    juce::Random random (20261212);
    const auto somewhere = [&random]
    { return juce::Point<float> (random.nextFloat() * 1400.0f - 200.0f, random.nextFloat() * 1100.0f - 200.0f); };
    const auto inTheRoll = [&random]
    { return juce::Point<float> (36.0f + random.nextFloat() * 905.0f, 384.0f + random.nextFloat() * 175.0f); };

    for (int round = 0; round < 400; ++round)
    {
        ViewSetup setup;
        // Lengths run 1..256 steps, horizontal zoom indexes -1..5 and vertical ones -2..3. The
        // lowest note and the scroll are drawn inside the range the `pianoroll` helpers give, so
        // each round starts in range.
        setup.lengthSteps = 1 + random.nextInt (256);
        setup.horizontalZoomIndex = random.nextInt (7) - 1;
        setup.verticalZoomIndex = random.nextInt (6) - 2;
        const auto maxLow = 127 - pianoroll::noteSpanForVerticalZoom (setup.verticalZoomIndex);
        const auto maxScroll = pianoroll::maxScrollFor (setup.lengthSteps, setup.horizontalZoomIndex);
        setup.lowestNote = random.nextInt (maxLow + 1);
        setup.scroll = random.nextFloat() * maxScroll;
        apply (setup);

        // Half of the starts are inside the roll; the other half fall in the strip x 930..942,
        // which holds the vertical scrollbar's track at x 934..940.
        const auto start = random.nextBool() ? inTheRoll() : juce::Point<float> (930.0f + random.nextFloat() * 12.0f, 384.0f + random.nextFloat() * 175.0f);
        if (random.nextInt (4) == 0)
            mouse->wheel (start, random.nextFloat() * 4.0f - 2.0f, random.nextFloat() * 4.0f - 2.0f, random.nextBool());
        else
        {
            mouse->press (start);
            // `nextInt (5)` gives 0..4, and the loop counts down to 0 inclusive, so each press has
            // 1 to 5 drags. `somewhere` reaches 200 px beyond the window on every side.
            for (int i = random.nextInt (5); i >= 0; --i)
                mouse->dragTo (random.nextBool() ? somewhere() : inTheRoll());
            mouse->release();
        }

        const auto low = Access::lowestVisibleNote (*editor);
        const auto scroll = Access::scrollSteps (*editor);
        // ASSERT stops the test at the first round out of range, so the report names that round.
        ASSERT_TRUE (low >= 0 && low <= maxLow) << "round " << round << ": " << low;
        ASSERT_TRUE (scroll >= 0.0f && scroll <= maxScroll) << "round " << round << ": " << scroll;
        drag.finish();
    }
}
