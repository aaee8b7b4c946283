/*
 * Checks the processor's outward shape from a test: that it declares eleven parameters with the
 * ids, names, ranges, defaults and choice lists in kParameters, and that it reports the expected
 * identity and bus layouts. The state tests round-trip a blob and inspect its header and XML. They
 * also feed hand-built blobs through setStateInformation: damaged input must leave parameters and
 * playback untouched, while a readable blob clamps values, resets absent parameters and rewinds
 * playback. rawValues reads values in table order, so two processors compare element by element.
 */
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// One row per parameter in declaration order; minimum, maximum and default are raw values, not
// normalised ones.
struct ParameterExpectation
{
    const char* id;
    const char* name;
    float minimum, maximum, defaultValue;
};

const ParameterExpectation kParameters[] = {
    { "density", "Density", 0, 100, 65 },
    { "swing", "Swing", 0, 75, 20 },
    { "humanize", "Humanize", 0, 100, 35 },
    { "fillLength", "Bar Length", 0, 5, 0 },
    { "key", "Key", 0, 11, 0 },
    { "section", "Section", 0, 3, 0 },
    { "style", "Style", 0, 5, 0 },
    { "playMode", "Mode", 0, 3, 2 },
    { "variation", "Variation", 0, 100, 40 },
    { "velocity", "Velocity", 0, 100, 80 },
    { "audioBypass", "Use Track Audio", 0, 1, 0 },
};

// Converts the raw value into the parameter's 0..1 range before setting it, so density 42 on its
// 0..100 range is set as 0.42.
void setRaw (QuillfenPluginAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

std::vector<float> rawValues (QuillfenPluginAudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto& expected : kParameters)
        values.push_back (processor.apvts.getRawParameterValue (expected.id)->load());
    return values;
}
} // namespace

TEST (ProcessorShell, DeclaresTheElevenParametersInOrderWithRangesAndDefaults)
{
    QuillfenPluginAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Eleven parameters are expected, and the loop below checks them by index, so the table's
    // order must match the declaration order.
    ASSERT_EQ (parameters.size(), (int) std::size (kParameters));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = kParameters[i];
        // Each parameter must be a ranged parameter, since the id, name and range checks below
        // need that interface.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (expected.id);
        EXPECT_EQ (parameter->paramID, juce::String (expected.id));
        EXPECT_EQ (parameter->getName (64), juce::String (expected.name));
        EXPECT_EQ (parameter->getNormalisableRange().start, expected.minimum);
        EXPECT_EQ (parameter->getNormalisableRange().end, expected.maximum);
        EXPECT_EQ (processor.apvts.getRawParameterValue (expected.id)->load(), expected.defaultValue);
        // A skew of 1 means the range maps linearly onto 0..1.
        EXPECT_EQ (parameter->getNormalisableRange().skew, 1.0f);
    }

    auto* key = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("key"));
    EXPECT_EQ (key->choices.joinIntoString (","), "C,C#,D,D#,E,F,F#,G,G#,A,A#,B");
    auto* bars = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("fillLength"));
    EXPECT_EQ (bars->choices.joinIntoString (","), "1 Bar,2 Bars,4 Bars,8 Bars,12 Bars,16 Bars");
    auto* mode = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("playMode"));
    EXPECT_EQ (mode->choices.joinIntoString (","), "Chord,Arp,Melody,Mono");
}

TEST (ProcessorShell, ReportsIdentityAndMidiShape)
{
    QuillfenPluginAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("Tollvane Dav"));
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_FALSE (processor.getProgramName (0).isEmpty()); // hosts list the one program by name
    EXPECT_EQ (processor.getBus (true, 0)->getName(), juce::String ("Input"));
    EXPECT_EQ (processor.getBus (false, 0)->getName(), juce::String ("Output"));
    EXPECT_EQ (processor.statusText, juce::String ("Ready"));
}

// Accepted layouts are matching mono or stereo pairs, or a disabled input feeding mono or stereo;
// any mismatch, surround set or disabled output is rejected.
TEST (ProcessorShell, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out;
        bool accepted;
    };
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::disabled(), Set::stereo(), true },
        { Set::disabled(), Set::mono(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::disabled(), Set::quadraphonic(), false },
        { Set::stereo(), Set::disabled(), false },
    };

    QuillfenPluginAudioProcessor processor;
    for (const auto& c : cases)
    {
        // Each case builds a one-input, one-output layout, and the streamed message names the
        // failing pair.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (ProcessorState, RoundTripReproducesEveryParameter)
{
    QuillfenPluginAudioProcessor source;
    const std::pair<const char*, float> changes[] = {
        { "density", 12.5f }, { "swing", 55 }, { "humanize", 100 }, { "fillLength", 4 }, { "key", 9 }, { "section", 2 }, { "style", 5 }, { "playMode", 1 }, { "variation", 73.25f }, { "velocity", 20 }, { "audioBypass", 1 }
    };
    for (const auto& [id, value] : changes)
        setRaw (source, id, value);

    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    QuillfenPluginAudioProcessor restored;
    // Playback is set running on the receiving processor so the checks below show that loading the
    // state stops and rewinds it.
    restored.previewPlaying = true;
    restored.previewPositionSamples = 1234;
    restored.setStateInformation (blob.getData(), (int) blob.getSize());

    // All eleven raw values, including fractional ones such as 12.5 and 73.25, must survive the
    // trip.
    EXPECT_EQ (rawValues (restored), rawValues (source));
    EXPECT_FALSE (restored.previewPlaying.load());
    EXPECT_EQ (restored.previewPositionSamples.load(), 0);
    EXPECT_EQ (restored.previewProgress.load(), 0.0f);
}

TEST (ProcessorState, BlobIsBinaryXmlWithOneParamPerParameter)
{
    QuillfenPluginAudioProcessor processor;
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);

    // Nine bytes is the smallest blob that holds the four-byte magic, the four-byte length and at
    // least one byte of text.
    ASSERT_GT (blob.getSize(), 9u);
    const auto* bytes = static_cast<const char*> (blob.getData());
    EXPECT_EQ (std::string (bytes, 4), "VC2!");

    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMETERS"));

    // One PARAM per parameter; the session's work rides beside them in its own sections.
    juce::StringArray ids;
    // Any child other than PARAM must be one of the two session sections; the ids collected here
    // are then matched against the table.
    for (auto* child : xml->getChildIterator())
    {
        if (child->hasTagName ("PARAM"))
            ids.add (child->getStringAttribute ("id"));
        else
            EXPECT_TRUE (child->hasTagName ("WORK") || child->hasTagName ("CAPTURE")) << child->getTagName();
    }
    EXPECT_EQ (ids.size(), 11);
    for (const auto& expected : kParameters)
        EXPECT_TRUE (ids.contains (expected.id)) << expected.id;
    // playMode defaults to 2, so a fresh processor saves that value.
    EXPECT_EQ (xml->getChildByAttribute ("id", "playMode")->getDoubleAttribute ("value"), 2.0);
}

namespace
{
// Lays out a state blob by hand: four magic bytes, the length as four bytes in the machine's own
// byte order, then the text with no terminator; blobWithHeader ("VC2!", 4, "") is eight bytes
// whose length field promises four bytes that are absent.
juce::MemoryBlock blobWithHeader (const char* magic, juce::uint32 length, const std::string& text)
{
    juce::MemoryBlock blob (magic, 4);
    blob.append (&length, 4);
    blob.append (text.data(), text.size());
    return blob;
}

// The length counts an added terminating null, so a 10-character XML gives a length of 11 and a
// 19-byte blob.
juce::MemoryBlock blobForXml (const std::string& xml) { return blobWithHeader ("VC2!", (juce::uint32) xml.size() + 1, xml + '\0'); }
} // namespace

TEST (ProcessorState, IgnoresDamagedBlobs)
{
    // Well-formed XML, used where only the header is at fault.
    const std::string goodXml = R"(<PARAMETERS><PARAM id="density" value="3"/></PARAMETERS>)";
    const std::pair<const char*, juce::MemoryBlock> blobs[] = {
        { "empty", juce::MemoryBlock() },
        { "eight bytes", blobWithHeader ("VC2!", 4, "") },
        { "wrong magic", blobWithHeader ("VC3!", (juce::uint32) goodXml.size(), goodXml) },
        { "zero length", blobWithHeader ("VC2!", 0, goodXml) },
        { "unparsable xml", blobForXml ("<PARAMETERS><PARAM id=\"density\" value=") },
        { "not xml at all", blobForXml ("density=3") },
        { "text value", blobForXml (R"(<PARAMETERS><PARAM id="density" value="banana"/></PARAMETERS>)") },
        { "empty value", blobForXml (R"(<PARAMETERS><PARAM id="swing" value=""/></PARAMETERS>)") },
        { "nan value", blobForXml (R"(<PARAMETERS><PARAM id="key" value="nan"/></PARAMETERS>)") },
        { "infinite value", blobForXml (R"(<PARAMETERS><PARAM id="velocity" value="1e999"/></PARAMETERS>)") },
        // The framework's reader overflows on this exponent (here to 0, so the value read 1).
        { "exponent too long to read", blobForXml (R"(<PARAMETERS><PARAM id="key" value="1e4294967296"/></PARAMETERS>)") },
        // Markup our writer never produces; the first used to hang the XML parser.
        { "processing instruction", blobForXml ("<PARAMETERS>\r\n  <?x ?>\r\n<PARAM id=\"key\" value=\"1\"/></PARAMETERS>") },
        { "comment", blobForXml ("<PARAMETERS><!-- x --><PARAM id=\"key\" value=\"1\"/></PARAMETERS>") },
        // Lead bytes that promise more bytes than follow used to send the XML parser past the text.
        { "invalid utf-8", blobWithHeader ("VC2!", 54, "<PARAMETERS><PARAM id=\"key\" value=\"11\xb8\xb8\xb8\xb8\x1f\xff\xff\xff\xff\xff\xff\xff\xffVC2!") },
    };

    for (const auto& [name, blob] : blobs)
    {
        SCOPED_TRACE (name);
        QuillfenPluginAudioProcessor processor;
        // Density 42 and running playback differ from a fresh processor's state, so any partial
        // load or reset of either would show.
        setRaw (processor, "density", 42);
        processor.previewPlaying = true;
        const auto before = rawValues (processor);

        processor.setStateInformation (blob.getData(), (int) blob.getSize());

        // Rejection must be total: no parameter changes and playback keeps running.
        EXPECT_EQ (rawValues (processor), before);
        EXPECT_TRUE (processor.previewPlaying.load());
    }
}

TEST (ProcessorState, LengthLargerThanTheBlobReadsOnlyWhatIsThere)
{
    // The stored length claims more text than the blob holds: only the bytes present are read.
    const std::string xml = R"(<PARAMETERS><PARAM id="density" value="7"/></PARAMETERS>)";
    // The length field claims 100000 bytes but the blob holds only the XML, with no terminator,
    // and that XML is still read.
    const auto blob = blobWithHeader ("VC2!", 100000, xml);
    QuillfenPluginAudioProcessor processor;
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (processor.apvts.getRawParameterValue ("density")->load(), 7.0f);

    // Twenty characters cut the XML mid-tag, so it fails to parse and density keeps its default of
    // 65.
    const auto truncated = blobWithHeader ("VC2!", 100000, xml.substr (0, 20));
    QuillfenPluginAudioProcessor untouched;
    untouched.setStateInformation (truncated.getData(), (int) truncated.getSize());
    EXPECT_EQ (untouched.apvts.getRawParameterValue ("density")->load(), 65.0f);
}

TEST (ProcessorState, OutOfRangeNumbersAreClampedAndMissingParametersReturnToDefault)
{
    // density 500 is above its 0..100 range and the unknown id matches no parameter; swing is
    // absent from the blob.
    const auto blob = blobForXml (R"(<PARAMETERS><PARAM id="density" value="500"/><PARAM id="unknown" value="x"/></PARAMETERS>)");
    QuillfenPluginAudioProcessor processor;
    setRaw (processor, "swing", 55);
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    // The out-of-range value is clamped to the maximum, 100.
    EXPECT_EQ (processor.apvts.getRawParameterValue ("density")->load(), 100.0f);
    // swing was set to 55 before loading, but a parameter missing from a readable blob returns to
    // its default of 20.
    EXPECT_EQ (processor.apvts.getRawParameterValue ("swing")->load(), 20.0f);
}

TEST (ProcessorShell, PrepareToPlayRewindsPlayback)
{
    QuillfenPluginAudioProcessor processor;
    processor.previewPositionSamples = 5000;
    processor.prepareToPlay (96000.0, 256);
    EXPECT_EQ (processor.previewPositionSamples.load(), 0);
    EXPECT_EQ (processor.currentSampleRate, 96000.0);
}
