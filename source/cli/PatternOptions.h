#pragma once

#include "cli/CommandLine.h"

class QuillfenPluginAudioProcessor;

namespace tollvane::cli
{
// The pattern settings in the user's words and units; the defaults are the plug-in's.
struct PatternOptions
{
    float density = 65.0f; // 0..100
    float variation = 40.0f; // 0..100
    float swing = 20.0f; // 0..75
    float humanize = 35.0f; // 0..100
    int barsIndex = 0; // index into 1, 2, 4, 8, 12, 16 bars
    int key = 0; // 0 = C .. 11 = B
    int section = 0; // Verse, Chorus, Drop, Break
    int style = 0; // index; users count styles from 1
    int playMode = 2; // Chord, Arp, Melody, Mono
    int seedOffset = 0; // one press of GENERATE adds 3
    int transposeSemitones = 0; // added to every exported or played pitch
};

// Takes the pattern options out of `arguments` and stores them into `options`; bad values are
// reported to `errors`. Options it does not know are left for the caller.
void consumePatternOptions (ArgumentList& arguments, PatternOptions& options, UsageErrors& errors);

// The help text for those options, one option per line.
const char* patternOptionsHelp();

// Sets the processor's parameters, seed offset and transposition as the user would in the editor.
void applyPatternOptions (const PatternOptions& options, QuillfenPluginAudioProcessor& processor);
} // namespace tollvane::cli
