#pragma once

#include "processor/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

class QuillfenPluginAudioProcessor;

// Keeps what plays, shows and exports in step with the parameters, whatever moved them: host
// automation, a learned controller, a host's generic editor. A change only raises a flag (it may
// come on the audio thread); on the message thread, once the values have held still for one tick
// and no knob is held by the mouse, the generated loop is rebuilt when it was made from other
// values, and the capture transform re-run when its knobs moved while the capture is the source
// (a fresh capture plays as recorded until they move, as with the knobs). It runs with or without
// an editor open.
class PatternParameterFollower : private juce::AudioProcessorParameter::Listener,
                                 private juce::Timer
{
public:
    static constexpr int tickIntervalMs = 83;

    explicit PatternParameterFollower (QuillfenPluginAudioProcessor& processorToFollow);
    ~PatternParameterFollower() override;

    // The processor reports each build before it reads the parameters, so a build someone else
    // made is not repeated, and a value that moves during a build is followed on a later tick.
    void loopBuildStarts();
    void captureTransformStarts();

    // One tick: rebuilds at most once, and only from settled values.
    void followSettledParameters();

    // The editor closing: a knob it held when it went ends no gesture, and must hold nothing back.
    void forgetHeldKnobs() noexcept;

private:
    // The generator's nine inputs, then velocity, which only the capture transform reads.
    static constexpr std::array<const char*, 10> kFollowedIds { tollvane::ParameterIds::density, tollvane::ParameterIds::variation, tollvane::ParameterIds::swing, tollvane::ParameterIds::humanize, tollvane::ParameterIds::fillLength, tollvane::ParameterIds::key, tollvane::ParameterIds::section, tollvane::ParameterIds::style, tollvane::ParameterIds::playMode, tollvane::ParameterIds::velocity };
    using Values = std::array<float, kFollowedIds.size()>;

    Values currentValues() const;
    bool generatedLoopIsStale (const Values& now) const;
    bool captureKnobsMoved (const Values& now) const;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void timerCallback() override { followSettledParameters(); }

    QuillfenPluginAudioProcessor& processor;
    std::array<std::atomic<float>*, kFollowedIds.size()> rawValues {};
    std::atomic<bool> movedSinceLastTick { false };
    // Indexed by the parameter's index in the processor; only the editor's knobs start gestures.
    std::array<std::atomic<bool>, 16> gestureHeld {};
    Values generatedFrom {}, captureKnobsSeen {};
};
