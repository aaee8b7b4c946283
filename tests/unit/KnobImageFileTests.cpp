// The knob image decoder on the file shapes it meets: ordinary images named ".knob", the "KM"
// container with any header bytes, and the damaged or empty files that must give no image.
#include "rendering/AssetFolder.h"
#include "rendering/AssetImages.h"
#include "rendering/LookAndFeelGeometry.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
// Builds an opaque image whose red rises with x and green with y; the helpers below encode it into
// real PNG and JPEG data.
juce::Image testPattern (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 40), (juce::uint8) (y * 60), 200, (juce::uint8) 255));
    return image;
}

// A write failure is recorded against the test that asked for the bytes, and the returned block
// then holds whatever was written.
juce::MemoryBlock encoded (juce::ImageFileFormat& format, const juce::Image& image)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (format.writeImageToStream (image, out));
    return out.getMemoryBlock();
}

// Defaults to 3 × 2, the size the plain PNG and most KM cases expect.
juce::MemoryBlock png (int w = 3, int h = 2)
{
    juce::PNGImageFormat format;
    return encoded (format, testPattern (w, h));
}

juce::MemoryBlock jpeg()
{
    juce::JPEGImageFormat format;
    return encoded (format, testPattern (4, 3));
}

// A 1 x 1 GIF: the framework reads GIFs but cannot write them.
juce::MemoryBlock gif()
{
    // Kept static, so every case that asks for a GIF copies the same bytes.
    static const unsigned char bytes[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x21, 0xF9, 4, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3B };
    return { bytes, sizeof (bytes) };
}

// The "KM" form: header bytes of our choice, then the PNG after its 8-byte signature.
juce::MemoryBlock km (const char (&header)[7], const juce::MemoryBlock& pngData)
{
    // Starts as eight zeroed bytes, with "KM" at offsets 0–1 and six header bytes at 2–7. Only six
    // of header's seven chars are copied, which drops its terminator. The PNG is appended without
    // its own 8-byte signature, so a PNG of N bytes gives a KM block of N bytes.
    juce::MemoryBlock block (8, true);
    block.copyFrom ("KM", 0, 2);
    block.copyFrom (header, 2, 6);
    block.append (static_cast<const char*> (pngData.getData()) + 8, pngData.getSize() - 8);
    return block;
}

// The size is given explicitly, so the block holds exactly those bytes and no terminator.
juce::MemoryBlock bytesOf (const char* text, size_t size) { return { text, size }; }

struct DecodeCase
{
    const char* name;
    // A factory, so each test instance builds its own fresh bytes.
    std::function<juce::MemoryBlock()> bytes;
    int expectedWidth, expectedHeight; // 0 x 0: no image
};

// Google Test calls this to name the parameter in failure messages.
void PrintTo (const DecodeCase& c, std::ostream* os) { *os << c.name; }

class KnobImageDecoding : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P (KnobImageDecoding, GivesTheImageOrNothing)
{
    ScratchFolder scratch ("knob-decode");
    const auto file = scratch.get().getChildFile ("test.knob");
    // The bytes are written to a real ".knob" file, so the decoder reads them the way it would
    // read a shipped file.
    const auto bytes = GetParam().bytes();
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    const auto image = decodeKnobFileImage (file);
    EXPECT_EQ (image.getWidth(), GetParam().expectedWidth);
    EXPECT_EQ (image.getHeight(), GetParam().expectedHeight);
    // An image counts as valid exactly when a non-zero width is expected.
    EXPECT_EQ (image.isValid(), GetParam().expectedWidth > 0);
}

// The last lambda names each instance after its case, so every name must be unique and use only
// letters, digits and underscores. The truncated cases drop their last 30 bytes. The CRC case
// flips bits in byte 30, which lies in the PNG's IHDR checksum. The lower-case case shows that the
// KM marker is matched case-sensitively.
INSTANTIATE_TEST_SUITE_P (
    Files,
    KnobImageDecoding,
    ::testing::Values (
        DecodeCase { "plain_png", []
                     { return png(); },
                     3,
                     2 },
        DecodeCase { "plain_jpeg", []
                     { return jpeg(); },
                     4,
                     3 },
        DecodeCase { "plain_gif", []
                     { return gif(); },
                     1,
                     1 },
        DecodeCase { "truncated_png", []
                     { auto b = png (6, 6); b.setSize (b.getSize() - 30); return b; },
                     0,
                     0 },
        DecodeCase { "png_with_damaged_crc", []
                     { auto b = png (6, 6); static_cast<char*> (b.getData())[30] ^= 0x55; return b; },
                     0,
                     0 },
        DecodeCase { "jpeg_cut_after_its_header", []
                     { auto b = jpeg(); b.setSize (200); return b; },
                     0,
                     0 },
        DecodeCase { "gif_with_huge_frame", []
                     { auto b = gif(); b.copyFrom ("\xFF\xFF\xFF\xFF", 32, 4); return b; },
                     0,
                     0 },
        DecodeCase { "km_with_zero_header", []
                     { return km ("\0\0\0\0\0\0", png()); },
                     3,
                     2 },
        DecodeCase { "km_with_text_header", []
                     { return km ("MTV\1\0\0", png (5, 10)); },
                     5,
                     10 },
        DecodeCase { "km_with_high_bytes", []
                     { return km ("\xFF\xFE\x89PNG", png()); },
                     3,
                     2 },
        DecodeCase { "km_of_exactly_eight_bytes", []
                     { return bytesOf ("KMxxxxxx", 8); },
                     0,
                     0 },
        DecodeCase { "km_with_truncated_chunks", []
                     { auto b = km ("\0\0\0\0\0\0", png (6, 6)); b.setSize (b.getSize() - 30); return b; },
                     0,
                     0 },
        DecodeCase { "km_followed_by_text", []
                     { return bytesOf ("KM123456 this is no chunk stream", 32); },
                     0,
                     0 },
        DecodeCase { "lower_case_km", []
                     { auto b = km ("\0\0\0\0\0\0", png()); b.copyFrom ("km", 0, 2); return b; },
                     0,
                     0 },
        DecodeCase { "png_with_damaged_signature", []
                     { auto b = png(); b.copyFrom ("XX", 0, 2); return b; },
                     0,
                     0 },
        DecodeCase { "short_text", []
                     { return bytesOf ("KM", 2); },
                     0,
                     0 },
        DecodeCase { "empty", []
                     { return juce::MemoryBlock(); },
                     0,
                     0 }),
    [] (const auto& info)
    { return std::string (info.param.name); });

// Neither a missing file nor a folder whose name ends in ".knob" gives an image.
TEST (KnobImageDecoding, MissingFileOrFolderGivesNoImage)
{
    ScratchFolder scratch ("knob-decode-folder");
    EXPECT_FALSE (decodeKnobFileImage (scratch.get().getChildFile ("absent.knob")).isValid());

    const auto folder = scratch.get().getChildFile ("folder.knob");
    ASSERT_TRUE (folder.createDirectory());
    EXPECT_FALSE (decodeKnobFileImage (folder).isValid());
}

// What ships: square frames in strips, the main knob and the selector in the "KM" form.
TEST (ShippedKnobImages, AreStripsOfSquareFrames)
{
    // The shipped files are read from the assets folder of the source tree.
    const auto folder = juce::File (TOLLVANE_SOURCE_DIR).getChildFile ("assets");
    struct Shipped
    {
        const char* file;
        bool container;
        int minimumFrames;
    };
    for (const auto& shipped : { Shipped { tollvane::assets::kMainKnobFile, true, 64 },
                                 Shipped { tollvane::assets::kSelectorKnobFile, true, 3 },
                                 Shipped { tollvane::assets::kBypassKnobFile, false, 2 },
                                 Shipped { tollvane::assets::kDetectKeyButtonFile, false, 1 } })
    {
        SCOPED_TRACE (shipped.file);
        const auto file = folder.getChildFile (shipped.file);
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        // The first two bytes are 'K' and 'M' exactly for the files shipped in the KM form. The
        // size check keeps the reads within the data.
        EXPECT_EQ (bytes.getSize() > 2 && bytes[0] == 'K' && bytes[1] == 'M', shipped.container);

        const auto image = decodeKnobFileImage (file);
        ASSERT_TRUE (image.isValid());
        // A strip's length along its axis must divide into whole frames. An image that is not a
        // strip must be square.
        const auto strip = tollvane::lookandfeel::classifyKnobImage (image.getWidth(), image.getHeight());
        EXPECT_GE (strip.frames, shipped.minimumFrames);
        if (strip.isStrip())
            EXPECT_EQ ((strip.vertical ? image.getHeight() : image.getWidth()) % strip.frameSize, 0);
        else
            EXPECT_EQ (image.getWidth(), image.getHeight());
    }
}
} // namespace
