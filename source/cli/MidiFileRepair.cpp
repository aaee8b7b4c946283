/*
 * Rebuilds a Standard MIDI File into the strict form JUCE's reader accepts. It finds the MThd
 * header, either at the start or within a RIFF wrapper's first 40 bytes, then walks the chunks
 * after it, keeping complete MTrk chunks whole and counting the rest. It then writes a fresh
 * 6-byte header with the real track count, followed by those tracks. Multi-byte fields are
 * big-endian and are read and written by the small helpers here.
 */
#include "cli/MidiFileRepair.h"

namespace tollvane::cli
{
namespace
{
    juce::uint32 bigEndian32 (const juce::uint8* p) { return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3]; }
    int bigEndian16 (const juce::uint8* p) { return (p[0] << 8) | p[1]; }

    // Writes the low `bytes` bytes of value, most significant first; a value of 6 with 4 bytes
    // gives 00 00 00 06.
    void appendBigEndian (juce::MemoryBlock& out, juce::uint32 value, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
        {
            const auto byte = (juce::uint8) (value >> (8 * i));
            out.append (&byte, 1);
        }
    }

    // Where "MThd" starts: at the beginning, or inside a RIFF wrapper's first few chunks.
    std::optional<size_t> headerOffset (const juce::uint8* data, size_t size)
    {
        if (size >= 4 && std::memcmp (data, "MThd", 4) == 0)
            return 0;
        // Candidate offsets are 4, 8, up to 36, each leaving room for the four tag bytes within
        // both the data and the first 40 bytes.
        if (size >= 4 && std::memcmp (data, "RIFF", 4) == 0)
            for (size_t offset = 4; offset + 4 <= std::min<size_t> (size, 40); offset += 4)
                if (std::memcmp (data + offset, "MThd", 4) == 0)
                    return offset;
        return std::nullopt;
    }
} // namespace

std::optional<RepairedMidiFile> repairMidiFileBytes (const juce::MemoryBlock& original)
{
    const auto* data = static_cast<const juce::uint8*> (original.getData());
    const auto size = original.getSize();
    const auto start = headerOffset (data, size);
    // 14 bytes is the smallest possible header: the tag, a 4-byte length and the 6 bytes for
    // format, track count and division.
    if (! start || size < *start + 14)
        return std::nullopt;

    const auto* header = data + *start;
    const auto headerLength = bigEndian32 (header + 4);
    // The declared length must cover those 6 bytes and fit in what follows the 8-byte chunk start;
    // the subtraction cannot wrap because size is at least start + 14.
    if (headerLength < 6 || headerLength > size - *start - 8)
        return std::nullopt;

    RepairedMidiFile result;
    const auto format = bigEndian16 (header + 8);
    const auto announcedTracks = bigEndian16 (header + 10);
    result.ticksPerQuarterNote = (juce::int16) bigEndian16 (header + 12);
    if (headerLength > 6)
        result.notes.push_back ("the header chunk is " + std::to_string (headerLength) + " bytes long; the bytes past the sixth are ignored");

    juce::MemoryBlock tracks;
    int trackCount = 0, otherChunks = 0;
    auto position = *start + 8 + headerLength;
    // position never passes size, because a chunk is taken only if its length fits, so size -
    // position cannot wrap; a chunk of length 100 advances position by 108.
    while (size - position >= 8)
    {
        const auto* chunk = data + position;
        const auto length = bigEndian32 (chunk + 4);
        if (length > size - position - 8)
            break; // an incomplete chunk: left with the rest
        if (std::memcmp (chunk, "MTrk", 4) == 0)
        {
            tracks.append (chunk, length + 8);
            ++trackCount;
        }
        else
        {
            ++otherChunks;
        }
        position += 8 + length;
    }

    // JUCE's reader takes the header's track count as a signed 16-bit number: past 32,767 it reads
    // none, and a count written back past 65,535 would wrap and silently drop tracks.
    constexpr int kMostTracks = 32767;
    if (trackCount > kMostTracks)
    {
        result.refusal = "holds " + std::to_string (trackCount) + " tracks; at most " + std::to_string (kMostTracks)
                         + " tracks can be read from a MIDI file";
        return result;
    }

    if (trackCount != announcedTracks)
        result.notes.push_back ("the header announces " + std::to_string (announcedTracks) + " track(s) but " + std::to_string (trackCount)
                                + " complete track(s) follow; all that follow are read");
    if (otherChunks > 0)
        result.notes.push_back (std::to_string (otherChunks) + " chunk(s) of unknown type ignored");
    if (position < size)
        result.notes.push_back (std::to_string (size - position) + " byte(s) after the last complete chunk ignored");

    result.bytes.append ("MThd", 4);
    appendBigEndian (result.bytes, 6, 4);
    // Format 0 allows only one track, so a format-0 file with several tracks is written as format
    // 1.
    appendBigEndian (result.bytes, (juce::uint32) (trackCount > 1 && format == 0 ? 1 : format), 2);
    appendBigEndian (result.bytes, (juce::uint32) trackCount, 2);
    // The division's two bytes are copied unchanged from the original header.
    result.bytes.append (header + 12, 2);
    if (trackCount > 0)
        result.bytes.append (tracks.getData(), tracks.getSize());
    return result;
}
} // namespace tollvane::cli
