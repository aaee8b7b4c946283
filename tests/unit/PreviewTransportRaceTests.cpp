// PLAY and STOP made while a block is running on the audio thread: whatever moment they land at,
// a PLAY starts from step 0 and is never cancelled by the end of the pass the block was playing,
// and a STOP leaves the clock and the progress at 0 once the next block has run.
#include "unit/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

using tollvane::NoteList;

namespace
{
constexpr int kBlock = 512;
constexpr juce::int64 kLoop = 16 * 6000; // 16 steps at 120 BPM and 48 kHz

// Many notes far from the loop end: every block walks them all, so a block spends most of its time
// between reading the transport and storing its advance, where a PLAY or STOP can land.
NoteList notesAwayFromTheLoopEnd()
{
    NoteList notes;
    for (int i = 0; i < 1000; ++i)
        notes.push_back ({ i % 12, 1, 40 + i % 40, 0.5f });
    return notes;
}

// An audio thread that runs exactly one block each time it is told to.
class OneBlockThread
{
public:
    explicit OneBlockThread (tollvane::test::HostLoop& h) : host (h), worker ([this]
                                                                              { run(); }) {}

    ~OneBlockThread()
    {
        quit.store (true);
        worker.join();
    }

    // Returns once the block is about to start, so that the caller's delay counts from there.
    void start()
    {
        entered.store (false);
        go.store (true);
        while (! entered.load())
        {
        }
    }

    void waitUntilDone()
    {
        while (go.load())
            std::this_thread::yield();
    }

private:
    void run()
    {
        while (! quit.load())
        {
            if (! go.load())
            {
                std::this_thread::yield();
                continue;
            }
            entered.store (true);
            host.process();
            go.store (false);
        }
    }

    tollvane::test::HostLoop& host;
    std::atomic<bool> go { false }, entered { false }, quit { false };
    std::thread worker;
};

void spinFor (std::chrono::nanoseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end)
    {
    }
}
} // namespace

TEST (PreviewTransportRace, PlayAndStopDuringABlockAreNeverUndoneByIt)
{
    enum class Action
    {
        play,
        stop
    };
    struct Case
    {
        const char* name;
        bool looping;
        juce::int64 position; // where the running block starts
        Action action;
    };
    const Case cases[] = {
        { "PLAY during the last block of a one-shot pass", false, kLoop - 100, Action::play },
        { "PLAY during a looping pass", true, kLoop / 2, Action::play },
        { "STOP during a looping pass", true, kLoop / 2, Action::stop },
        { "STOP during the last block of a one-shot pass", false, kLoop - 100, Action::stop },
    };

    QuillfenPluginAudioProcessor processor;
    tollvane::test::HostLoop host (processor, 48000.0, kBlock);
    tollvane::test::publishPattern (processor, notesAwayFromTheLoopEnd(), 16);

    // How long one block takes here, only to spread the moments the actions land at.
    const auto before = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i)
        host.process();
    const auto blockTime = (std::chrono::steady_clock::now() - before) / 20;

    OneBlockThread audio (host);
    std::mt19937 random (7);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (int trial = 0; trial < 500; ++trial)
        {
            tollvane::test::startPlayback (processor, c.looping);
            host.process(); // takes the rewind
            processor.previewPositionSamples.store (c.position);

            audio.start();
            spinFor (blockTime * std::uniform_int_distribution<int> (0, 100) (random) / 100);
            if (c.action == Action::play)
                processor.playPreviewPattern();
            else
                processor.stopPreviewPattern();
            audio.waitUntilDone();
            host.process();

            const auto position = processor.previewPositionSamples.load();
            if (c.action == Action::play)
            {
                ASSERT_TRUE (processor.previewPlaying.load()) << "trial " << trial;
                ASSERT_TRUE (position == kBlock || position == 2 * kBlock) << "trial " << trial << ": position " << position;
            }
            else
            {
                ASSERT_FALSE (processor.previewPlaying.load()) << "trial " << trial;
                ASSERT_EQ (position, 0) << "trial " << trial;
                ASSERT_EQ (processor.previewProgress.load(), 0.0f) << "trial " << trial;
            }
            processor.stopPreviewPattern();
            host.process();
        }
    }
}
