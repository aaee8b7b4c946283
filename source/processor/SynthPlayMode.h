#pragma once

#include <atomic>

// The play mode ("playMode" index: 0 Chord, 1 Arp, 2 Melody, 3 Mono) that synthesiser voices take
// when a note starts. Process-wide: the audio thread stores it once per block, so with several
// plug-in instances the block processed last decides the character of notes started afterwards.
extern std::atomic<int> gCurrentPlayModeForSynth;
