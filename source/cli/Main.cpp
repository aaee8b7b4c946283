#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::ignoreUnused (argc, argv);
    std::cerr << "usage: tollvane-dav <command> [options]\n";
    return 2;
}
