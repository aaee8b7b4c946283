#pragma once

#include <juce_graphics/juce_graphics.h>

// A groove cut between two panels: a dark centre line with a light line on one side and a softer
// dark one on the other. A vertical groove fades in from its top.
void drawSectionDivider (juce::Graphics& g, juce::Rectangle<int> r, bool vertical);
