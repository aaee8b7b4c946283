/*
 * Produces knob filmstrip frames at the exact physical pixel size they appear at, and memoises
 * them. drawFrame derives the physical size from the Graphics scale, then looks the frame up in a
 * function-static map keyed by the strip's pixel data, the source rectangle and the size. On a
 * miss it calls resampleFrame, which repeatedly halves the frame by 2 x 2 averaging and finishes
 * with a single rescale. The cached frame is then drawn through a transform that maps its pixels
 * back onto the logical target.
 */
#include "rendering/KnobFrameCache.h"

#include "rendering/PhysicalScaleImage.h"

#include <map>
#include <tuple>

namespace tollvane::knobs
{
namespace
{
    // Premultiplied ARGB averages correctly channel by channel.
    juce::Image halved (const juce::Image& image)
    {
        // Odd widths or heights drop their last column or row. A 1-pixel side would halve to 0,
        // which resampleFrame's loop condition avoids.
        const auto w = image.getWidth() / 2, h = image.getHeight() / 2;
        // Left uncleared, because every pixel is written below.
        juce::Image result (juce::Image::ARGB, w, h, false);
        const juce::Image::BitmapData in (image, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const juce::PixelARGB* corners[] = {
                    reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (2 * x, 2 * y)),
                    reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (2 * x + 1, 2 * y)),
                    reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (2 * x, 2 * y + 1)),
                    reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (2 * x + 1, 2 * y + 1)),
                };
                // Starting each sum at 2 makes the division by 4 round to nearest. For example,
                // alphas 1, 1, 1, 2 sum to 7; adding 2 gives 9, and 9 / 4 = 2.
                int a = 2, r = 2, g = 2, b = 2; // rounds the average to nearest
                for (const auto* p : corners)
                {
                    a += p->getAlpha();
                    r += p->getRed();
                    g += p->getGreen();
                    b += p->getBlue();
                }
                // In the source pixels each colour channel is at most its alpha, so the averaged
                // channels stay at most the averaged alpha and the result remains valid
                // premultiplied data.
                reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y))->setARGB ((juce::uint8) (a / 4), (juce::uint8) (r / 4), (juce::uint8) (g / 4), (juce::uint8) (b / 4));
            }
        return result;
    }

    using FrameKey = std::tuple<const void*, int, int, int, int, int, int>;

    // Enough for every frame of every knob at two sizes; beyond that (many scale changes) it
    // starts again rather than grow.
    constexpr size_t kMaxCachedFrames = 512;
} // namespace

juce::Image resampleFrame (const juce::Image& strip, juce::Rectangle<int> source, int width, int height)
{
    // Clipping to the strip first means an out-of-range frame index gives a cut-off frame or a
    // null image instead of reading outside the strip.
    source = source.getIntersection (strip.getBounds());
    if (width <= 0 || height <= 0 || source.isEmpty())
        return {};

    auto frame = strip.getClippedImage (source).convertedToFormat (juce::Image::ARGB);
    // For example, a 256-pixel frame shown at 60 pixels halves to 128, then to 64. It stops there
    // because 64 < 120, and the final rescale takes 64 to 60.
    while (frame.getWidth() >= 2 * width && frame.getHeight() >= 2 * height)
        frame = halved (frame);
    // When halving lands exactly on the target size, the interpolating rescale is skipped.
    if (frame.getWidth() == width && frame.getHeight() == height)
        return frame;
    return frame.rescaled (width, height, juce::Graphics::highResamplingQuality);
}

void drawFrame (juce::Graphics& g, const juce::Image& strip, juce::Rectangle<int> source, juce::Rectangle<int> target, bool fillAlphaWithBrush)
{
    // The physical size is the logical target times the context's scale, rounded; a 40-pixel
    // target at scale 1.5 asks for a 60-pixel frame.
    const auto scale = rendering::physicalScaleOf (g);
    const auto width = juce::roundToInt ((float) target.getWidth() * scale);
    const auto height = juce::roundToInt ((float) target.getHeight() * scale);

    // Each entry holds its strip too, so no other image can reuse the strip's address meanwhile.
    static std::map<FrameKey, std::pair<juce::Image, juce::Image>> frames;
    // Keyed by the pixel data address, so Image handles that share the same pixels also share
    // cache entries.
    const FrameKey key { strip.getPixelData(), source.getX(), source.getY(), source.getWidth(), source.getHeight(), width, height };
    auto found = frames.find (key);
    if (found == frames.end())
    {
        // At the limit the whole map is dropped rather than evicting single entries, and the new
        // frame goes into the emptied map.
        if (frames.size() >= kMaxCachedFrames)
            frames.clear();
        // A failed resample is stored too, as a null image, so the same key is not resampled
        // again.
        found = frames.emplace (key, std::make_pair (strip, resampleFrame (strip, source, width, height))).first;
    }
    const auto& frame = found->second.second;
    if (! frame.isValid())
        return;

    // Reset to full opacity, so that an opacity left over from earlier drawing cannot fade the
    // knob.
    g.setOpacity (1.0f);
    // Scales frame pixels by target size over physical size, which is 1 / scale up to rounding,
    // then moves them to the target's origin.
    const auto toTarget = juce::AffineTransform::scale ((float) target.getWidth() / (float) width, (float) target.getHeight() / (float) height)
                              .translated ((float) target.getX(), (float) target.getY());
    g.drawImageTransformed (frame, toTarget, fillAlphaWithBrush);
}
} // namespace tollvane::knobs
