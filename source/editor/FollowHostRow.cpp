/*
 * Shows and toggles a boolean the processor shares by reference: a click flips the atomic and
 * redraws the ON/OFF switch, and while the row is showing a 4 Hz timer re-reads it, so a value
 * changed elsewhere reaches the switch. The heading is painted in the top 22 pixels rather than
 * held by a child, and the label and switch sit in one 28-pixel row beneath it.
 */
#include "editor/FollowHostRow.h"

#include "rendering/AssetFonts.h"

namespace
{
constexpr int kHeadingHeight = 22;
// The label's text colour, shared with the switch's off text.
const juce::Colour kTextColour { 0xE69AA2AD };
} // namespace

FollowHostRow::FollowHostRow (std::atomic<bool>& followsHost) : setting (followsHost)
{
    setName ("followHostRow");
    setTitle ("Transport");
    label.setText ("FOLLOW HOST TRANSPORT", juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setFont (makeBodyMonoFont (11.0f, 1, 0.02f));
    label.setColour (juce::Label::textColourId, kTextColour);

    // Drawn as the LEARN pills are.
    button.setComponentID ("subtle-action-button");
    button.setTooltip ("Play the pattern in time with the host's song while it plays");
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xEB1F242A));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFA2C323A));
    button.setColour (juce::TextButton::textColourOffId, kTextColour);
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFAC7D0DC));
    // The click writes the shared atomic directly, not a parameter, so the host is not notified of
    // the change.
    button.onClick = [this]
    {
        const auto follows = ! setting.load();
        setting.store (follows);
        show (follows);
    };
    button.setTitle ("Follow host transport");
    show (setting.load());

    addAndMakeVisible (label);
    addAndMakeVisible (button);
}

// The timer is stopped before the members are destroyed, so no tick reaches a destroyed button.
FollowHostRow::~FollowHostRow() { stopTimer(); }

void FollowHostRow::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF9AA2AD));
    g.setFont (makeBodyMonoFont (13.0f, juce::Font::bold, 0.02f));
    g.drawFittedText ("TRANSPORT", getLocalBounds().removeFromTop (kHeadingHeight), juce::Justification::centredLeft, 1, 0.0f);
}

void FollowHostRow::resized()
{
    // The label as wide as its text, the switch beside it, as in the MIDI-learn rows.
    auto row = getLocalBounds().withTrimmedTop (kHeadingHeight + 4).removeFromTop (28);
    // Example: in a 300-pixel row the label takes 190, an 8-pixel gap follows, and the switch gets
    // 62 by 22, three pixels down.
    label.setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), 190)));
    row.removeFromLeft (juce::jmin (row.getWidth(), 8));
    button.setBounds (row.removeFromLeft (62).withTrimmedTop (3).withHeight (22));
}

void FollowHostRow::visibilityChanged()
{
    // Only the open page polls, for a state restored while it shows.
    if (isShowing())
    {
        show (setting.load());
        startTimerHz (4);
    }
    else
    {
        stopTimer();
    }
}

void FollowHostRow::timerCallback() { show (setting.load()); }

void FollowHostRow::show (bool follows)
{
    button.setToggleState (follows, juce::dontSendNotification);
    button.setButtonText (follows ? "ON" : "OFF");
}
