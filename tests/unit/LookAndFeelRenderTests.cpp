// Controls drawn by the look and feel into images. The unit test binary has no asset folder, so
// these are the drawn fall-backs every control must have when its picture is missing.
#include "rendering/AssetImages.h"
#include "rendering/QuillfenLookAndFeel.h"

#include "support/LookAndFeelRendering.h"

#include <gtest/gtest.h>

namespace
{
using tollvane::test::brightness;

class LookAndFeelRender : public ::testing::Test
{
protected:
    QuillfenLookAndFeel lookAndFeel;

    juce::Image render (juce::Component& c, int w, int h) { return tollvane::test::renderWithLookAndFeel (lookAndFeel, c, w, h); }

    juce::Image renderKnob (const juce::String& id, double minimum, double maximum, double value, bool enabled = true, int size = 80)
    {
        return tollvane::test::renderKnob (lookAndFeel, id, minimum, maximum, value, enabled, size);
    }

    // Mean brightness along a ray from the knob's centre at the given position's angle.
    static float rayBrightness (const juce::Image& image, float position, float from, float to)
    {
        const auto angle = 2.6179938f + 4.1887903f * position;
        const auto centre = juce::Point<float> ((float) image.getWidth(), (float) image.getHeight()) / 2.0f;
        float sum = 0.0f;
        int count = 0;
        for (auto r = from; r <= to; r += 0.5f, ++count)
        {
            const auto p = centre + juce::Point<float> (r * std::cos (angle), r * std::sin (angle));
            sum += brightness (image.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y)));
        }
        return sum / (float) count;
    }
};

TEST_F (LookAndFeelRender, UnitTestsRunWithoutAssets)
{
    // The fall-back tests below rely on this; tests of the shipped files name their folder.
    EXPECT_FALSE (loadMoogishKnobImage().isValid());
    EXPECT_FALSE (loadBypassKnobImage().isValid());
    EXPECT_EQ (loadSettingsIconDrawable(), nullptr);
}

TEST_F (LookAndFeelRender, MissingKnobImageGivesTheDrawnKnob)
{
    for (const auto* id : { "density-knob", "swing-grid", "bypass-audio", "some-other-knob" })
    {
        const auto image = renderKnob (id, 0.0, 1.0, 0.0);
        // The drawn body is a light metal disc at the centre, not an empty square.
        EXPECT_GT (brightness (image.getPixelAt (40, 40)), 0.5f) << id;
        // The pointer at position 0 runs towards seven o'clock.
        EXPECT_GT (rayBrightness (image, 0.0f, 3.0f, 8.0f), rayBrightness (image, 0.5f, 3.0f, 8.0f) + 0.05f) << id;
    }
}

TEST_F (LookAndFeelRender, DisabledKnobHasADimmerPointerAndTicks)
{
    const auto enabled = renderKnob ("density-knob", 0.0, 100.0, 50.0, true);
    const auto disabled = renderKnob ("density-knob", 0.0, 100.0, 50.0, false);
    EXPECT_LT (rayBrightness (disabled, 0.5f, 2.0f, 8.0f), rayBrightness (enabled, 0.5f, 2.0f, 8.0f) - 0.05f);
    // The major tick at the end of the range, on the ring.
    EXPECT_LT (rayBrightness (disabled, 1.0f, 24.0f, 26.0f), rayBrightness (enabled, 1.0f, 24.0f, 26.0f) - 0.05f);
}

TEST_F (LookAndFeelRender, ThreePositionKnobPointsAtTheSnappedPosition)
{
    // p = 0.25 snaps down to the first position (halves to even), p = 0.3 up to the middle one.
    const auto low = renderKnob ("swing-grid", 0.0, 2.0, 0.5);
    EXPECT_GT (rayBrightness (low, 0.0f, 3.0f, 8.0f), rayBrightness (low, 0.25f, 3.0f, 8.0f) + 0.05f);
    const auto middle = renderKnob ("swing-grid", 0.0, 2.0, 0.6);
    EXPECT_GT (rayBrightness (middle, 0.5f, 3.0f, 8.0f), rayBrightness (middle, 0.3f, 3.0f, 8.0f) + 0.05f);
}

TEST_F (LookAndFeelRender, SmallKnobStillDrawsAFullSizeKnob)
{
    const auto image = renderKnob ("density-knob", 0.0, 1.0, 0.0, true, 20);
    // A 34-pixel knob centred on a 20-pixel component: its body fills the middle.
    EXPECT_GT (brightness (image.getPixelAt (10, 10)), 0.5f);
}

TEST_F (LookAndFeelRender, ConnectedPillHasSquareCornersAndASeparatorOnItsRight)
{
    const auto renderPill = [this] (int edges)
    {
        juce::TextButton button ("4");
        button.setComponentID ("bar-length-4");
        button.setConnectedEdges (edges);
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF50555C));
        return render (button, 60, 30);
    };
    const auto alone = renderPill (0);
    const auto right = renderPill (juce::Button::ConnectedOnRight);
    const auto left = renderPill (juce::Button::ConnectedOnLeft);

    // Top-right body corner: rounded away alone, filled when connected on the right.
    EXPECT_LT (alone.getPixelAt (58, 1).getFloatAlpha(), 0.5f);
    EXPECT_GT (right.getPixelAt (58, 1).getFloatAlpha(), 0.9f);
    EXPECT_LT (right.getPixelAt (1, 1).getFloatAlpha(), 0.5f);
    EXPECT_GT (left.getPixelAt (1, 1).getFloatAlpha(), 0.9f);

    // The dark separator column at round(wb + 1) - 1 = 58, only on the right-connected pill.
    EXPECT_LT (brightness (right.getPixelAt (58, 15)), brightness (right.getPixelAt (55, 15)) - 0.02f);
    EXPECT_NEAR (brightness (left.getPixelAt (58, 15)), brightness (left.getPixelAt (55, 15)), 0.02f);
}

TEST_F (LookAndFeelRender, LabelLooksTheSameWhenDisabled)
{
    const auto renderLabel = [this] (bool enabled)
    {
        juce::Label label ({}, "DENSITY");
        label.setColour (juce::Label::textColourId, juce::Colour (0xFFD8C39A));
        label.setEnabled (enabled);
        return render (label, 90, 20);
    };
    const auto enabled = renderLabel (true);
    const auto disabled = renderLabel (false);
    int inked = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 90; ++x)
        {
            ASSERT_EQ (enabled.getPixelAt (x, y), disabled.getPixelAt (x, y)) << x << "," << y;
            inked += enabled.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        }
    EXPECT_GT (inked, 20);
}

TEST_F (LookAndFeelRender, IconButtonsFallBackWithoutTheirFiles)
{
    juce::TextButton settings, loop;
    settings.setComponentID ("settings-button");
    loop.setComponentID ("loop-button");

    const auto settingsImage = render (settings, 30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ (settingsImage.getPixelAt (x, y).getAlpha(), 0) << "the settings button shows nothing without its icon";

    // The drawn loop sign: ivory arcs around the centre of the text area.
    const auto loopImage = render (loop, 46, 30);
    int ivory = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 46; ++x)
            ivory += loopImage.getPixelAt (x, y).getPerceivedBrightness() > 0.7f ? 1 : 0;
    EXPECT_GT (ivory, 10);
}

TEST_F (LookAndFeelRender, PopupSeparatorNeedsRoom)
{
    juce::PopupMenu::Item separator;
    separator.isSeparator = true;
    for (const auto& [width, drawn] : { std::pair { 16, false }, std::pair { 40, true } })
    {
        juce::Image image (juce::Image::ARGB, 40, 10, true);
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, 0, width, 10 }, false, separator, {});
        bool any = false;
        for (int x = 0; x < 40; ++x)
            any = any || image.getPixelAt (x, 5).getAlpha() > 0;
        EXPECT_EQ (any, drawn) << width;
    }
}

TEST_F (LookAndFeelRender, ComboArrowTakesTheArrowColour)
{
    juce::ComboBox box;
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::red);
    box.addItem ("C", 1);
    const auto image = render (box, 120, 28);
    int red = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 90; x < 120; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            red += c.getRed() > 200 && c.getGreen() < 60 ? 1 : 0;
        }
    EXPECT_GT (red, 5);
}

TEST_F (LookAndFeelRender, TooltipStaysInsideItsParentAndDrawsItsText)
{
    const auto bounds = lookAndFeel.getTooltipBounds ("Generate a fresh pattern idea", { 970, 690 }, { 0, 0, 980, 700 });
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 980, 700).contains (bounds));
    EXPECT_GT (bounds.getWidth(), 50);

    juce::Image image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
    {
        juce::Graphics g (image);
        lookAndFeel.drawTooltip (g, "Generate a fresh pattern idea", bounds.getWidth(), bounds.getHeight());
    }
    int warm = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            warm += c.getRed() > 150 && c.getRed() > c.getBlue() + 40 ? 1 : 0;
        }
    EXPECT_GT (warm, 20);
}
} // namespace
