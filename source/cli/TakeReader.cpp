#include "cli/TakeReader.h"

#include "cli/MidiFileRepair.h"

#include "engine/CaptureRing.h"
#include "engine/NoteOrder.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>

namespace tollvane::cli
{
namespace
{
    // The editor stops a capture after 16 bars; notes still held then are ended there.
    constexpr int kMaxCaptureSteps = 16 * kStepsPerBar;

    struct TimedMessage
    {
        juce::int64 tick;
        juce::MidiMessage message;
    };

    // All tracks merged in time order; at a shared tick note-offs come first, as JUCE orders them
    // within one track, so a note ending where the next begins stays two notes.
    std::vector<TimedMessage> mergedNoteMessages (const juce::MidiFile& midi)
    {
        std::vector<TimedMessage> messages;
        for (int track = 0; track < midi.getNumTracks(); ++track)
            for (const auto* event : *midi.getTrack (track))
                if (event->message.isNoteOnOrOff())
                    messages.push_back ({ (juce::int64) std::llround (event->message.getTimeStamp()), event->message });

        std::stable_sort (messages.begin(), messages.end(), [] (const TimedMessage& a, const TimedMessage& b)
                          {
                              if (a.tick != b.tick)
                                  return a.tick < b.tick;
                              return a.message.isNoteOff() && b.message.isNoteOn(); });
        return messages;
    }

    class TakeQuantiser
    {
    public:
        explicit TakeQuantiser (int ticksPerQuarterNote) : ticksPerQuarter (ticksPerQuarterNote) {}

        void noteOn (int pitch, juce::int64 tick, float velocity)
        {
            if (held[(size_t) pitch])
                close (pitch, tick);
            held[(size_t) pitch] = true;
            onTick[(size_t) pitch] = tick;
            onVelocity[(size_t) pitch] = velocity;
        }

        void noteOff (int pitch, juce::int64 tick)
        {
            if (held[(size_t) pitch])
                close (pitch, tick);
        }

        // Like the end of a capture session: every held note ends at `tick`.
        void closeHeld (juce::int64 tick)
        {
            for (int pitch = 0; pitch < 128; ++pitch)
                if (held[(size_t) pitch])
                    close (pitch, tick);
        }

        CapturedTake take() &&
        {
            sortByTime (result.notes);
            for (const auto& note : result.notes)
                result.lengthSteps = std::max (result.lengthSteps, (note.startStep + note.lengthSteps + kStepsPerBar - 1) / kStepsPerBar * kStepsPerBar);
            return std::move (result);
        }

    private:
        // Steps are quarter notes × 4; exact for any division, not only multiples of four.
        juce::int64 stepAtOrBefore (juce::int64 tick) const { return tick * kStepsPerBeat / ticksPerQuarter; }
        juce::int64 stepAtOrAfter (juce::int64 tick) const { return (tick * kStepsPerBeat + ticksPerQuarter - 1) / ticksPerQuarter; }

        void close (int pitch, juce::int64 tick)
        {
            held[(size_t) pitch] = false;
            const auto start = stepAtOrBefore (onTick[(size_t) pitch]);
            auto end = stepAtOrAfter (tick);

            if (start >= kMaxCaptureSteps || (int) result.notes.size() >= CaptureRing::capacity)
            {
                ++result.notesLeftOut;
                return;
            }
            if (end > kMaxCaptureSteps)
            {
                end = kMaxCaptureSteps;
                ++result.notesCutAtBar16;
            }

            result.notes.push_back ({ (int) start, (int) std::max<juce::int64> (end - start, 1), pitch, onVelocity[(size_t) pitch] });
        }

        const int ticksPerQuarter;
        std::array<bool, 128> held {};
        std::array<juce::int64, 128> onTick {};
        std::array<float, 128> onVelocity {};
        CapturedTake result;
    };
} // namespace

std::optional<CapturedTake> readTakeAsCapture (const juce::File& file, std::string& error)
{
    const auto name = file.getFullPathName().toStdString();
    if (! file.existsAsFile())
    {
        error = "cannot read " + name + (file.isDirectory() ? ": it is a directory" : ": no such file");
        return std::nullopt;
    }

    // A capture holds at most 16 bars and 16384 notes, a few hundred KiB as a MIDI file even with
    // controllers between the notes. The size a device or pipe reports says nothing, so at most
    // one byte past the limit is read from anything.
    constexpr size_t kLargestTake = 4 * 1024 * 1024;
    juce::FileInputStream input (file);
    if (input.failedToOpen())
    {
        error = "cannot read " + name + ": " + input.getStatus().getErrorMessage().toStdString();
        return std::nullopt;
    }
    juce::MemoryOutputStream collected;
    collected.writeFromInputStream (input, (juce::int64) kLargestTake + 1);
    if (collected.getDataSize() > kLargestTake)
    {
        error = name + " is larger than 4 MiB, too large to be a MIDI take (a capture is at most 16 bars)";
        return std::nullopt;
    }
    const auto original = collected.getMemoryBlock();

    const auto repaired = repairMidiFileBytes (original);
    if (repaired && ! repaired->refusal.empty())
    {
        error = name + " " + repaired->refusal;
        return std::nullopt;
    }
    juce::MidiFile midi;
    const auto readable = [&]
    {
        juce::MemoryInputStream stream (repaired->bytes, false);
        return midi.readFrom (stream, false);
    };
    if (! repaired || ! readable())
    {
        error = name + " is not a Standard MIDI File (or it is damaged)";
        return std::nullopt;
    }

    // SMPTE time code gives seconds but no beats, so there is no step grid to quantise to.
    const auto timeFormat = repaired->ticksPerQuarterNote;
    if (timeFormat == 0)
    {
        error = name + " gives 0 ticks per quarter note as its time division, so its notes have no beats to be read by";
        return std::nullopt;
    }
    if (timeFormat < 0)
    {
        error = name + " is timed in SMPTE frames, not beats; only beat-timed MIDI files can be read";
        return std::nullopt;
    }

    const auto messages = mergedNoteMessages (midi);
    TakeQuantiser quantiser (timeFormat);
    for (const auto& [tick, message] : messages)
    {
        if (message.getNoteNumber() > 127)
            continue;
        if (message.isNoteOn())
            quantiser.noteOn (message.getNoteNumber(), tick, (float) message.getVelocity() / 127.0f);
        else
            quantiser.noteOff (message.getNoteNumber(), tick);
    }
    quantiser.closeHeld ((juce::int64) std::llround (midi.getLastTimestamp()));

    auto take = std::move (quantiser).take();
    take.readerNotes = repaired->notes;
    if (take.notes.empty())
    {
        error = messages.empty() ? name + " holds no notes" : name + " holds no notes in its first 16 bars";
        return std::nullopt;
    }
    return take;
}
} // namespace tollvane::cli
