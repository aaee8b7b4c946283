#pragma once

#include <string>
#include <vector>

namespace tollvane
{
// A note as key detection sees it: its pitch and how long it sounded (in any unit, the same for
// every note of one estimate). How hard it was struck does not count: on the test table weighting
// by velocity changed no answer, and a soft passing note is no less in the key.
struct HeardNote
{
    int pitch = 60;
    double duration = 1.0;
};

// One of the 24 major and minor keys with the correlation of its profile with what was heard.
struct KeyCandidate
{
    int tonic = 0; // pitch class, 0 = C
    bool minor = true;
    double correlation = 0.0;

    // The generator's keys are all natural minor: a major key gives its relative minor.
    int generatorKey() const noexcept { return minor ? tonic : (tonic + 9) % 12; }
};

enum class KeyRefusal
{
    none,
    tooFewNotes,
    tooFewPitchClasses,
    tooCloseToCall
};

struct KeyEstimate
{
    KeyRefusal refusal = KeyRefusal::tooFewNotes;
    KeyCandidate best;
    // The best key that would set a different generator key (a relative major or minor of the best
    // sets the same one, so it is no rival).
    KeyCandidate runnerUp;
    int notes = 0; // notes that counted (positive duration, pitch 0..127)
    int pitchClasses = 0; // distinct pitch classes among them

    bool found() const noexcept { return refusal == KeyRefusal::none; }
};

inline constexpr int kMinimumKeyNotes = 8;
inline constexpr int kMinimumKeyPitchClasses = 4;
// Best and runner-up closer than this are too close to call. On the test table every right answer
// led by 0.12 or more, and the chromatic and whole-tone lines (which point to no key) by 0.
inline constexpr double kKeyCorrelationMargin = 0.05;

// Correlates the weighted pitch-class profile of `notes` with the major and minor key profiles of
// all 24 keys and picks the best, or refuses when there is too little to go on.
KeyEstimate estimateKey (const std::vector<HeardNote>& notes);

// "D minor", "A# major": the framework's sharp note names, as the KEY box shows them.
std::string keyName (const KeyCandidate& key);
std::string pitchClassName (int pitchClass);

// Why an estimate was refused, for the musician; empty when it was not.
std::string refusalReason (const KeyEstimate& estimate);
} // namespace tollvane
