#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// The settings page's transport row: a heading, the "Follow host transport" label and its ON/OFF
// switch, bound to the processor's setting. It shows a restored state within a quarter second.
class FollowHostRow : public juce::Component,
                      private juce::Timer
{
public:
    explicit FollowHostRow (std::atomic<bool>& followsHost);
    ~FollowHostRow() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

    juce::TextButton& toggle() noexcept { return button; }

private:
    void timerCallback() override;
    void show (bool follows);

    std::atomic<bool>& setting;
    juce::Label label;
    juce::TextButton button;
};
