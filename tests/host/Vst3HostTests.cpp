/*
 * Checks the built instrument as JUCE's VST3 hosting presents it: name, vendor, category, MIDI and
 * channel shape, and the eleven plug-in parameters in order with their IDs, names, defaults and
 * step counts. It also checks which bus layouts are accepted, and that state saved from one
 * instance restores into a fresh one. Each test loads its own instances through loadBuiltVst3.
 */
#include "Vst3HostFixture.h"

#include <gtest/gtest.h>

namespace
{
struct HostedParameterExpectation
{
    const char* id;
    const char* name;
    // On the host's 0 to 1 scale, not in the parameter's own units.
    float defaultNormalised;
    int numSteps;
};

// Float parameters report the host's default step count; choices report one step per choice.
const int continuous = juce::AudioProcessor::getDefaultNumParameterSteps();

// The rows must follow the plug-in's parameter order, since the test matches them by index.
// Swing's default is 20 on its 0 to 75 range, which gives 20/75 ≈ 0.267. Mode's third of four
// choices gives 2/3.
const HostedParameterExpectation kHostedParameters[] = {
    { "density", "Density", 0.65f, continuous },
    { "swing", "Swing", 20.0f / 75.0f, continuous },
    { "humanize", "Humanize", 0.35f, continuous },
    { "fillLength", "Bar Length", 0.0f, 6 },
    { "key", "Key", 0.0f, 12 },
    { "section", "Section", 0.0f, 4 },
    { "style", "Style", 0.0f, 6 },
    { "playMode", "Mode", 2.0f / 3.0f, 4 },
    { "variation", "Variation", 0.4f, continuous },
    { "velocity", "Velocity", 0.8f, continuous },
    { "audioBypass", "Use Track Audio", 0.0f, 2 },
};

// JUCE's VST3 wrapper derives each parameter's numeric ID from a hash of its text ID.
juce::String vst3IdFor (const char* id) { return juce::String ((int) (juce::String (id).hashCode() & 0x7fffffff)); }

// Reads the first count parameters' normalised values, in index order.
std::vector<float> normalisedValues (juce::AudioPluginInstance& plugin, size_t count)
{
    std::vector<float> values;
    for (size_t i = 0; i < count; ++i)
        values.push_back (plugin.getParameters()[(int) i]->getValue());
    return values;
}
} // namespace

TEST (Vst3Host, LoadsWithNameAndMidiShape)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr) << "could not load " << TOLLVANE_VST3_PATH;

    EXPECT_EQ (plugin->getName(), juce::String ("Tollvane Dav"));
    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (description.version, juce::String ("0.1.0"));
    EXPECT_EQ (description.manufacturerName, juce::String ("Brasket"));
    EXPECT_EQ (description.category, juce::String ("Instrument|Generator")) << "the categories hosts sort the plug-in by";
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
}

TEST (Vst3Host, ExposesTheElevenParameters)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr);

    // After ours come the wrapper's own: the controller-to-parameter mapping that carries MIDI
    // control changes (for MIDI learn) through VST3, and the host bypass.
    const auto& parameters = plugin->getParameters();
    // At least, not exactly, the expected count, because the wrapper's own parameters follow.
    ASSERT_GE (parameters.size(), (int) std::size (kHostedParameters));

    for (int i = 0; i < (int) std::size (kHostedParameters); ++i)
    {
        const auto& expected = kHostedParameters[i];
        SCOPED_TRACE (expected.id);
        // The cast gives access to getParameterID; any other parameter type yields null and fails
        // the test.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[i]);
        ASSERT_NE (hosted, nullptr);
        EXPECT_EQ (hosted->getParameterID(), vst3IdFor (expected.id));
        EXPECT_EQ (hosted->getName (64), juce::String (expected.name));
        EXPECT_NEAR (hosted->getDefaultValue(), expected.defaultNormalised, 1.0e-6);
        EXPECT_NEAR (hosted->getValue(), expected.defaultNormalised, 1.0e-6);
        EXPECT_EQ (hosted->getNumSteps(), expected.numSteps);
        EXPECT_TRUE (hosted->isAutomatable());
    }

    // Ranges as the host displays them: the ends of each range in the parameter's own units.
    EXPECT_EQ (parameters[0]->getText (1.0f, 16), juce::String ("100.00"));
    // Index 1 is swing, whose top end is 75; index 4 is the key, whose last choice is B; index 7
    // is mode, whose first choice is Chord.
    EXPECT_EQ (parameters[1]->getText (1.0f, 16), juce::String ("75.00"));
    EXPECT_EQ (parameters[4]->getText (1.0f, 16), juce::String ("B"));
    EXPECT_EQ (parameters[7]->getText (0.0f, 16), juce::String ("Chord"));
}

TEST (Vst3Host, NegotiatesOnlyMatchingMonoOrStereoLayouts)
{
    auto plugin = loadBuiltVst3();
    ASSERT_NE (plugin, nullptr);

    using Set = juce::AudioChannelSet;
    // Only matching mono-to-mono or stereo-to-stereo layouts are accepted; mono into stereo and
    // 5.1 are refused.
    const std::tuple<Set, Set, bool> cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };
    for (const auto& [in, out, accepted] : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), accepted) << in.getDescription() << " -> " << out.getDescription();
    }
}

TEST (Vst3Host, StateRoundTripsThroughTheHost)
{
    auto source = loadBuiltVst3();
    ASSERT_NE (source, nullptr);
    // Each value differs from that parameter's default in kHostedParameters, so a restore that
    // left defaults in place would fail.
    const float settings[] = { 0.1f, 0.9f, 1.0f, 0.6f, 9.0f / 11.0f, 1.0f, 0.4f, 1.0f / 3.0f, 0.25f, 0.5f, 1.0f };
    for (int i = 0; i < (int) std::size (settings); ++i)
        source->getParameters()[i]->setValueNotifyingHost (settings[i]);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto restored = loadBuiltVst3();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    // The comparison uses what the source reports after being set, not the raw settings, so only
    // the round trip is tested.
    const auto expected = normalisedValues (*source, std::size (settings));
    const auto actual = normalisedValues (*restored, std::size (settings));
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1.0e-6) << "parameter " << i;
}
