// The editor on a high-density screen or in a host that scales it: the cached layers are drawn
// with the physical pixels of where they are shown, so grid lines and text stay as sharp as at 1x,
// and the editor keeps its logical size; knob frames are shrunk from their large strips once per size.
#include "editor/XftDpiScale.h"
#include "rendering/KnobFrameCache.h"
#include "rendering/PianoRollGeometry.h"
#include "support/EditorTestAccess.h"

#include <gtest/gtest.h>

namespace
{
using Access = EditorTestAccess;
using Editor = QuillfenPluginAudioProcessorEditor;

std::unique_ptr<Editor> openEditor (QuillfenPluginAudioProcessor& processor)
{
    return std::unique_ptr<Editor> (static_cast<Editor*> (processor.createEditor()));
}

int luminance (juce::Colour c) { return (c.getRed() * 299 + c.getGreen() * 587 + c.getBlue() * 114) / 1000; }

// Share of the pixels of a logical area (painted at `scale`) that sit on a ramp: brighter than one
// horizontal neighbour and darker than the other, by a clear step on both sides. A crisp edge goes
// from one level to the next in one step; a blurred one passes through such in-between pixels.
// Rows are taken one by one, so the horizontal lanes behind the grid lines do not count.
double rampShare (const juce::Image& image, juce::Rectangle<int> logicalArea, float scale)
{
    constexpr int step = 6;
    const auto area = (logicalArea.toFloat() * scale).getSmallestIntegerContainer();
    int ramps = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX() + 1; x < area.getRight() - 1; ++x)
        {
            const auto left = luminance (image.getPixelAt (x - 1, y));
            const auto self = luminance (image.getPixelAt (x, y));
            const auto right = luminance (image.getPixelAt (x + 1, y));
            const auto rising = left + step < self && self + step < right;
            const auto falling = left > self + step && self > right + step;
            ramps += rising || falling ? 1 : 0;
        }
    return (double) ramps / (double) (area.getWidth() * area.getHeight());
}
} // namespace

// The background of the piano roll (grid, lanes, bar numbers) is a cached image: drawn at 1x and
// stretched, its lines would spread over two grey pixels on each side.
TEST (HighDensityPaint, GridLinesAndBarNumbersAreAsSharpAtTwiceTheScale)
{
    QuillfenPluginAudioProcessor processor;
    auto editor = openEditor (processor);
    // No notes over the grid, and four bars so that the ruler has several numbers.
    Access::pianoRollNotesRef (*editor) = std::make_shared<const tollvane::NoteList>();
    Access::pianoRollLengthStepsRef (*editor) = 64;

    const auto view = tollvane::pianoroll::makePianoRollView (editor->getPianoRollBounds(), 64, 0, 0, 0.0f, Access::lowestVisibleNote (*editor));
    const auto one = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const auto two = editor->createComponentSnapshot (editor->getLocalBounds(), true, 2.0f);
    ASSERT_EQ (two.getBounds(), juce::Rectangle<int> (0, 0, 1960, 1400));
    // What the 1x picture gives when a window stretches it to twice its size.
    juce::Image stretched (juce::Image::ARGB, 1960, 1400, true);
    {
        juce::Graphics g (stretched);
        g.drawImageTransformed (one, juce::AffineTransform::scale (2.0f));
    }

    const struct
    {
        const char* what;
        juce::Rectangle<int> area;
    } areas[] = {
        { "grid lines over the lanes", { view.gridX + 2, view.y + view.rulerH + 2, view.gridW - 20, view.gridH - 4 } },
        { "bar numbers on the ruler", { view.gridX + 2, view.y + 4, view.gridW - 20, 16 } },
    };
    for (const auto& [what, area] : areas)
    {
        const auto atOne = rampShare (one, area, 1.0f);
        const auto atTwo = rampShare (two, area, 2.0f);
        const auto stretchedShare = rampShare (stretched, area, 2.0f);
        EXPECT_GT (stretchedShare, 0.0) << what;
        EXPECT_LE (atTwo, atOne * 1.05 + 0.001) << what;
        EXPECT_LT (atTwo, 0.6 * stretchedShare) << what << ": 1x " << atOne << ", 2x " << atTwo << ", stretched " << stretchedShare;
    }
}

// A host's content scale (VST3's setContentScaleFactor) reaches the editor as its scale factor: a
// transform on the editor, whose size stays 980 x 700. The editor then paints, and caches, with
// the host's pixels: the same picture as the screenshot at that scale.
TEST (HighDensityPaint, HostScaleKeepsTheLogicalSizeAndPaintsWithTheHostsPixels)
{
    for (const auto scale : { 1.5f, 2.0f })
    {
        QuillfenPluginAudioProcessor processor;
        auto editor = openEditor (processor);
        juce::Component hostWindowContent;
        hostWindowContent.setSize (juce::roundToInt (980 * scale), juce::roundToInt (700 * scale));
        hostWindowContent.addAndMakeVisible (*editor);
        editor->setScaleFactor (scale);
        editor->setBounds (0, 0, 980, 700);
        editor->timerCallback();

        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 980, 700)) << scale;
        EXPECT_EQ (hostWindowContent.getLocalArea (editor.get(), editor->getLocalBounds()), hostWindowContent.getLocalBounds()) << scale;

        const auto inHost = hostWindowContent.createComponentSnapshot (hostWindowContent.getLocalBounds(), true, 1.0f);
        const auto roll = editor->getPianoRollBounds();
        EXPECT_EQ (Access::pianoRollImage (*editor).getWidth(), juce::roundToInt ((float) roll.getWidth() * scale)) << scale;
        EXPECT_EQ (Access::pianoRollImage (*editor).getHeight(), juce::roundToInt ((float) roll.getHeight() * scale)) << scale;

        const auto screenshot = editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
        ASSERT_EQ (screenshot.getBounds(), inHost.getBounds()) << scale;
        int differing = 0;
        for (int y = 0; y < inHost.getHeight(); ++y)
            for (int x = 0; x < inHost.getWidth(); ++x)
                differing += inHost.getPixelAt (x, y) != screenshot.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0) << scale;
    }
}

// The standalone app takes its scale from Xft.dpi, on top of what the framework found itself.
TEST (XftDpiScale, ReadsTheResourceAndScalesOnlyUpwards)
{
    using tollvane::desktop::xftDpiOf;
    EXPECT_EQ (xftDpiOf ("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), 192.0);
    EXPECT_EQ (xftDpiOf ("Xft.dpi: 144"), 144.0);
    for (const auto* resources : { "", "Xft.antialias:\t1\n", "Xft.dpi:\t\n", "Xft.dpi:\tlarge\n", "Xft.dpi:\t0\n", "Xft.dpi:\t-96\n", "Xft.dpix:\t192\n" })
        EXPECT_FALSE (xftDpiOf (resources).has_value()) << resources;

    const struct
    {
        double dpi, nativeScale;
        float global;
    } cases[] = {
        { 96.0, 1.0, 1.0f },
        { 192.0, 1.0, 2.0f },
        { 144.0, 1.0, 1.5f },
        { 192.0, 2.0, 1.0f }, // the desktop already reported 2x
        { 288.0, 2.0, 1.5f },
        { 72.0, 1.0, 1.0f }, // never smaller than the framework's own scale
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (tollvane::desktop::globalScaleForXftDpi (c.dpi, c.nativeScale), c.global) << c.dpi << " at " << c.nativeScale;
}

// Knob frames are drawn for 2x and shrunk to each screen's size. A frame of thin lines, one
// pixel in four, shrunk by four must keep its average brightness (interpolation alone samples
// between the lines and loses them); at twice the scale the same frame keeps twice the detail.
TEST (KnobFrames, ShrunkByAveragingAndKeptAtThePhysicalScale)
{
    // Two 192 x 192 frames stacked; the second has a white line in every fourth column.
    juce::Image strip (juce::Image::ARGB, 192, 384, true);
    for (int y = 192; y < 384; ++y)
        for (int x = 0; x < 192; ++x)
            strip.setPixelAt (x, y, x % 4 == 0 ? juce::Colours::white : juce::Colours::black);
    const juce::Rectangle<int> secondFrame { 0, 192, 192, 192 };

    const auto drawAt = [&] (float scale)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (60 * scale), juce::roundToInt (60 * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        tollvane::knobs::drawFrame (g, strip, secondFrame, { 4, 4, 48, 48 }, false);
        return image;
    };

    const auto one = drawAt (1.0f);
    for (int x = 4; x < 52; ++x)
        EXPECT_NEAR (one.getPixelAt (x, 20).getRed(), 64, 2) << "column " << x;
    EXPECT_EQ (one.getPixelAt (2, 20).getAlpha(), 0); // nothing outside the target

    const auto two = drawAt (2.0f);
    for (int x = 8; x < 104; ++x)
        EXPECT_NEAR (two.getPixelAt (x, 40).getRed(), x % 2 == 0 ? 128 : 0, 2) << "column " << x;
}
