#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // Editors opened by tests ask no update service on their own (a check still running when the
    // process ends would outlive it); the update check's tests hand it their own addresses.
    ::setenv ("TOLLVANE_NO_UPDATE_CHECK", "1", 0);

    // The parameter tree and the synthesiser expect JUCE's message machinery to exist.
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
