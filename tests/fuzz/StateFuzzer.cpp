// Feeds arbitrary bytes to setStateInformation. A blob the state reader cannot turn into XML must
// change nothing; whatever is accepted must leave every parameter finite and inside its range.
#include "processor/PluginProcessor.h"
#include "processor/StateValidation.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
QuillfenPluginAudioProcessor& processor()
{
    // Never destroyed: libFuzzer exits through exit(), after JUCE's own statics are gone.
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* instance = new QuillfenPluginAudioProcessor();
    juce::ignoreUnused (juce);
    return *instance;
}

std::vector<float> rawValues (QuillfenPluginAudioProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (dynamic_cast<juce::RangedAudioParameter*> (parameter)->convertFrom0to1 (parameter->getValue()));
    return values;
}

void check (bool condition)
{
    if (! condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = processor();
    const auto before = rawValues (p);
    const auto readable = tollvane::readStateXml (data, (int) size) != nullptr;

    p.setStateInformation (data, (int) size);

    const auto after = rawValues (p);
    if (! readable)
        check (after == before);

    for (int i = 0; i < p.getParameters().size(); ++i)
    {
        const auto& range = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[i])->getNormalisableRange();
        check (std::isfinite (after[(size_t) i]) && after[(size_t) i] >= range.start && after[(size_t) i] <= range.end);
    }
    return 0;
}
