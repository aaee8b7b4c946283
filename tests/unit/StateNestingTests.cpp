// A state blob that nests deeply (a hostile project or preset file) is ignored like any damaged
// blob, before the recursive XML parser can run out of stack on it; shallow extra levels still load.
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
juce::MemoryBlock blobForXml (const std::string& xml)
{
    const auto length = (juce::uint32) xml.size() + 1;
    juce::MemoryBlock blob ("VC2!", 4);
    blob.append (&length, 4);
    blob.append (xml.c_str(), xml.size() + 1);
    return blob;
}

std::string repeated (const std::string& piece, int times)
{
    std::string text;
    text.reserve (piece.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The parameters with density at 7, and an unknown child holding `extraLevels` more nested levels.
std::string stateNesting (int extraLevels)
{
    return "<PARAMETERS><PARAM id=\"density\" value=\"7\"/><X>" + repeated ("<X>", extraLevels - 1)
           + repeated ("</X>", extraLevels) + "</PARAMETERS>";
}

struct NestingCase
{
    const char* name;
    std::string xml;
    bool loads;
};
} // namespace

TEST (StateNesting, DeepBlobsAreIgnoredAndShallowOnesLoad)
{
    const NestingCase cases[] = {
        { "eight levels", stateNesting (7), true },
        { "nine levels", stateNesting (8), false },
        { "100,000 levels", stateNesting (100000), false },
        { "100,000 open elements", "<PARAMETERS><PARAM id=\"density\" value=\"7\"/>" + repeated ("<X>", 100000), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuillfenPluginAudioProcessor processor;
        auto* density = processor.apvts.getParameter ("density");
        density->setValueNotifyingHost (density->convertTo0to1 (42.0f));
        processor.previewPlaying = true;

        const auto blob = blobForXml (c.xml);
        processor.setStateInformation (blob.getData(), (int) blob.getSize());

        EXPECT_EQ (processor.apvts.getRawParameterValue ("density")->load(), c.loads ? 7.0f : 42.0f);
        EXPECT_EQ (processor.previewPlaying.load(), ! c.loads);
    }
}
