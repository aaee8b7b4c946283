// tollvane-dav render: the loop played through the plug-in's own processor and preview
// synthesiser, as an offline host would, and written as a WAV file.
#include "cli/CommandOutput.h"
#include "cli/Commands.h"
#include "cli/OutputTarget.h"
#include "cli/PatternOptions.h"
#include "cli/WavStream.h"
#include "processor/BlockTiming.h"
#include "processor/Ju08StyleVoice.h"
#include "processor/PluginProcessor.h"

#include <iostream>

namespace tollvane::cli
{
namespace
{
    constexpr int kBlockSize = 512; // what a typical host hands the plug-in
    constexpr int kChannels = 2;

    // Defaults apply for every audio option the user leaves out; wavTarget holds a usable target
    // only when parsing reported no errors.
    struct RenderOptions
    {
        PatternOptions pattern;
        double bpm = 120.0;
        int sampleRate = 48000;
        int loops = 1;
        OutputTarget wavTarget;
    };

    // The host's transport as far as the plug-in uses it: a fixed tempo.
    class FixedTempoPlayHead : public juce::AudioPlayHead
    {
    public:
        explicit FixedTempoPlayHead (double tempo) : bpm (tempo) {}

        // Reports only the tempo and that the transport is playing; every other position field is
        // left unset.
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setIsPlaying (true);
            return info;
        }

    private:
        double bpm;
    };

    // Pattern options are taken first, then the audio options and --out, so that reportUnknown
    // sees only what no one claimed.
    RenderOptions parseRenderOptions (ArgumentList& arguments, UsageErrors& errors)
    {
        RenderOptions options;
        consumePatternOptions (arguments, options.pattern, errors);

        if (const auto text = arguments.takeValue ("--bpm", errors))
            if (const auto value = parseNumber ("--bpm", *text, 20.0, 400.0, errors))
                options.bpm = *value;
        if (const auto text = arguments.takeValue ("--sample-rate", errors))
            if (const auto value = parseInteger ("--sample-rate", *text, 8000, 192000, errors))
                options.sampleRate = *value;
        if (const auto text = arguments.takeValue ("--loops", errors))
            if (const auto value = parseInteger ("--loops", *text, 1, 16, errors))
                options.loops = *value;

        const auto out = arguments.takeValue ("--out", errors);
        arguments.reportUnknown (errors);

        // The missing --out message is added only when nothing else is wrong, and the output path
        // is checked only for otherwise valid arguments, so one mistake doesn't pile up unrelated
        // messages.
        if (! out && ! errors.any())
            errors.report ("nothing to write: give --out FILE.wav");
        if (out && ! errors.any())
            if (const auto target = outputTargetFor (*out, errors))
                options.wavTarget = *target;
        return options;
    }

    // Plays the loop `loops` times from its start and writes exactly that much audio, block by
    // block as it is rendered, so memory stays the same whatever the length.
    bool renderLoop (QuillfenPluginAudioProcessor& processor, const RenderOptions& options, OutputWriter& writer)
    {
        FixedTempoPlayHead playHead (options.bpm);
        processor.setPlayHead (&playHead);
        // The rate and block size are set before prepareToPlay, as a host sets them before
        // preparing.
        processor.setRateAndBufferSizeDetails (options.sampleRate, kBlockSize);
        processor.prepareToPlay (options.sampleRate, kBlockSize);

        // The same settings always give the same file.
        for (int i = 0; i < processor.previewSynth.getNumVoices(); ++i)
            if (auto* voice = dynamic_cast<Ju08StyleVoice*> (processor.previewSynth.getVoice (i)))
                voice->seedRandom (i + 1);

        // Depends on previewLengthSteps, which runRender sets by regenerating the pattern first.
        // The WAV header needs the frame count up front, so the total (one loop's length times
        // --loops) is fixed before any audio is rendered.
        const auto loopLength = loopLengthSamples (samplesPerStepFor (options.bpm, options.sampleRate), processor.previewLengthSteps.load());
        const auto totalFrames = loopLength * options.loops;
        const auto header = wavHeader (kChannels, options.sampleRate, totalFrames);
        if (! header || ! writer.write (header->data(), header->size()))
            return false;

        // Looping is turned on only for more than one pass, so a single pass plays the loop once
        // and stops.
        processor.previewLooping.store (options.loops > 1);
        processor.playPreviewPattern();

        // One block is allocated up front; each pass views it through `part`, so a total of 1000
        // frames renders as 512 then 488 without reallocating.
        juce::AudioBuffer<float> block (kChannels, kBlockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        std::vector<juce::uint8> bytes;
        bytes.reserve ((size_t) (kBlockSize * kChannels * kWavBytesPerSample));

        auto written = true;
        // Stops at the first failed write rather than rendering the rest.
        for (juce::int64 start = 0; start < totalFrames && written; start += kBlockSize)
        {
            const auto length = (int) std::min<juce::int64> (kBlockSize, totalFrames - start);
            juce::AudioBuffer<float> part (block.getArrayOfWritePointers(), kChannels, length);
            // Each block starts silent with no incoming MIDI, as the tool feeds the plug-in no
            // input.
            part.clear();
            midi.clear();
            processor.processBlock (part, midi);

            bytes.clear();
            appendPcm24 (part, length, bytes);
            written = writer.write (bytes.data(), bytes.size());
        }

        // The play head is local to this function, so the processor's pointer to it is cleared
        // before returning.
        processor.setPlayHead (nullptr);
        return written;
    }
} // namespace

void printRenderHelp (std::ostream& out)
{
    out << "usage: tollvane-dav render [pattern options] [--bpm N] [--sample-rate N] [--loops N] --out FILE.wav\n"
           "\n"
           "Generates the plug-in's loop for the given settings, plays it through the plug-in's\n"
           "preview synthesiser at the given tempo and writes the audio as a 24-bit stereo WAV file,\n"
           "exactly the loop long (times --loops).\n"
           "\n"
           "pattern options:\n"
        << patternOptionsHelp()
        << "audio:\n"
           "  --bpm N           tempo, 20 to 400 (default 120)\n"
           "  --sample-rate N   8000 to 192000 (default 48000)\n"
           "  --loops N         passes of the loop, 1 to 16; more than one plays it looping (default 1)\n"
           "  --out FILE        the WAV file to write (replaced if it exists; - for standard output)\n";
}

// Parses arguments, applies the settings, regenerates the pattern so the loop length matches them,
// then opens, renders and commits through one writer. Any failure reports the writer's first
// error, and the writer's destructor discards the unfinished temporary file.
int runRender (ArgumentList& arguments)
{
    UsageErrors errors;
    const auto options = parseRenderOptions (arguments, errors);
    if (errors.any())
        return reportUsageError ("render", errors);

    // The processor is built only after the arguments have been accepted.
    QuillfenPluginAudioProcessor processor;
    applyPatternOptions (options.pattern, processor);
    processor.regeneratePreviewPattern();

    OutputWriter writer (options.wavTarget);
    if (! writer.open() || ! renderLoop (processor, options, writer) || ! writer.commit())
    {
        std::cerr << "tollvane-dav render: " << writer.error() << "\n";
        return kExitFailure;
    }
    return kExitOk;
}
} // namespace tollvane::cli
