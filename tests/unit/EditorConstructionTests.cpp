// A freshly built editor: controls that show the parameters, texts, IDs, tooltips and titles, and
// the pattern regenerated once.
#include "editor/SelectorPositions.h"
#include "support/EditorTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using Access = EditorTestAccess;
using Editor = QuillfenPluginAudioProcessorEditor;

// createEditor returns the base editor type; it is cast to the concrete editor, and the unique_ptr
// destroys it when the test ends.
std::unique_ptr<Editor> openEditor (QuillfenPluginAudioProcessor& processor)
{
    return std::unique_ptr<Editor> (static_cast<Editor*> (processor.createEditor()));
}

// Writes a value given in the parameter's own units through the host path, after converting it to
// 0..1.
void setRaw (QuillfenPluginAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The state a host would hand back, with the given choices saved in it.
void restoreStateWith (QuillfenPluginAudioProcessor& target, float fillLengthIndex, float playModeIndex)
{
    // A separate processor produces the saved state, so the target receives exactly what a host
    // would hand back.
    QuillfenPluginAudioProcessor saved;
    setRaw (saved, "fillLength", fillLengthIndex);
    setRaw (saved, "playMode", playModeIndex);
    juce::MemoryBlock state;
    saved.getStateInformation (state);
    target.setStateInformation (state.getData(), (int) state.getSize());
}

// Collects one toggle state per button through an accessor such as Access::barLengthButton, so a
// whole radio group can be compared with a single vector.
std::vector<bool> toggleStates (Editor& editor, size_t count, juce::TextButton& (*button) (Editor&, size_t))
{
    std::vector<bool> states;
    for (size_t i = 0; i < count; ++i)
        states.push_back (button (editor, i).getToggleState());
    return states;
}
} // namespace

TEST (EditorConstruction, RadioButtonsShowTheRestoredChoicesNotTheDefaults)
{
    QuillfenPluginAudioProcessor processor;
    // The restored bar length index is 3 and the play type index is 0.
    restoreStateWith (processor, 3.0f, 0.0f);
    auto editor = openEditor (processor);

    EXPECT_EQ (toggleStates (*editor, 6, Access::barLengthButton), (std::vector<bool> { false, false, false, true, false, false }));
    EXPECT_EQ (toggleStates (*editor, 4, Access::playTypeButton), (std::vector<bool> { true, false, false, false }));
    EXPECT_EQ (Access::barLengthButton (*editor, 3).getButtonText(), "8");
    // The editor's last-index fields start at the restored choices too.
    EXPECT_EQ (Access::lastBarLengthIndex (*editor), 3);
    EXPECT_EQ (Access::lastPlayTypeIndex (*editor), 0);
}

// The three-position knobs show the position nearest to the parameter, ties going to the lower one.
TEST (EditorConstruction, SwingAndHumanizeKnobsShowTheNearestPosition)
{
    struct Case
    {
        float swing, humanize;
        int swingPosition, humanizePosition;
        const char *swingText, *humanizeText;
    };
    // Each row gives swing and humanize values and the positions and texts expected for them; 29
    // and 46.5 for swing and 22.5 and 72.5 for humanize are ties, and each resolves to the lower
    // position.
    const Case cases[] = {
        { 50.0f, 0.0f, 2, 0, "TRIPLET", "TIGHT" },
        { 29.0f, 22.5f, 0, 0, "16TH", "TIGHT" },
        { 46.5f, 72.5f, 1, 1, "8TH", "NATURAL" },
        { 75.0f, 80.0f, 2, 2, "TRIPLET", "LOOSE" },
    };
    for (const auto& c : cases)
    {
        QuillfenPluginAudioProcessor processor;
        setRaw (processor, "swing", c.swing);
        setRaw (processor, "humanize", c.humanize);
        auto editor = openEditor (processor);
        auto& swing = Access::swingSlider (*editor);
        auto& humanize = Access::humanizeSlider (*editor);
        // The knob's value is a position index, 0 to 2, not the parameter value.
        EXPECT_EQ (swing.getValue(), c.swingPosition) << c.swing;
        EXPECT_EQ (humanize.getValue(), c.humanizePosition) << c.humanize;
        // Positions map to 16TH, 8TH and TRIPLET for swing and to TIGHT, NATURAL and LOOSE for
        // humanize.
        EXPECT_EQ (swing.getTextFromValue (swing.getValue()), c.swingText) << c.swing;
        EXPECT_EQ (humanize.getTextFromValue (humanize.getValue()), c.humanizeText) << c.humanize;
        EXPECT_EQ (Access::lastSwingIndex (*editor), c.swingPosition);
        EXPECT_EQ (Access::lastHumanizeIndex (*editor), c.humanizePosition);
        // Showing the position writes nothing back.
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("swing")->load(), c.swing);
    }
}

TEST (EditorConstruction, NearestPositionTiesGoToTheLowerValue)
{
    using tollvane::selectors::nearestPosition;
    const auto& swing = tollvane::selectors::kSwingGridValues;
    const auto& humanize = tollvane::selectors::kHumanizeProfileValues;
    // 29.0 gives 0 but 29.01 gives 1, so 29 is the midpoint and a tie goes to the lower position;
    // 46.5 behaves the same between 1 and 2.
    EXPECT_EQ (nearestPosition (29.0f, swing), 0);
    EXPECT_EQ (nearestPosition (29.01f, swing), 1);
    EXPECT_EQ (nearestPosition (46.5f, swing), 1);
    EXPECT_EQ (nearestPosition (46.51f, swing), 2);
    EXPECT_EQ (nearestPosition (22.5f, humanize), 0);
    EXPECT_EQ (nearestPosition (72.5f, humanize), 1);
    // A value below the lowest position still maps to position 0.
    EXPECT_EQ (nearestPosition (-5.0f, humanize), 0);
}

TEST (EditorConstruction, KnobsAndTheirCaptionsShareTheirTooltip)
{
    QuillfenPluginAudioProcessor processor;
    auto editor = openEditor (processor);
    const std::pair<const char*, const char*> pairs[] = {
        { "densitySlider", "densityLabel" },
        { "variationSlider", "variationLabel" },
        { "velocitySlider", "velocityLabel" },
        { "swingSlider", "swingLabel" },
        { "humanizeSlider", "humanizeLabel" },
        { "bypassSlider", "bypassLabel" },
    };
    for (const auto& [knob, caption] : pairs)
    {
        // Access::child looks a component up by member name; dynamic_cast yields nullptr if it is
        // missing or of another type, which the assert catches.
        auto* slider = dynamic_cast<juce::Slider*> (Access::child (*editor, knob));
        auto* label = dynamic_cast<juce::Label*> (Access::child (*editor, caption));
        ASSERT_TRUE (slider != nullptr && label != nullptr) << knob;
        EXPECT_TRUE (slider->getTooltip().isNotEmpty()) << knob;
        EXPECT_EQ (slider->getTooltip(), label->getTooltip()) << knob;
    }
    EXPECT_EQ (Access::densitySlider (*editor).getTooltip(), "Controls how many notes are generated in the pattern");
    EXPECT_EQ (Access::bypassSlider (*editor).getTooltip(), "Bypass the plugin audio output");
}

TEST (EditorConstruction, ButtonsCarryTheirTextsIdsAndStates)
{
    QuillfenPluginAudioProcessor processor;
    // Both switches are set before the editor exists, so the toggles below show what construction
    // read.
    processor.reverseMidiEnabled = true;
    processor.previewLooping = true;
    auto editor = openEditor (processor);

    struct Expected
    {
        const char *member, *text, *componentID;
    };
    // Array members are named with their index, such as "playTypeButtons[3]"; an empty text or ID
    // is expected exactly as written, as for copyButton's ID.
    const Expected buttons[] = {
        { "playButton", "PLAY", "utility-pill-play" },
        { "loopButton", "", "loop-button" },
        { "detectKeyButton", "", "detect-key-button" },
        { "copyButton", "COPY", "" },
        { "dragMidiButton", "", "drag-midi-button" },
        { "transposeDownButton", "TRN-", "utility-pill-oct-down" },
        { "octaveUpButton", "OCT+", "utility-pill-oct-shift-up" },
        { "transformButton", "CAPTURED", "utility-pill-transform" },
        { "settingsButton", "", "settings-button" },
        { "playTypeButtons[3]", "MONO", "play-type-mono" },
        { "barLengthButtons[5]", "16", "bar-length-16" },
        { "learnButtons[3]", "LEARN", "midi-learn-button-swing" },
    };
    for (const auto& b : buttons)
    {
        auto* button = dynamic_cast<juce::TextButton*> (Access::child (*editor, b.member));
        ASSERT_NE (button, nullptr) << b.member;
        EXPECT_EQ (button->getButtonText(), b.text) << b.member;
        EXPECT_EQ (button->getComponentID(), b.componentID) << b.member;
    }

    // CAPTURED starts disabled; the editor's first timer tick enables it.
    EXPECT_FALSE (Access::transformButton (*editor).isEnabled());
    EXPECT_TRUE (dynamic_cast<juce::Button*> (Access::child (*editor, "reverseButton"))->getToggleState());
    EXPECT_FALSE (dynamic_cast<juce::Button*> (Access::child (*editor, "legatoButton"))->getToggleState());
    EXPECT_TRUE (dynamic_cast<juce::Button*> (Access::child (*editor, "loopButton"))->getToggleState());
    EXPECT_EQ (Access::learnLabel (*editor, 3).getText(), "SWING GRID");
    EXPECT_EQ (Access::learnButton (*editor, 3).getTooltip(), "Click to learn MIDI CC for Swing Grid");
    EXPECT_EQ (editor->getName(), "Tollvane Dav v1.0.3");
    // The editor opens at 980 × 700.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 980, 700));
}

// A screen reader reads a name for every control, never an empty one.
TEST (EditorConstruction, EveryControlHasAnAccessibleTitle)
{
    QuillfenPluginAudioProcessor processor;
    auto editor = openEditor (processor);
    // Every child except the tooltip window must have a non-empty title.
    for (auto* child : editor->getChildren())
        if (dynamic_cast<juce::TooltipWindow*> (child) == nullptr)
            EXPECT_TRUE (child->getTitle().isNotEmpty()) << child->getName();
    EXPECT_EQ (Access::barLengthButton (*editor, 2).getTitle(), "Bar length 4");
    EXPECT_EQ (Access::densitySlider (*editor).getTitle(), "Density");
    EXPECT_EQ (Access::child (*editor, "playButton")->getTitle(), "Play");
    EXPECT_EQ (Access::child (*editor, "playButton")->getDescription(), "Play/stop the pattern preview");
}

TEST (EditorConstruction, OpeningRegeneratesThePatternOnceAndShowsIt)
{
    QuillfenPluginAudioProcessor processor;
    const int versionBefore = processor.previewSnapshotVersion.load();
    auto editor = openEditor (processor);

    // Opening the editor regenerates the pattern exactly once: versionBefore + 1.
    EXPECT_EQ (processor.previewSnapshotVersion.load(), versionBefore + 1);
    const auto shown = Access::pianoRollNotes (*editor);
    ASSERT_NE (shown, nullptr);
    // The roll holds the processed snapshot pointer itself.
    EXPECT_EQ (shown, processor.previewProcessedSnapshot.load());
    EXPECT_FALSE (shown->empty());
    // The roll's length is never below 1, even if the preview length is 0.
    EXPECT_EQ (Access::pianoRollLengthSteps (*editor), std::max (1, processor.previewLengthSteps.load()));
}

TEST (EditorConstruction, LearnRowsAreBuiltHidden)
{
    QuillfenPluginAudioProcessor processor;
    auto editor = openEditor (processor);
    const char* labels[] = { "DENSITY", "VARIATION", "VELOCITY", "SWING GRID", "HUMANIZE" };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (Access::learnLabel (*editor, i).getText(), labels[i]);
        EXPECT_FALSE (Access::learnButton (*editor, i).isVisible());
        EXPECT_FALSE (Access::learnLabel (*editor, i).isVisible());
        // The learn rows are children of the editor itself and start hidden until settings opens.
        EXPECT_EQ (Access::learnButton (*editor, i).getParentComponent(), editor.get());
    }
}
