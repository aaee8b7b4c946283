// The editor's fixed 980 x 700 layout, checked on the real editor, and the keyboard fit.
#include "editor/EditorLayout.h"
#include "support/BareXServer.h"
#include "support/EditorTestAccess.h"

#include <gtest/gtest.h>

namespace
{
// Expected bounds of one named child, in the editor's coordinates.
struct Placement
{
    const char* member;
    int x, y, w, h;
};

// Every child of the main page at 980 x 700 with the lowest visible note 48.
const Placement kMainPage[] = {
    { "bypassSlider", 38, 9, 60, 60 },
    { "bypassLabel", 32, 51, 72, 22 },
    { "detectKeyButton", 898, 29, 20, 20 },
    { "detectKeyLabel", 872, 51, 72, 22 },
    { "settingsButton", 959, 12, 18, 18 },
    { "densitySlider", 62, 104, 100, 100 },
    { "variationSlider", 166, 104, 100, 100 },
    { "velocitySlider", 270, 104, 100, 100 },
    { "swingSlider", 404, 104, 100, 100 },
    { "humanizeSlider", 508, 104, 100, 100 },
    { "densityLabel", 54, 184, 116, 22 },
    { "variationLabel", 158, 184, 116, 22 },
    { "velocityLabel", 262, 184, 116, 22 },
    { "swingLabel", 396, 184, 116, 22 },
    { "humanizeLabel", 498, 184, 120, 22 },
    { "barLengthLabel", 42, 233, 287, 22 },
    { "barLengthButtons[0]", 89, 261, 32, 34 },
    { "barLengthButtons[1]", 121, 261, 32, 34 },
    { "barLengthButtons[2]", 153, 261, 32, 34 },
    { "barLengthButtons[3]", 185, 261, 32, 34 },
    { "barLengthButtons[4]", 217, 261, 32, 34 },
    { "barLengthButtons[5]", 249, 261, 32, 34 },
    { "playTypeLabel", 335, 233, 293, 22 },
    { "playTypeButtons[0]", 335, 261, 73, 32 },
    { "playTypeButtons[1]", 408, 261, 73, 32 },
    { "playTypeButtons[2]", 481, 261, 73, 32 },
    { "playTypeButtons[3]", 554, 261, 73, 32 },
    { "keyLabel", 672, 156, 72, 22 },
    { "keyBox", 744, 152, 132, 30 },
    { "sectionLabel", 672, 210, 72, 22 },
    { "sectionBox", 744, 206, 132, 30 },
    { "styleLabel", 672, 264, 72, 22 },
    { "styleBox", 744, 260, 132, 30 },
    { "generateButton", 36, 353, 86, 26 },
    { "playButton", 126, 353, 60, 26 },
    { "loopButton", 190, 353, 52, 26 },
    { "captureButton", 246, 353, 64, 26 },
    { "lockButton", 314, 353, 50, 26 },
    { "reverseButton", 388, 353, 56, 26 },
    { "legatoButton", 444, 353, 56, 26 },
    { "transformButton", 508, 353, 70, 24 },
    { "verticalZoomInButton", 590, 353, 26, 26 },
    { "verticalZoomOutButton", 616, 353, 26, 26 },
    { "octaveUpButton", 650, 353, 40, 26 },
    { "octaveDownButton", 690, 353, 40, 26 },
    { "transposeDownButton", 738, 353, 44, 26 },
    { "transposeUpButton", 782, 353, 44, 26 },
    { "zoomOutButton", 828, 353, 26, 26 },
    { "zoomInButton", 854, 353, 26, 26 },
    { "copyButton", 888, 353, 26, 26 },
    { "dragMidiButton", 918, 353, 26, 26 },
    { "keyboard", 42, 582, 896, 78 },
};

// The MIDI-learn rows of the settings page.
const Placement kSettingsPage[] = {
    { "learnLabels[0]", 44, 110, 98, 28 },
    { "learnLabels[1]", 44, 142, 98, 28 },
    { "learnLabels[2]", 44, 174, 98, 28 },
    { "learnButtons[0]", 150, 113, 62, 22 },
    { "learnButtons[1]", 150, 145, 62, 22 },
    { "learnButtons[2]", 150, 177, 62, 22 },
    { "learnLabels[3]", 232, 110, 98, 28 },
    { "learnLabels[4]", 232, 142, 98, 28 },
    { "learnButtons[3]", 338, 113, 62, 22 },
    { "learnButtons[4]", 338, 145, 62, 22 },
};

// Buttons that shift the source's pitch; TRN is always visible, while OCT shows only with a
// capture as source.
const char* const kSourcePairs[] = { "transposeDownButton", "transposeUpButton", "octaveDownButton", "octaveUpButton" };

// True only for the names listed in kSourcePairs, compared as whole strings.
bool isSourcePair (const juce::String& member)
{
    return std::any_of (std::begin (kSourcePairs), std::end (kSourcePairs), [&] (const char* m)
                        { return member == m; });
}

using Access = EditorTestAccess;

class EditorLayoutTest : public ::testing::Test
{
protected:
    QuillfenPluginAudioProcessor processor;
    // createEditor returns the base editor type, cast here so the test can reach the editor's own
    // members; the unique_ptr owns it.
    std::unique_ptr<QuillfenPluginAudioProcessorEditor> editor { static_cast<QuillfenPluginAudioProcessorEditor*> (processor.createEditor()) };

    // As a host shows it: becoming visible on screen lays the editor out again.
    void SetUp() override
    {
        // Called before the editor goes on the desktop, so X errors from window creation do not
        // end the test process.
        tollvane::test::ignoreXErrorsLikeAnApplication();
        // Becoming visible on screen lays the editor out again, so the placements checked below
        // are the ones a host's window would show.
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        ASSERT_TRUE (editor->isShowing());
    }

    // An ASSERT inside a void helper returns only from the helper, so a missing child ends this
    // check and the test goes on.
    void expectPlacements (const Placement* begin, const Placement* end)
    {
        for (auto* p = begin; p != end; ++p)
        {
            auto* c = Access::child (*editor, p->member);
            ASSERT_NE (c, nullptr) << p->member;
            EXPECT_EQ (c->getBounds(), juce::Rectangle<int> (p->x, p->y, p->w, p->h)) << p->member;
        }
    }

    void expectVisible (const juce::String& member, bool visible)
    {
        auto* c = Access::child (*editor, member);
        ASSERT_NE (c, nullptr) << member;
        EXPECT_EQ (c->isVisible(), visible) << member;
    }
};
} // namespace

TEST_F (EditorLayoutTest, EveryChildSitsWhereTheFixedLayoutPutsItAndACaptureAddsOctave)
{
    ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 980, 700));
    expectPlacements (std::begin (kMainPage), std::end (kMainPage));
    // The piano roll is drawn by the editor itself, not by a child component, so its bounds come
    // from a separate getter.
    EXPECT_EQ (editor->getPianoRollBounds(), juce::Rectangle<int> (36, 384, 906, 176));

    // With the generated loop as source, only the two OCT buttons (the names starting with
    // "octave") are hidden.
    for (const auto& p : kMainPage)
        expectVisible (p.member, juce::String (p.member).startsWith ("octave") == false);
    for (const auto& p : kSettingsPage)
        expectVisible (p.member, false);

    // With the capture as the source, OCT shows beside TRN (which moves a capture too) and nothing moves.
    processor.activeNoteSource = 1;
    // The layout reads the source when resized runs, so it is called directly after the source
    // changes.
    editor->resized();
    expectPlacements (std::begin (kMainPage), std::end (kMainPage));
    for (const auto& p : kMainPage)
        expectVisible (p.member, true);

    processor.activeNoteSource = 0;
    editor->setSettingsPageVisible (true);
    expectPlacements (std::begin (kSettingsPage), std::end (kSettingsPage));
    for (const auto& p : kSettingsPage)
        expectVisible (p.member, true);
    // With the settings page open, only settingsButton remains visible from the main page.
    for (const auto& p : kMainPage)
        expectVisible (p.member, juce::String (p.member) == "settingsButton");

    // Closing the page restores every control.
    editor->setSettingsPageVisible (false);
    for (const auto& p : kMainPage)
        expectVisible (p.member, ! isSourcePair (p.member) || juce::String (p.member).startsWith ("transpose"));
    for (const auto& p : kSettingsPage)
        expectVisible (p.member, false);
}

// A host may show its window without the editor's own visibility changing: the editor is complete
// as soon as it is constructed.
TEST (EditorLayoutBeforeShowing, ConstructedEditorIsLaidOutBeforeItIsShown)
{
    QuillfenPluginAudioProcessor processor;
    std::unique_ptr<QuillfenPluginAudioProcessorEditor> editor (static_cast<QuillfenPluginAudioProcessorEditor*> (processor.createEditor()));
    EXPECT_FALSE (editor->isShowing());
    EXPECT_EQ (Access::bypassLabel (*editor).getText(), "INT");
    EXPECT_FALSE (Access::child (*editor, "octaveUpButton")->isVisible());
    EXPECT_TRUE (Access::child (*editor, "transposeUpButton")->isVisible());
    // From note 48 to 120 there are 43 white keys, so each is 896 / 43 px wide.
    EXPECT_FLOAT_EQ (Access::keyboard (*editor).getKeyWidth(), 896.0f / 43.0f);
}

TEST_F (EditorLayoutTest, BypassCaptionNamesTheOutputRightAfterALayout)
{
    EXPECT_EQ (Access::bypassLabel (*editor).getText(), "INT");
    // With the bypass at 1, the caption is expected to switch to "TRACK" after the next layout.
    processor.apvts.getParameter ("audioBypass")->setValueNotifyingHost (1.0f);
    editor->resized();
    EXPECT_EQ (Access::bypassLabel (*editor).getText(), "TRACK");
}

// The white keys of the shown range fill the keyboard's 896 px exactly, whatever the lowest note.
TEST_F (EditorLayoutTest, KeyboardWhiteKeysFillItsWidth)
{
    struct Case
    {
        int lowestNote, rangeStart, rangeEnd, whiteKeys;
    };
    // The range ends at lowest + 72, cut at 127. For example, lowest 60 ends at 127 with 40 white
    // keys and 896 / 40 = 22.4 px a key.
    const Case cases[] = {
        { 48, 48, 120, 43 },
        { 24, 24, 96, 43 },
        { 55, 55, 127, 43 },
        { 60, 60, 127, 40 },
        { 91, 91, 127, 22 },
    };
    auto& keyboard = Access::keyboard (*editor);
    for (const auto& c : cases)
    {
        Access::lowestVisibleNote (*editor) = c.lowestNote;
        editor->resized();
        EXPECT_EQ (keyboard.getRangeStart(), c.rangeStart) << c.lowestNote;
        EXPECT_EQ (keyboard.getRangeEnd(), c.rangeEnd) << c.lowestNote;
        EXPECT_FLOAT_EQ (keyboard.getKeyWidth(), 896.0f / (float) c.whiteKeys) << c.lowestNote;
        // A tolerance of 0.01 px, since the width is a sum of floats.
        EXPECT_NEAR (keyboard.getTotalKeyboardWidth(), 896.0f, 0.01f) << c.lowestNote;
        EXPECT_NEAR (keyboard.getKeyStartPosition (c.rangeStart), 0.0f, 0.01f) << c.lowestNote;
        EXPECT_EQ (keyboard.getLowestVisibleKey(), c.lowestNote) << c.lowestNote;
    }
}

TEST (EditorLayoutArithmetic, KeyboardFitShowsTheRollsSpanCutAt127)
{
    struct Case
    {
        int lowestVisibleNote, span, lowestNote, highestNote;
    };
    // Highest is lowest + span cut at 127, with lowest cut into 0..127. For -3 + 72 the highest is
    // 69 while lowest shows 0, so the span is added before the lowest is cut. For 130 both ends
    // are 127.
    const Case cases[] {
        { 48, 72, 48, 120 },
        { 70, 72, 70, 127 },
        { 48, 36, 48, 84 },
        { 31, 96, 31, 127 },
        { -3, 72, 0, 69 },
        { 130, 72, 127, 127 },
    };
    for (const auto& c : cases)
    {
        const auto fit = tollvane::layout::fitKeyboard (c.lowestVisibleNote, c.span);
        EXPECT_EQ (fit.lowestNote, c.lowestNote) << c.lowestVisibleNote << " + " << c.span;
        EXPECT_EQ (fit.highestNote, c.highestNote) << c.lowestVisibleNote << " + " << c.span;
    }
}

// Sizes the window never has still give components no negative size.
TEST (EditorLayoutArithmetic, TinyWindowsGiveNoNegativeSizes)
{
    // Sizes down to 0 x 0: the layouts are built from these widths and heights only, without any
    // editor.
    for (const auto& [w, h] : { std::pair { 0, 0 }, { 40, 30 }, { 300, 200 }, { 700, 700 } })
    {
        const auto l = tollvane::layout::computeEditorLayout (w, h);
        for (const auto& r : { l.keyboard, l.pianoRoll, l.barLengthLabel, l.playTypeLabel, l.playTypeButtons[3], l.copyButton })
        {
            EXPECT_GE (r.getWidth(), 0) << w << "x" << h;
            EXPECT_GE (r.getHeight(), 0) << w << "x" << h;
        }
        const auto page = tollvane::layout::computeSettingsPageLayout (w, h);
        // Only heights are checked for the learn labels.
        for (const auto& r : page.learnLabels)
            EXPECT_GE (r.getHeight(), 0) << w << "x" << h;
    }
    // Below 780 px of inner width the right column keeps 260 px.
    const auto narrow = tollvane::layout::computeEditorLayout (700, 700);
    EXPECT_EQ (narrow.keyBox.getX(), 652 - 260 + 122);
}
