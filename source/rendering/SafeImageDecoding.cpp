/*
 * Detects PNG, JPEG or GIF from the leading bytes and decodes with libpng's simplified API,
 * libjpeg under a setjmp/longjmp error handler, or giflib's record reader. Each decoder checks the
 * image size against the limits before allocating pixel storage and gives a null image on any
 * failure. Every path ends in a packed RGBA byte buffer that imageFromRgba copies pixel by pixel
 * into a framework image; JPEG expands its RGB rows to RGBA first.
 */
#include "rendering/SafeImageDecoding.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace tollvane::assets
{
namespace
{
    bool acceptableSize (juce::int64 width, juce::int64 height)
    {
        // The product is taken in 64 bits, so it cannot overflow. Both sides at the side limit
        // would exceed the pixel limit, so that limit decides: 16384 x 1024 equals it and passes,
        // while 16384 x 1025 is refused.
        return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide && width * height <= kMaxImagePixels;
    }

    // RGBA rows (straight alpha) into a framework image of the chosen format.
    juce::Image imageFromRgba (const std::vector<juce::uint8>& rgba, int width, int height, bool withAlpha)
    {
        // The image is not cleared, because every pixel is written below.
        juce::Image image (withAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
        {
            // Rows are packed at width * 4 bytes; size_t keeps the offset from overflowing int.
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
        // On failure nothing has been allocated, so there is nothing to free.
        if (png_image_begin_read_from_memory (&png, data, size) == 0)
            return {};

        // This is read before the format is overwritten below, so the source's own alpha decides
        // the output type.
        const bool withAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        if (! acceptableSize (png.width, png.height))
        {
            // A successful begin_read holds resources, so every early exit after it frees them.
            png_image_free (&png);
            return {};
        }
        // Asking for RGBA makes libpng convert any source layout; PNG_IMAGE_SIZE then sizes the
        // buffer at 4 bytes per pixel.
        png.format = PNG_FORMAT_RGBA;
        std::vector<juce::uint8> rgba (PNG_IMAGE_SIZE (png));
        // A stride of 0 lets libpng derive the row length; no background colour or colormap is
        // passed.
        if (png_image_finish_read (&png, nullptr, rgba.data(), 0, nullptr) == 0)
        {
            png_image_free (&png);
            return {};
        }
        return imageFromRgba (rgba, (int) png.width, (int) png.height, withAlpha);
    }

    struct JpegErrors
    {
        // The manager comes first, so the err pointer libjpeg holds can be cast back to the whole
        // struct in leaveJpeg.
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    [[noreturn]] void leaveJpeg (j_common_ptr info)
    {
        // libjpeg's error_exit must not return; this jump makes setjmp in readJpeg return 1.
        std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
    }

    // Warnings are dropped rather than printed.
    void ignoreJpegMessage (j_common_ptr) {}

    // Kept apart from the objects with destructors: longjmp must not skip any of them.
    bool readJpeg (jpeg_decompress_struct& info, JpegErrors& errors, const void* data, size_t size, std::vector<juce::uint8>& rgb, int& width, int& height)
    {
        // setjmp returns 0 when first called and nonzero after leaveJpeg jumps back, which turns
        // any libjpeg error into false.
        if (setjmp (errors.jump) != 0)
            return false;

        jpeg_create_decompress (&info);
        jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);
        // The header size is checked before decompression starts, so oversized images are refused
        // before buffers are allocated.
        if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK || ! acceptableSize (info.image_width, info.image_height))
            return false;

        info.out_color_space = JCS_RGB;
        jpeg_start_decompress (&info);
        width = (int) info.output_width;
        height = (int) info.output_height;
        // This is checked again on the output values, which are settled only after
        // jpeg_start_decompress. The rows are copied below as exactly 3 bytes per pixel.
        if (info.output_components != 3 || ! acceptableSize (width, height))
            return false;

        rgb.resize ((size_t) width * (size_t) height * 3);
        // output_scanline advances with each line read, so it also gives the destination row.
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
        // This runs on both outcomes, releasing what jpeg_create_decompress set up.
        jpeg_destroy_decompress (&info);
        if (! ok)
            return {};

        // The buffer is prefilled with 255, so each fourth byte stays opaque while the loop copies
        // three colour bytes per pixel.
        std::vector<juce::uint8> rgba ((size_t) width * (size_t) height * 4, 255);
        for (size_t i = 0, n = (size_t) width * (size_t) height; i < n; ++i)
            std::memcpy (rgba.data() + i * 4, rgb.data() + i * 3, 3);
        return imageFromRgba (rgba, width, height, false);
    }

    struct GifSource
    {
        const GifByteType* data;
        size_t size, position;
    };

    // giflib's input callback: negative requests count as 0, and reads are capped at the bytes
    // left, so near the end it returns fewer than asked.
    int readGifBytes (GifFileType* gif, GifByteType* into, int wanted)
    {
        auto& source = *static_cast<GifSource*> (gif->UserData);
        const auto count = std::min ((size_t) juce::jmax (wanted, 0), source.size - source.position);
        std::memcpy (into, source.data + source.position, count);
        source.position += count;
        return (int) count;
    }

    // The first frame through giflib's record interface, which reports errors by return value. The
    // framework's own GIF reader indexes before its buffer on every file.
    bool readFirstGifFrame (GifFileType* gif, std::vector<juce::uint8>& rgba, int& width, int& height)
    {
        // The value -1 means no transparent index has been seen.
        int transparent = -1;
        for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != TERMINATE_RECORD_TYPE;)
        {
            if (DGifGetRecordType (gif, &record) == GIF_ERROR)
                return false;

            if (record == EXTENSION_RECORD_TYPE)
            {
                int code = 0;
                GifByteType* block = nullptr;
                if (DGifGetExtension (gif, &code, &block) == GIF_ERROR)
                    return false;
                // In a graphics control extension, block[0] is the block length, bit 0 of block[1]
                // flags transparency and block[4] is the transparent colour index.
                if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4 && (block[1] & 1) != 0)
                    transparent = block[4];
                // The remaining sub-blocks must be consumed before the next record can be read.
                while (block != nullptr)
                    if (DGifGetExtensionNext (gif, &block) == GIF_ERROR)
                        return false;
            }
            else if (record == IMAGE_DESC_RECORD_TYPE)
            {
                if (DGifGetImageDesc (gif) == GIF_ERROR)
                    return false;
                width = gif->Image.Width;
                height = gif->Image.Height;
                // The frame's local colour map takes precedence over the global one.
                const auto* colours = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
                if (! acceptableSize (width, height) || colours == nullptr)
                    return false;

                std::vector<GifPixelType> indices ((size_t) width * (size_t) height);
                // Interlaced rows arrive in four passes. For height 10: pass 0 gives rows 0 and 8,
                // pass 1 row 4, pass 2 rows 2 and 6, and pass 3 the odd rows.
                static constexpr int interlacedStart[] = { 0, 4, 2, 1 }, interlacedStep[] = { 8, 8, 4, 2 };
                for (int pass = 0; pass < (gif->Image.Interlace ? 4 : 1); ++pass)
                    for (int y = gif->Image.Interlace ? interlacedStart[pass] : 0; y < height; y += gif->Image.Interlace ? interlacedStep[pass] : 1)
                        if (DGifGetLine (gif, indices.data() + (size_t) y * (size_t) width, width) == GIF_ERROR)
                            return false;

                // The buffer is zero-filled, so transparent and out-of-range indices stay fully
                // transparent.
                rgba.assign ((size_t) width * (size_t) height * 4, 0);
                for (size_t i = 0; i < indices.size(); ++i)
                {
                    const int index = indices[i];
                    if (index == transparent || index >= colours->ColorCount)
                        continue;
                    const auto& c = colours->Colors[index];
                    const juce::uint8 pixel[] = { c.Red, c.Green, c.Blue, 255 };
                    std::memcpy (rgba.data() + i * 4, pixel, 4);
                }
                // Only the first image is read; later frames are left unread.
                return true;
            }
        }
        // Reaching the end of the file without an image descriptor fails.
        return false;
    }

    juce::Image decodeGif (const void* data, size_t size)
    {
        GifSource source { static_cast<const GifByteType*> (data), size, 0 };
        int error = 0;
        auto* gif = DGifOpen (&source, readGifBytes, &error);
        if (gif == nullptr)
            return {};

        std::vector<juce::uint8> rgba;
        int width = 0, height = 0;
        const bool ok = readFirstGifFrame (gif, rgba, width, height);
        // The file is closed whether or not the frame was read.
        DGifCloseFile (gif, &error);
        return ok ? imageFromRgba (rgba, width, height, true) : juce::Image();
    }

    bool startsWith (const void* data, size_t size, const char* magic, size_t magicSize)
    {
        return size >= magicSize && std::memcmp (data, magic, magicSize) == 0;
    }
} // namespace

juce::Image decodeImageSafely (const void* data, size_t size)
{
    // A null or empty buffer gives a null image.
    if (data == nullptr || size == 0)
        return {};
    // The format's signature alone picks the decoder; unrecognised data gives a null image.
    if (startsWith (data, size, "\x89PNG\r\n\x1a\n", 8))
        return decodePng (data, size);
    if (startsWith (data, size, "\xFF\xD8\xFF", 3))
        return decodeJpeg (data, size);
    if (startsWith (data, size, "GIF87a", 6) || startsWith (data, size, "GIF89a", 6))
        return decodeGif (data, size);
    return {};
}
} // namespace tollvane::assets
