// Controls drawn with the shipped knob strips, button image and icons, as the plug-in shows them.
#include "rendering/AssetFolder.h"
#include "rendering/AssetFonts.h"
#include "rendering/AssetImages.h"
#include "rendering/QuillfenLookAndFeel.h"

#include "support/LookAndFeelRendering.h"

#include <gtest/gtest.h>

namespace
{
using tollvane::test::brightness;

class ShippedAssetRender : public ::testing::Test
{
protected:
    QuillfenLookAndFeel lookAndFeel;

    juce::Image render (juce::Component& c, int w, int h) { return tollvane::test::renderWithLookAndFeel (lookAndFeel, c, w, h); }

    juce::Image renderKnob (const juce::String& id, double maximum, double value, bool enabled = true)
    {
        return tollvane::test::renderKnob (lookAndFeel, id, 0.0, maximum, value, enabled, 100);
    }

    static float meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
    {
        float sum = 0.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                sum += brightness (image.getPixelAt (x, y));
        return sum / (float) (area.getWidth() * area.getHeight());
    }
};

TEST_F (ShippedAssetRender, EveryAssetIsFoundBesideTheBinary)
{
    EXPECT_TRUE (loadMoogishKnobImage().isValid());
    EXPECT_TRUE (loadMiniMoogSelectorKnobImage().isValid());
    EXPECT_TRUE (loadBypassKnobImage().isValid());
    EXPECT_TRUE (loadDetectKeyButtonImage().isValid());
    EXPECT_TRUE (loadSideWoodTextureImage().isValid());
    EXPECT_EQ (loadSideWoodTextureImageMirrored().getBounds(), loadSideWoodTextureImage().getBounds());
    EXPECT_NE (loadLoopIconDrawable(), nullptr);
    EXPECT_NE (loadSettingsIconDrawable(), nullptr);
    // Cached: the same pixels every time.
    EXPECT_EQ (loadMoogishKnobImage().getPixelData(), loadMoogishKnobImage().getPixelData());
    EXPECT_NE (makeZoriveFont (12.0f, 1, 0.0f).getTypefaceName(), "GC Zorive");
}

#if defined(TOLLVANE_VST3_BINARY)
TEST (BundledAssets, EachPluginFormatFindsItsOwnCopy)
{
    for (const auto* binary : { TOLLVANE_VST3_BINARY, TOLLVANE_LV2_BINARY, TOLLVANE_STANDALONE_BINARY })
    {
        const juce::File file (binary);
        const auto folder = tollvane::assets::findAssetFolderFor (file);
        EXPECT_TRUE (folder.isAChildOf (file.getParentDirectory().getParentDirectory())) << binary;
        for (const auto* name : { tollvane::assets::kMainKnobFile, tollvane::assets::kBodyMonoFontFile, tollvane::assets::kSettingsIconFile })
            EXPECT_TRUE (folder.getChildFile (name).existsAsFile()) << binary << ": " << name;
    }
}
#endif

TEST_F (ShippedAssetRender, MainKnobShowsTheDarkMachinedImageNotTheDrawnKnob)
{
    const auto image = renderKnob ("density-knob", 100.0, 0.0);
    // Centre of the image area, off the pointer: dark anodised metal (the drawn knob is light).
    EXPECT_LT (meanBrightness (image, { 56, 44, 4, 4 }), 0.35f);
    EXPECT_GT (image.getPixelAt (56, 44).getFloatAlpha(), 0.9f);
}

TEST_F (ShippedAssetRender, DisabledKnobPointerIsDimmerOverTheImage)
{
    const auto enabled = renderKnob ("velocity-knob", 100.0, 50.0, true);
    const auto disabled = renderKnob ("velocity-knob", 100.0, 50.0, false);
    // At value 0.5 the pointer runs straight up from the centre (50, 50).
    EXPECT_LT (meanBrightness (disabled, { 49, 38, 3, 8 }), meanBrightness (enabled, { 49, 38, 3, 8 }) - 0.1f);
}

TEST_F (ShippedAssetRender, KnobStripTurnsWithTheValue)
{
    // Same pointer position is avoided: compare the skirt's notch region at both ends of the range.
    const auto low = renderKnob ("density-knob", 100.0, 0.0);
    const auto high = renderKnob ("density-knob", 100.0, 100.0);
    int differing = 0;
    for (int y = 29; y < 71; ++y)
        for (int x = 29; x < 71; ++x)
            differing += std::abs (brightness (low.getPixelAt (x, y)) - brightness (high.getPixelAt (x, y))) > 0.1f ? 1 : 0;
    EXPECT_GT (differing, 40);
}

TEST_F (ShippedAssetRender, BypassSwitchShowsItsFramesInTheirOwnColours)
{
    const auto off = renderKnob ("bypass-audio", 1.0, 0.0);
    const auto on = renderKnob ("bypass-audio", 1.0, 1.0);
    // Brushed steel, not a black silhouette of the frame's alpha (the switch sits above the
    // frame's centre, clear of its caption).
    EXPECT_GT (meanBrightness (off, { 40, 35, 20, 10 }), 0.3f);
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            differing += off.getPixelAt (x, y) != on.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 100);
}

TEST_F (ShippedAssetRender, IconButtonsDrawTheirIcons)
{
    juce::TextButton settings;
    settings.setComponentID ("settings-button");
    const auto image = render (settings, 32, 32);
    int caption = 0; // the icon takes the caption colour #d8c39a
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            caption += c.getAlpha() > 128 && c.getRed() > 150 && c.getRed() > c.getBlue() + 30 ? 1 : 0;
        }
    EXPECT_GT (caption, 20);

    juce::TextButton detect;
    detect.setComponentID ("detect-key-button");
    const auto button = render (detect, 54, 54);
    EXPECT_GT (brightness (button.getPixelAt (27, 8)), 0.0f); // the bezel, where a pill would be
    int white = 0;
    for (int y = 0; y < 54; ++y)
        for (int x = 0; x < 54; ++x)
            white += button.getPixelAt (x, y).getPerceivedBrightness() > 0.6f ? 1 : 0;
    EXPECT_GT (white, 30); // the white ring of the picture
}
} // namespace
