#include "engine/KeyDetection.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tollvane
{
namespace
{
    using Profile = std::array<double, 12>;

    struct ProfilePair
    {
        Profile major, minor;
    };

    // Candidate sets while the test table chooses one (EVALUATION ONLY).
    const ProfilePair kKrumhanslKessler { { 6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88 },
                                          { 6.33, 2.68, 3.52, 5.38, 2.60, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17 } };
    const ProfilePair kTemperley { { 0.748, 0.060, 0.488, 0.082, 0.670, 0.460, 0.096, 0.715, 0.104, 0.366, 0.057, 0.400 },
                                   { 0.712, 0.084, 0.474, 0.618, 0.049, 0.460, 0.105, 0.747, 0.404, 0.067, 0.133, 0.330 } };
    const ProfilePair kAardenEssen { { 17.7661, 0.145624, 14.9265, 0.160186, 19.8049, 11.3587, 0.291248, 22.062, 0.145624, 8.15494, 0.232998, 4.95122 },
                                     { 18.2648, 0.737619, 14.0499, 16.8599, 0.702494, 14.4362, 0.702494, 18.6161, 4.56621, 1.93186, 7.37619, 1.75623 } };
    const ProfilePair kAlbrechtShanahan { { 0.238, 0.006, 0.111, 0.006, 0.137, 0.094, 0.016, 0.214, 0.009, 0.080, 0.008, 0.081 },
                                          { 0.220, 0.006, 0.104, 0.123, 0.019, 0.103, 0.012, 0.214, 0.062, 0.022, 0.061, 0.052 } };
} // namespace

int gProfileChoice = 0;
bool gUseVelocity = false;

namespace
{
    const ProfilePair& chosenProfiles()
    {
        switch (gProfileChoice)
        {
            case 1:
                return kTemperley;
            case 2:
                return kAardenEssen;
            case 3:
                return kAlbrechtShanahan;
            default:
                return kKrumhanslKessler;
        }
    }

    // Pearson correlation of the heard profile with `profile` turned to `tonic`; 0 when either
    // is flat (a flat profile points to no key at all).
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
        const auto scale = std::sqrt (heardSquares * profileSquares);
        return scale > 1.0e-12 * (1.0 + heardSquares) ? products / scale : 0.0;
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
        const auto loudness = gUseVelocity ? (double) std::clamp (note.velocity, 0.05f, 1.0f) : 1.0;
        heard[(size_t) (note.pitch % 12)] += note.duration * loudness;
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
        keys[(size_t) tonic] = { tonic, false, correlation (heard, chosenProfiles().major, tonic) };
        keys[(size_t) tonic + 12] = { tonic, true, correlation (heard, chosenProfiles().minor, tonic) };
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
