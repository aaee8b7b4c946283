#include "editor/FollowHostRow.h"

#include "rendering/AssetFonts.h"

namespace
{
constexpr int kHeadingHeight = 22;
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

    button.setComponentID ("follow-host-transport-button");
    button.setTooltip ("Play the pattern in time with the host's song while it plays");
    button.setColour (juce::TextButton::textColourOffId, kTextColour);
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFA9AA2AD));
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

FollowHostRow::~FollowHostRow() { stopTimer(); }

void FollowHostRow::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF9AA2AD));
    g.setFont (makeBodyMonoFont (13.0f, juce::Font::bold, 0.02f));
    g.drawFittedText ("TRANSPORT", getLocalBounds().removeFromTop (kHeadingHeight), juce::Justification::centredLeft, 1, 0.0f);
}

void FollowHostRow::resized()
{
    auto row = getLocalBounds().withTrimmedTop (kHeadingHeight + 4).removeFromTop (28);
    button.setBounds (row.removeFromRight (62).withSizeKeepingCentre (62, 22));
    label.setBounds (row.withTrimmedRight (8));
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
