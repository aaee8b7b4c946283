#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Lets a listener see a child component's mouse events for as long as this object lives (the
// events keep the child as their event component).
class MouseEventRelay
{
public:
    MouseEventRelay (juce::Component& sourceToWatch, juce::MouseListener& listenerToCall)
        : source (sourceToWatch), listener (listenerToCall)
    {
        source.addMouseListener (&listener, false);
    }

    ~MouseEventRelay() { source.removeMouseListener (&listener); }

    MouseEventRelay (const MouseEventRelay&) = delete;
    MouseEventRelay& operator= (const MouseEventRelay&) = delete;

private:
    juce::Component& source;
    juce::MouseListener& listener;
};
