#include "processor/SynthPlayMode.h"

// Melody, the parameter's default, until the first block stores the real value.
std::atomic<int> gCurrentPlayModeForSynth { 2 };
