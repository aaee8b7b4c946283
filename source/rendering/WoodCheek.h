#pragma once

#include <juce_graphics/juce_graphics.h>

// One wooden side cheek of the window. `texture` is the wood image (mirrored for the right
// cheek); a null image gives a plain light-to-dark wood gradient instead.
void drawWoodCheek (juce::Graphics& g, juce::Rectangle<int> r, bool isLeft, const juce::Image& texture);
