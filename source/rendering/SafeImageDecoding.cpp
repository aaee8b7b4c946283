#include "rendering/SafeImageDecoding.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace tollvane::assets
{
namespace
{
    bool acceptableSize (juce::int64 width, juce::int64 height)
    {
        return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide && width * height <= kMaxImagePixels;
    }

    // RGBA rows (straight alpha) into a framework image of the chosen format.
    juce::Image imageFromRgba (const std::vector<juce::uint8>& rgba, int width, int height, bool withAlpha)
    {
        juce::Image image (withAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
        {
            const auto* src = rgba.data() + (size_t) y * (size_t) width * 4;
            for (int x = 0; x < width; ++x, src += 4)
                pixels.setPixelColour (x, y, juce::Colour (src[0], src[1], src[2], withAlpha ? src[3] : (juce::uint8) 255));
        }
        return image;
    }

    juce::Image decodePng (const void* data, size_t size)
    {
        // libpng's simplified interface keeps its own error recovery inside the library.
        png_image png {};
        png.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_memory (&png, data, size) == 0)
            return {};

        const bool withAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        if (! acceptableSize (png.width, png.height))
        {
            png_image_free (&png);
            return {};
        }
        png.format = PNG_FORMAT_RGBA;
        std::vector<juce::uint8> rgba (PNG_IMAGE_SIZE (png));
        if (png_image_finish_read (&png, nullptr, rgba.data(), 0, nullptr) == 0)
        {
            png_image_free (&png);
            return {};
        }
        return imageFromRgba (rgba, (int) png.width, (int) png.height, withAlpha);
    }

    struct JpegErrors
    {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    [[noreturn]] void leaveJpeg (j_common_ptr info)
    {
        std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
    }

    void ignoreJpegMessage (j_common_ptr) {}

    // Kept apart from the objects with destructors: longjmp must not skip any of them.
    bool readJpeg (jpeg_decompress_struct& info, JpegErrors& errors, const void* data, size_t size, std::vector<juce::uint8>& rgb, int& width, int& height)
    {
        if (setjmp (errors.jump) != 0)
            return false;

        jpeg_create_decompress (&info);
        jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);
        if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK || ! acceptableSize (info.image_width, info.image_height))
            return false;

        info.out_color_space = JCS_RGB;
        jpeg_start_decompress (&info);
        width = (int) info.output_width;
        height = (int) info.output_height;
        if (info.output_components != 3 || ! acceptableSize (width, height))
            return false;

        rgb.resize ((size_t) width * (size_t) height * 3);
        while (info.output_scanline < info.output_height)
        {
            auto* row = rgb.data() + (size_t) info.output_scanline * (size_t) width * 3;
            jpeg_read_scanlines (&info, &row, 1);
        }
        jpeg_finish_decompress (&info);
        return true;
    }

    juce::Image decodeJpeg (const void* data, size_t size)
    {
        jpeg_decompress_struct info {};
        JpegErrors errors {};
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = leaveJpeg;
        errors.manager.output_message = ignoreJpegMessage;

        std::vector<juce::uint8> rgb;
        int width = 0, height = 0;
        const bool ok = readJpeg (info, errors, data, size, rgb, width, height);
        jpeg_destroy_decompress (&info);
        if (! ok)
            return {};

        std::vector<juce::uint8> rgba ((size_t) width * (size_t) height * 4, 255);
        for (size_t i = 0, n = (size_t) width * (size_t) height; i < n; ++i)
            std::memcpy (rgba.data() + i * 4, rgb.data() + i * 3, 3);
        return imageFromRgba (rgba, width, height, false);
    }

    // The framework's GIF reader allocates the first frame at the size its descriptor states (up to
    // 65535 x 65535), so that size is checked first by walking the blocks up to the descriptor.
    bool gifFrameSizeAcceptable (const juce::uint8* bytes, size_t size)
    {
        size_t pos = 13;
        if (size < pos)
            return false;
        if ((bytes[10] & 0x80) != 0)
            pos += 3u * (1u << ((bytes[10] & 7) + 1));
        while (pos < size)
        {
            if (bytes[pos] == 0x2C)
                return pos + 9 <= size
                       && acceptableSize (juce::ByteOrder::littleEndianShort (bytes + pos + 5), juce::ByteOrder::littleEndianShort (bytes + pos + 7));
            if (bytes[pos] != 0x21 || pos + 2 > size)
                return false;
            pos += 2; // introducer and label, then sub-blocks up to an empty one
            while (pos < size && bytes[pos] != 0)
                pos += (size_t) bytes[pos] + 1;
            ++pos;
        }
        return false;
    }

    bool startsWith (const void* data, size_t size, const char* magic, size_t magicSize)
    {
        return size >= magicSize && std::memcmp (data, magic, magicSize) == 0;
    }
} // namespace

juce::Image decodeImageSafely (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};
    if (startsWith (data, size, "\x89PNG\r\n\x1a\n", 8))
        return decodePng (data, size);
    if (startsWith (data, size, "\xFF\xD8\xFF", 3))
        return decodeJpeg (data, size);
    if (startsWith (data, size, "GIF87a", 6) || startsWith (data, size, "GIF89a", 6))
    {
        if (! gifFrameSizeAcceptable (static_cast<const juce::uint8*> (data), size))
            return {};
        // The framework's GIF reader is its own code, with no library error handler in the way.
        juce::MemoryInputStream stream (data, size, false);
        juce::GIFImageFormat gif;
        return gif.decodeImage (stream);
    }
    return {};
}
} // namespace tollvane::assets
