#include "processor/PatternParameterFollower.h"

#include "processor/PluginProcessor.h"

namespace
{
// Positions in the followed list.
constexpr size_t kVariation = 1;
constexpr size_t kGeneratorInputs = 9; // density .. playMode
constexpr std::array<size_t, 4> kTransformInputs { 0, 1, 5, 9 }; // density, variation, key, velocity
} // namespace

PatternParameterFollower::PatternParameterFollower (QuillfenPluginAudioProcessor& processorToFollow)
    : processor (processorToFollow)
{
    for (size_t i = 0; i < kFollowedIds.size(); ++i)
        rawValues[i] = processor.apvts.getRawParameterValue (kFollowedIds[i]);
    generatedFrom = captureKnobsSeen = currentValues();

    for (auto* parameter : processor.getParameters())
        parameter->addListener (this);
    startTimer (tickIntervalMs);
}

PatternParameterFollower::~PatternParameterFollower()
{
    stopTimer();
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (this);
}

void PatternParameterFollower::loopBuildStarts() { generatedFrom = currentValues(); }

void PatternParameterFollower::captureTransformStarts() { captureKnobsSeen = currentValues(); }

PatternParameterFollower::Values PatternParameterFollower::currentValues() const
{
    Values values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = rawValues[i] != nullptr ? rawValues[i]->load() : 0.0f;
    return values;
}

bool PatternParameterFollower::generatedLoopIsStale (const Values& now) const
{
    for (size_t i = 0; i < kGeneratorInputs; ++i)
    {
        // LOCK holds the variation the loop was made with.
        if (i == kVariation && processor.variationLocked.load())
            continue;
        if (now[i] != generatedFrom[i])
            return true;
    }
    return false;
}

bool PatternParameterFollower::captureKnobsMoved (const Values& now) const
{
    for (auto i : kTransformInputs)
        if (now[i] != captureKnobsSeen[i])
            return true;
    return false;
}

void PatternParameterFollower::followSettledParameters()
{
    // Gestures come only from the editor's knobs, held by the mouse.
    for (auto& gesture : gestureHeld)
        if (gesture.load())
            return;

    // A value that moved since the last tick may still be moving: wait for a tick without change.
    if (movedSinceLastTick.exchange (false))
        return;

    const auto now = currentValues();
    const auto captureIsSource = processor.activeNoteSource.load() == 1;

    if (generatedLoopIsStale (now))
    {
        // As with the knobs: the generated loop restarts from a stop, a capture plays on.
        if (! captureIsSource && processor.previewPlaying.load())
            processor.stopPreviewPattern();
        processor.regeneratePreviewPattern();
    }

    if (captureKnobsMoved (now))
    {
        if (captureIsSource)
            processor.applyTransformToCapture();
        captureKnobsSeen = now;
    }
}

void PatternParameterFollower::forgetHeldKnobs() noexcept
{
    for (auto& gesture : gestureHeld)
        gesture.store (false);
}

void PatternParameterFollower::parameterValueChanged (int, float) { movedSinceLastTick.store (true); }

void PatternParameterFollower::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (parameterIndex >= 0 && (size_t) parameterIndex < gestureHeld.size())
        gestureHeld[(size_t) parameterIndex].store (gestureIsStarting);
}
