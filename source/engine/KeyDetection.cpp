#include "engine/KeyDetection.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tollvane
{
namespace
{
    using Profile = std::array<double, 12>;

    // Albrecht and Shanahan's profiles (2013), from the pitch-class durations of a corpus of
    // major- and minor-mode pieces. Of the four sets tried on the test table (Krumhansl-Kessler,
    // Temperley's, Aarden-Essen, these), only these and Temperley's got every plain case right, and
    // these by the widest margin; they also read a dorian tune as minor on its own tonic.
    const Profile kMajorProfile { 0.238, 0.006, 0.111, 0.006, 0.137, 0.094, 0.016, 0.214, 0.009, 0.080, 0.008, 0.081 };
    const Profile kMinorProfile { 0.220, 0.006, 0.104, 0.123, 0.019, 0.103, 0.012, 0.214, 0.062, 0.022, 0.061, 0.052 };

    // Pearson correlation of the heard profile with `profile` turned to `tonic`; 0 when the heard
    // profile is flat (every pitch class as long as every other points to no key at all).
    double correlation (const Profile& heard, const Profile& profile, int tonic)
    {
        double heardMean = 0.0, profileMean = 0.0;
        for (int i = 0; i < 12; ++i)
        {
            heardMean += heard[(size_t) i];
            profileMean += profile[(size_t) i];
        }
        heardMean /= 12.0;
        profileMean /= 12.0;

        double products = 0.0, heardSquares = 0.0, profileSquares = 0.0;
        for (int pc = 0; pc < 12; ++pc)
        {
            const auto h = heard[(size_t) pc] - heardMean;
            const auto p = profile[(size_t) ((pc - tonic + 12) % 12)] - profileMean;
            products += h * p;
            heardSquares += h * h;
            profileSquares += p * p;
        }
        // What is left of a flat profile is rounding noise, which must not pick a key.
        if (heardSquares <= 1.0e-15 * heardMean * heardMean)
            return 0.0;
        return products / std::sqrt (heardSquares * profileSquares);
    }
} // namespace

KeyEstimate estimateKey (const std::vector<HeardNote>& notes)
{
    KeyEstimate estimate;
    Profile heard {};
    for (const auto& note : notes)
    {
        if (note.pitch < 0 || note.pitch > 127 || ! (note.duration > 0.0) || ! std::isfinite (note.duration))
            continue;
        heard[(size_t) (note.pitch % 12)] += note.duration;
        ++estimate.notes;
    }
    for (const auto weight : heard)
        estimate.pitchClasses += weight > 0.0 ? 1 : 0;

    if (estimate.notes < kMinimumKeyNotes)
        return estimate;
    if (estimate.pitchClasses < kMinimumKeyPitchClasses)
    {
        estimate.refusal = KeyRefusal::tooFewPitchClasses;
        return estimate;
    }

    std::array<KeyCandidate, 24> keys;
    for (int tonic = 0; tonic < 12; ++tonic)
    {
        keys[(size_t) tonic] = { tonic, false, correlation (heard, kMajorProfile, tonic) };
        keys[(size_t) tonic + 12] = { tonic, true, correlation (heard, kMinorProfile, tonic) };
    }

    // Ties go to the earlier key in the list (majors before minors), so the result never depends
    // on anything but the notes.
    estimate.best = keys[0];
    for (const auto& key : keys)
        if (key.correlation > estimate.best.correlation)
            estimate.best = key;

    auto first = true;
    for (const auto& key : keys)
        if (key.generatorKey() != estimate.best.generatorKey() && (first || key.correlation > estimate.runnerUp.correlation))
        {
            estimate.runnerUp = key;
            first = false;
        }

    estimate.refusal = estimate.best.correlation - estimate.runnerUp.correlation < kKeyCorrelationMargin ? KeyRefusal::tooCloseToCall : KeyRefusal::none;
    return estimate;
}

std::string pitchClassName (int pitchClass)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return names[((pitchClass % 12) + 12) % 12];
}

std::string keyName (const KeyCandidate& key) { return pitchClassName (key.tonic) + (key.minor ? " minor" : " major"); }

std::string refusalReason (const KeyEstimate& estimate)
{
    switch (estimate.refusal)
    {
        case KeyRefusal::none:
            return {};
        case KeyRefusal::tooFewNotes:
            return "Too few notes to tell the key: " + std::to_string (estimate.notes) + " heard, at least "
                   + std::to_string (kMinimumKeyNotes) + " needed.";
        case KeyRefusal::tooFewPitchClasses:
            return "Too few different notes to tell the key: " + std::to_string (estimate.pitchClasses) + " heard, at least "
                   + std::to_string (kMinimumKeyPitchClasses) + " needed.";
        case KeyRefusal::tooCloseToCall:
            return "No clear key: " + keyName (estimate.best) + " and " + keyName (estimate.runnerUp) + " fit about equally well.";
    }
    return {};
}
} // namespace tollvane
