#pragma once

#include <algorithm>
#include <array>

namespace tollvane
{
// A value shifted by a per-mode amount and then held inside that mode's range.
struct ShiftAndClamp
{
    float shift, lowest, highest;

    float apply (float value) const noexcept { return std::clamp (value + shift, lowest, highest); }
};

// How each play mode colours the preview voice: the same voice becomes a dark pad for chords, a
// bright pluck for arpeggios, a middle ground for melodies and a round, centred bass for mono lines.
struct PlayModeCharacter
{
    float cutoffScale;
    ShiftAndClamp resonance, sawLevel, pulseLevel, subLevel;
    float noiseScale;
    float ampAttackScale, ampDecayScale, ampSustainScale, ampReleaseScale;
    float filterAttackScale, filterDecayScale, filterReleaseScale;
    float filterEnvelopeAmountHz;
    float lfoToCutoffHz;
    float drive;
    float pwmDepth;
    float outputGainScale;
    bool centred;
    float lowestCutoffHz, highestCutoffHz;
};

inline constexpr int kNumPlayModes = 4;
inline constexpr int kMonoPlayMode = 3;

// Indexed by the "playMode" choice: Chord, Arp, Melody, Mono.
inline constexpr std::array<PlayModeCharacter, kNumPlayModes> kPlayModeCharacters { {
    { 0.78f, { -0.03f, 0.07f, 0.16f }, { 0.12f, 0.56f, 0.78f }, { -0.06f, 0.1f, 0.25f }, { 0.09f, 0.3f, 0.48f }, 0.6f, 1.3f, 1.15f, 1.05f, 1.45f, 1.15f, 1.2f, 1.4f, 3000.0f, 55.0f, 1.18f, 0.12f, 1.08f, false, 70.0f, 6200.0f },
    { 1.32f, { 0.08f, 0.14f, 0.3f }, { -0.09f, 0.36f, 0.56f }, { 0.12f, 0.28f, 0.46f }, { -0.1f, 0.12f, 0.24f }, 0.5f, 0.4f, 0.58f, 0.74f, 0.55f, 0.45f, 0.58f, 0.6f, 5200.0f, 120.0f, 1.04f, 0.23f, 0.92f, false, 70.0f, 7600.0f },
    { 1.02f, { 0.01f, 0.11f, 0.22f }, { 0.03f, 0.48f, 0.66f }, { 0.02f, 0.18f, 0.34f }, { -0.02f, 0.2f, 0.34f }, 0.65f, 0.75f, 0.88f, 0.92f, 0.82f, 0.75f, 0.9f, 0.82f, 4400.0f, 95.0f, 1.12f, 0.18f, 1.0f, false, 70.0f, 6200.0f },
    { 0.62f, { -0.04f, 0.06f, 0.14f }, { -0.06f, 0.42f, 0.58f }, { -0.12f, 0.06f, 0.18f }, { 0.18f, 0.44f, 0.62f }, 0.35f, 0.58f, 0.78f, 1.02f, 0.78f, 0.55f, 0.74f, 0.82f, 2600.0f, 35.0f, 1.3f, 0.08f, 1.12f, true, 45.0f, 6200.0f },
} };

inline const PlayModeCharacter& playModeCharacter (int playMode) noexcept
{
    return kPlayModeCharacters[(size_t) std::clamp (playMode, 0, kNumPlayModes - 1)];
}
} // namespace tollvane
