// The bypass switch driven by real mouse events, attached to the processor's "audioBypass": a
// click toggles, a horizontal flick of two pixels or more sets the side under the pointer.
#include "editor/BypassFlickSlider.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// One table row: the starting state, the pointer path, whether the parent is enabled, and what the
// parameter shows after release.
struct Gesture
{
    const char* name;
    bool startOn;
    std::vector<juce::Point<float>> path; // press at the first point, drag through the rest, release at the last
    bool enabled;
    bool expectedOn;
    int expectedChanges; // parameter changes the gesture sends
};

void PrintTo (const Gesture& c, std::ostream* os) { *os << c.name; }

// Counts the value changes the parameter reports while it is added, whoever sets them; gesture
// begin and end are ignored.
class CountingListener : public juce::AudioProcessorParameter::Listener
{
public:
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}
    int changes = 0;
};

class BypassFlickGestures : public ::testing::TestWithParam<Gesture>
{
};

// A left-button event with one timestamp for both now and the press, the press point fixed at
// downPosition and a click count of one; dragged is passed through as the moved flag.
juce::MouseEvent eventAt (juce::Component& c, juce::Point<float> position, juce::Point<float> downPosition, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, downPosition, now, 1, dragged);
}

TEST_P (BypassFlickGestures, SetTheParameterAsTheSwitchShows)
{
    const auto& gesture = GetParam();
    QuillfenPluginAudioProcessor processor;
    auto* parameter = processor.apvts.getParameter ("audioBypass");
    ASSERT_NE (parameter, nullptr);
    // Set before the attachment and the listener exist, so the starting value is not counted as a
    // change.
    parameter->setValueNotifyingHost (gesture.startOn ? 1.0f : 0.0f);

    juce::Component parent;
    BypassFlickSlider slider;
    slider.setRange (0.0, 1.0, 1.0);
    parent.setBounds (0, 0, 100, 100);
    parent.addAndMakeVisible (slider);
    slider.setBounds (10, 10, 40, 40);
    // The attachment copies the parameter's value into the slider and sends the slider's changes
    // back.
    juce::AudioProcessorValueTreeState::SliderAttachment attachment (processor.apvts, "audioBypass", slider);
    // Disabling the parent makes the slider report itself disabled as well, which is how the
    // disabled rows are made.
    if (! gesture.enabled)
        parent.setEnabled (false);

    CountingListener listener;
    parameter->addListener (&listener);

    const auto down = gesture.path.front();
    // The handlers are called directly with built events; the release counts as dragged only if
    // the path had a second point.
    slider.mouseDown (eventAt (slider, down, down, false));
    for (size_t i = 1; i < gesture.path.size(); ++i)
        slider.mouseDrag (eventAt (slider, gesture.path[i], down, true));
    slider.mouseUp (eventAt (slider, gesture.path.back(), down, gesture.path.size() > 1));
    parameter->removeListener (&listener);

    // Both the parameter and the slider are checked, so the switch and the value it stands for
    // cannot disagree.
    EXPECT_EQ (parameter->getValue() >= 0.5f, gesture.expectedOn);
    EXPECT_EQ (slider.getValue() >= 0.5, gesture.expectedOn);
    // In flick_back_and_forth_follows_the_pointer the pointer crosses x = 20 three times (10 to
    // 30, 30 to 5, 5 to 35), giving three changes and ending on.
    EXPECT_EQ (listener.changes, gesture.expectedChanges);
}

// The slider is 40 px wide: x < 20 is the INT side, x >= 20 the TRACK side.
INSTANTIATE_TEST_SUITE_P (
    Table,
    BypassFlickGestures,
    ::testing::Values (
        Gesture { "click_turns_on", false, { { 10, 20 } }, true, true, 1 },
        Gesture { "click_turns_off", true, { { 30, 20 } }, true, false, 1 },
        Gesture { "one_pixel_move_is_a_click", false, { { 10, 20 }, { 11, 20 } }, true, true, 1 },
        Gesture { "one_and_a_half_pixels_round_to_two", false, { { 10, 20 }, { 11.5f, 20 } }, true, false, 0 },
        Gesture { "two_pixel_flick_within_the_left_half_changes_nothing", false, { { 10, 20 }, { 12, 20 } }, true, false, 0 },
        Gesture { "two_pixel_flick_left_while_on", true, { { 14, 20 }, { 12, 20 } }, true, false, 1 },
        Gesture { "flick_right_sets_track", false, { { 10, 20 }, { 15, 20 }, { 30, 20 } }, true, true, 1 },
        Gesture { "flick_left_sets_int", true, { { 30, 20 }, { 25, 20 }, { 5, 20 } }, true, false, 1 },
        Gesture { "flick_right_when_already_track", true, { { 25, 20 }, { 35, 20 } }, true, true, 0 },
        Gesture { "flick_back_and_forth_follows_the_pointer", false, { { 10, 20 }, { 30, 20 }, { 5, 20 }, { 35, 20 } }, true, true, 3 },
        Gesture { "back_to_the_press_point_stays_a_flick", false, { { 10, 20 }, { 30, 20 }, { 10, 20 } }, true, false, 2 },
        Gesture { "vertical_only_drag_is_a_click", false, { { 10, 5 }, { 10, 20 }, { 10, 38 } }, true, true, 1 },
        Gesture { "disabled_ignores_a_click", false, { { 10, 20 } }, false, false, 0 },
        Gesture { "disabled_ignores_a_flick", true, { { 30, 20 }, { 5, 20 } }, false, true, 0 }),
    [] (const auto& info)
    { return std::string (info.param.name); });
} // namespace
