/*
 * Unit tests for the editor's drawing helpers, run on plain images with no editor or window. Frame
 * and settings-page rectangles are checked as numbers for given window sizes. The grain tile is
 * compared pixel by pixel with a formula rewritten below. The tile and backdrop caches are stepped
 * through tables of changes, checking the flag that says whether they were rebuilt. The cheeks,
 * grooves, lamp and badge are painted into transparent images, and single pixels are read back.
 */
#include "rendering/EditorBackdrop.h"
#include "rendering/EditorFrameGeometry.h"
#include "rendering/EditorHeader.h"
#include "rendering/GrainTile.h"
#include "rendering/Palette.h"
#include "rendering/SectionDivider.h"
#include "rendering/SettingsPage.h"
#include "rendering/WindowBackdrop.h"
#include "rendering/WoodCheek.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace
{
// Cleared to transparent, so any pixel the drawing does not touch reads alpha 0; a software image
// needs no display.
juce::Image blankImage (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
}

// Only the area of a is walked, so b must be at least as large as a.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// The grain formula, written out again here so the tile is checked against the recipe and not
// against its own code: alpha byte and whether the pixel is light.
struct GrainPixel
{
    // Alpha byte, 0 to 255.
    int alpha;
    // True where the summed noise n is zero or above.
    bool light;
};

GrainPixel fineGrainAt (std::uint32_t x, std::uint32_t y, std::uint32_t seed, float s)
{
    const auto h = [] (std::uint32_t u)
    {
        // The high bits are folded down before the multiply; % 1024 keeps ten bits, and / 1023
        // maps 0..1023 onto 0..1.
        const std::uint32_t mixed = u ^ (u >> 13);
        return (float) ((mixed * 865u) % 1024u) / 1023.0f;
    };
    // Unsigned arithmetic wraps modulo 2^32, so the negative seed cast in the tests gives a
    // defined value.
    const std::uint32_t u1 = 0x378D8469u + y * 0x27D4EB2Fu + x * 0x165667B1u - seed * 0x0DC328BDu;
    const std::uint32_t u2 = ((y + 19u) / 3u) * 0x27D4EB2Fu + ((x + 31u) / 3u) * 0x165667B1u + seed * 0x6157E015u + 0xDD57A96Du;
    const float n = s * 0.052f * (h (u1) - 0.5f) + s * 0.02f * (h (u2) - 0.5f);
    // The dark side is weighted more strongly than the light side for the same size of n.
    const float a = n >= 0.0f ? n * 0.7f : n * -1.25f;
    return { a <= 0.0f ? 0 : a >= 1.0f ? 255
                                       : juce::roundToInt (a * 255.0f),
             n >= 0.0f };
}

// Same ten-bit mapping as h, but on 2×2 cells. It marks where the tile draws a speck over the
// grain.
float speckHashAt (std::uint32_t x, std::uint32_t y, std::uint32_t seed)
{
    const std::uint32_t u = 0x44A01F1Bu + (y / 2u) * 0x2DA4DC92u + (x / 2u) * 0xDF600CEAu - seed * 0x1C64B9B1u;
    return (float) (((u ^ (u >> 13)) * 865u) & 0x3FFu) / 1023.0f;
}
} // namespace

//============================================================================== frame arithmetic
TEST (EditorFrameGeometry, PanelsAndGroovesOfTheFixedWindow)
{
    // The default window: innerW 932 is 980 minus the two 24 px cheeks, and rightW 310 plus leftW
    // 622 fills it.
    const auto f = tollvane::frame::makeEditorFrame (980, 700);
    EXPECT_EQ (f.innerW, 932);
    EXPECT_EQ (f.rightW, 310);
    EXPECT_EQ (f.leftW, 622);
    EXPECT_EQ (f.logoW, 900);
    EXPECT_EQ (f.logoH, 38);
    EXPECT_EQ (f.subtitleH, 10);

    // Each row carries a name, so a failing rectangle is reported by panel.
    const struct
    {
        const char* name;
        juce::Rectangle<int> actual, expected;
    } rows[] = {
        { "left cheek", f.leftCheek, { 0, 0, 24, 700 } },
        { "right cheek", f.rightCheek, { 956, 0, 24, 700 } },
        { "KEYBOARD", f.keyboardPanel, { 28, 606, 924, 90 } },
        { "GROOVE", f.groovePanel, { 28, 74, 614, 250 } },
        { "SHAPE", f.shapePanel, { 650, 74, 302, 250 } },
        { "PIANO ROLL", f.pianoRollPanel, { 28, 332, 924, 258 } },
        { "vertical groove", f.verticalGroove, { 643, 84, 6, 244 } },
        { "horizontal groove", f.horizontalGroove, { 24, 335, 932, 6 } },
    };
    // All rows are checked even after one fails, because EXPECT_EQ does not stop the test.
    for (const auto& row : rows)
        EXPECT_EQ (row.actual, row.expected) << row.name;

    // The piano roll the layout places must lie inside its panel.
    EXPECT_TRUE (f.pianoRollPanel.contains (juce::Rectangle<int> (36, 384, 906, 176)));
}

TEST (EditorFrameGeometry, ColumnsSplitTwoToOneOnlyInWideWindows)
{
    struct Case
    {
        int width, rightW, leftW;
    };
    // In every case rightW + leftW is width - 48. From 828 down, rightW stays at 260 and leftW
    // takes the rest, 519 at 827 and -208 at 100.
    const Case cases[] = { { 980, 310, 622 }, { 900, 284, 568 }, { 828, 260, 520 }, { 827, 260, 519 }, { 600, 260, 292 }, { 100, 260, -208 } };
    for (const auto& c : cases)
    {
        const auto f = tollvane::frame::makeEditorFrame (c.width, 700);
        EXPECT_EQ (f.rightW, c.rightW) << c.width;
        EXPECT_EQ (f.leftW, c.leftW) << c.width;
    }
}

TEST (EditorFrameGeometry, DegenerateWindowsGiveNoNegativePanelSizes)
{
    // Zero, tiny and negative sizes; leftW is not checked here because the previous test shows it
    // can go negative.
    for (const auto size : { juce::Point<int> (0, 0), { 1, 1 }, { 40, 5 }, { 47, 700 }, { 980, -20 }, { 60, 30 } })
    {
        const auto f = tollvane::frame::makeEditorFrame (size.x, size.y);
        // Adds the size to every failure reported in this scope.
        SCOPED_TRACE (size.toString());
        for (const auto& r : { f.leftCheek, f.rightCheek, f.centre, f.keyboardPanel, f.groovePanel, f.shapePanel, f.pianoRollPanel, f.verticalGroove, f.horizontalGroove })
        {
            EXPECT_GE (r.getWidth(), 0);
            EXPECT_GE (r.getHeight(), 0);
        }
        EXPECT_GE (f.subtitleH, 0);
        EXPECT_GE (f.rollRowH, 0);
    }
}

TEST (EditorFrameGeometry, SettingsPageTextsAndFooterStackUpwards)
{
    // The text column is inset 44 px on each side: 980 - 88 = 892.
    const auto s = tollvane::frame::makeSettingsPageLayout (980, 700);
    EXPECT_EQ (s.title, juce::Rectangle<int> (44, 16, 892, 28));
    EXPECT_EQ (s.midiLearnHeading, juce::Rectangle<int> (44, 60, 892, 22));
    EXPECT_EQ (s.hint, juce::Rectangle<int> (44, 82, 892, 20));
    // The footer lines are 14 px high and stack upwards from y 670: 670, 656, 642.
    EXPECT_EQ (s.footer[0], juce::Rectangle<int> (44, 670, 892, 14));
    EXPECT_EQ (s.footer[1], juce::Rectangle<int> (44, 656, 892, 14));
    EXPECT_EQ (s.footer[2], juce::Rectangle<int> (44, 642, 892, 14));

    // A window 40 px high leaves 8 px for the title and the first footer line, nothing else.
    const auto low = tollvane::frame::makeSettingsPageLayout (980, 40);
    // The title and the first footer line both land at y 16, 8 px high; the hint and the other
    // footer lines collapse to height 0.
    EXPECT_EQ (low.title.getHeight(), 8);
    EXPECT_EQ (low.hint.getHeight(), 0);
    EXPECT_EQ (low.footer[0], juce::Rectangle<int> (44, 16, 892, 8));
    EXPECT_EQ (low.footer[1].getHeight(), 0);
    EXPECT_EQ (low.footer[2].getHeight(), 0);
}

//============================================================================== grain tile
TEST (GrainTile, PixelsFollowTheHashRecipe)
{
    const float strength = 0.8f;
    // The negative seed checks that the tile converts it the same way as the uint32 cast here.
    for (const int seed : { 0, 7, -3 })
    {
        const auto tile = tollvane::grain::makeGrainTile (seed, strength);
        ASSERT_EQ (tile.getWidth(), 128);
        ASSERT_EQ (tile.getHeight(), 128);

        int lit = 0;
        int checked = 0;
        for (std::uint32_t y = 0; y < 128; ++y)
        {
            for (std::uint32_t x = 0; x < 128; ++x)
            {
                const auto px = tile.getPixelAt ((int) x, (int) y);
                const auto expected = fineGrainAt (x, y, (std::uint32_t) seed, strength);
                lit += px.getAlpha() > 0 ? 1 : 0;

                // Speck positions have even x and y and a speck hash above 0.985 or below 0.014.
                // They are skipped here because their alpha blends a speck over the grain, which
                // the next test checks.
                const auto speck = x % 2 == 0 && y % 2 == 0 && (speckHashAt (x, y, (std::uint32_t) seed) > 0.985f || speckHashAt (x, y, (std::uint32_t) seed) < 0.014f);
                if (speck)
                    continue;
                ++checked;
                // ASSERT stops at the first mismatch, so a wrong recipe reports one pixel, not
                // thousands.
                ASSERT_EQ ((int) px.getAlpha(), expected.alpha) << "seed " << seed << " at " << x << ", " << y;
                // Colour only counts where the pixel is visible; red above 128 is taken as light.
                if (expected.alpha > 0)
                    ASSERT_EQ (px.getRed() > 128, expected.light) << "seed " << seed << " at " << x << ", " << y;
            }
        }
        // Of 16384 pixels, fewer than 384 may be skipped as specks.
        EXPECT_GT (checked, 16000);
        // More than half the tile must be visible.
        EXPECT_GT (lit, 8000); // grain, not an empty tile
    }
}

TEST (GrainTile, SpecksAreSparseAndBlendOverTheGrain)
{
    const float strength = 0.8f;
    const auto tile = tollvane::grain::makeGrainTile (0, strength);
    int light = 0, dark = 0;
    // Only even coordinates can hold a speck, giving 64 × 64 = 4096 positions.
    for (std::uint32_t y = 0; y < 128; y += 2)
    {
        for (std::uint32_t x = 0; x < 128; x += 2)
        {
            const auto v = speckHashAt (x, y, 0);
            if (v <= 0.985f && v >= 0.014f)
                continue;
            const auto under = fineGrainAt (x, y, 0, strength).alpha / 255.0f;
            // At strength 0.8 a light speck has alpha 0.028 and a dark speck 0.06.
            const auto speckAlpha = v > 0.985f ? strength * 0.035f : strength * 0.075f;
            // Source-over alpha: speck + under * (1 - speck). Over clear grain a light speck gives
            // 255 * 0.028 = 7.1, and the 1.5 tolerance allows for rounding.
            const auto expectedAlpha = 255.0f * (speckAlpha + under * (1.0f - speckAlpha));
            const auto px = tile.getPixelAt ((int) x, (int) y);
            EXPECT_NEAR ((float) px.getAlpha(), expectedAlpha, 1.5f) << x << ", " << y;
            (v > 0.985f ? light : dark)++;
        }
    }
    // About 1.5 % of 4096 speck positions are light and 1.4 % dark.
    EXPECT_GT (light, 20);
    // Bounds far enough from about 61 light and 57 dark specks that a sound hash never trips them.
    EXPECT_LT (light, 120);
    EXPECT_GT (dark, 20);
    EXPECT_LT (dark, 120);
}

TEST (GrainTile, RemadeOnlyWhenItsKeyChanges)
{
    juce::Image tile;
    // -1 for both means no tile is cached yet.
    int cachedSeed = -1, cachedStrength = -1;
    struct Step
    {
        const char* what;
        int seed;
        float strength;
        bool remade;
    };
    // The cached strength is kept in thousandths: 0.8 and 0.8003 both give 800, so the third step
    // is not rebuilt; 0.9 gives the 900 checked below.
    const Step steps[] = {
        { "first paint", 0, 0.8f, true },
        { "same key", 0, 0.8f, false },
        { "strength rounding to the same thousandth", 0, 0.8003f, false },
        { "new strength", 0, 0.9f, true },
        { "new seed", 5, 0.9f, true },
        { "same again", 5, 0.9f, false },
    };
    for (const auto& step : steps)
        EXPECT_EQ (tollvane::grain::ensureGrainTile (tile, cachedSeed, cachedStrength, step.seed, step.strength), step.remade) << step.what;
    EXPECT_EQ (cachedSeed, 5);
    EXPECT_EQ (cachedStrength, 900);

    // The key still matches, but the tile's size is also checked, so a 64 px tile is rebuilt at
    // 128.
    tile = blankImage (64, 64);
    EXPECT_TRUE (tollvane::grain::ensureGrainTile (tile, cachedSeed, cachedStrength, 5, 0.9f)) << "wrong size";
    EXPECT_EQ (tile.getWidth(), 128);
}

//============================================================================== cheeks, grooves, backdrop
TEST (WoodCheek, MissingTextureGivesALightToDarkGradientWithADarkInnerEdge)
{
    // Left cheek at x 0..23 and right cheek at 24..47, both given an empty texture.
    auto image = blankImage (48, 100);
    {
        juce::Graphics g (image);
        drawWoodCheek (g, { 0, 0, 24, 100 }, true, {});
        drawWoodCheek (g, { 24, 0, 24, 100 }, false, {});
    }
    const auto top = image.getPixelAt (10, 0);
    const auto bottom = image.getPixelAt (10, 99);
    // A tolerance of 4 on red allows for the gradient not quite reaching its end colours at the
    // first and last rows.
    EXPECT_LT (std::abs (top.getRed() - tollvane::palette::woodLight.getRed()), 4);
    EXPECT_LT (std::abs (bottom.getRed() - tollvane::palette::woodDark.getRed()), 4);

    // The inner edges (right column of the left cheek, left column of the right one) are darkened.
    for (const auto edgeX : { 23, 24 })
        EXPECT_LT (image.getPixelAt (edgeX, 50).getBrightness(), image.getPixelAt (edgeX == 23 ? 12 : 36, 50).getBrightness() * 0.7f) << edgeX;
}

TEST (WoodCheek, TextureIsShadedDarkerTowardsTheCentre)
{
    // One flat colour, so any difference across the cheek comes from the shading and not from the
    // texture.
    auto texture = blankImage (8, 8);
    texture.clear (texture.getBounds(), juce::Colour (0xFFC08040));
    auto image = blankImage (48, 20);
    {
        juce::Graphics g (image);
        drawWoodCheek (g, { 0, 0, 24, 20 }, true, texture);
        drawWoodCheek (g, { 24, 0, 24, 20 }, false, texture);
    }
    // Left cheek: outer x 0 lighter than inner x 22; the right cheek the other way round.
    EXPECT_GT (image.getPixelAt (0, 10).getRed(), image.getPixelAt (22, 10).getRed() + 20);
    // The right cheek is mirrored: its outer column is x 47 and its inner sampled column is 25.
    EXPECT_GT (image.getPixelAt (47, 10).getRed(), image.getPixelAt (25, 10).getRed() + 20);
    EXPECT_GT (image.getPixelAt (0, 10).getRed(), 150); // the texture shows through
}

TEST (SectionDivider, EmptyRectanglesDrawNothing)
{
    auto image = blankImage (20, 20);
    // createCopy gives separate pixel data, so drawing into image leaves before unchanged.
    const auto before = image.createCopy();
    {
        juce::Graphics g (image);
        // Zero width, zero height and negative width each must leave the image untouched.
        drawSectionDivider (g, { 5, 5, 0, 10 }, true);
        drawSectionDivider (g, { 5, 5, 10, 0 }, false);
        drawSectionDivider (g, { 5, 5, -3, 10 }, true);
    }
    EXPECT_TRUE (sameImage (image, before));
}

TEST (SectionDivider, VerticalGrooveFadesInFromTheTopHorizontalIsSolid)
{
    auto image = blankImage (40, 100);
    {
        juce::Graphics g (image);
        drawSectionDivider (g, { 10, 0, 6, 100 }, true); // centre column 13
        drawSectionDivider (g, { 0, 90, 40, 6 }, false); // centre row 93
    }
    // The groove is near clear at the top, fainter at y 14 than at y 27, and full strength by y
    // 60.
    EXPECT_LT (image.getPixelAt (13, 0).getAlpha(), 8);
    EXPECT_NEAR (image.getPixelAt (13, 60).getAlpha(), 0x85, 2);
    EXPECT_LT (image.getPixelAt (13, 14).getAlpha(), image.getPixelAt (13, 27).getAlpha());
    // Profile across the groove: a light line at x 14, the dark centre at 13, a fainter dark line
    // at 12, and nothing at 11.
    EXPECT_NEAR (image.getPixelAt (14, 60).getAlpha(), 0x1F, 2); // light line on the right
    EXPECT_GE (image.getPixelAt (14, 60).getRed(), 250);
    EXPECT_NEAR (image.getPixelAt (12, 60).getAlpha(), 0x38, 2);
    EXPECT_EQ (image.getPixelAt (11, 60).getAlpha(), 0);

    // The horizontal groove has the same profile without the fade: dark row 93, light row 94, 0x38
    // at 92, clear at 95.
    EXPECT_NEAR (image.getPixelAt (0, 93).getAlpha(), 0x85, 1);
    EXPECT_GE (image.getPixelAt (0, 94).getRed(), 250);
    EXPECT_NEAR (image.getPixelAt (0, 92).getAlpha(), 0x38, 1);
    EXPECT_EQ (image.getPixelAt (0, 95).getAlpha(), 0);
}

TEST (EditorBackdrop, NarrowWindowsDrawNoGrainAndNothingOutsideTheCheeks)
{
    // Width 48 is taken up by the two cheeks, leaving no centre; height 0 leaves none either. 49 ×
    // 1 leaves one pixel, enough for grain.
    EXPECT_FALSE (tollvane::backdrop::hasGrain (tollvane::frame::makeEditorFrame (48, 700)));
    EXPECT_FALSE (tollvane::backdrop::hasGrain (tollvane::frame::makeEditorFrame (980, 0)));
    EXPECT_TRUE (tollvane::backdrop::hasGrain (tollvane::frame::makeEditorFrame (49, 1)));

    // Degenerate sizes must simply paint; a null grain tile is never used for them.
    for (const auto size : { juce::Point<int> (1, 1), { 30, 10 }, { 48, 48 } })
    {
        // The image is at least 1 × 1, while the frame is built from the raw size.
        auto image = blankImage (juce::jmax (size.x, 1), juce::jmax (size.y, 1));
        juce::Graphics g (image);
        const auto frame = tollvane::frame::makeEditorFrame (size.x, size.y);
        // The tile is null; the test passes if these calls simply paint.
        tollvane::backdrop::drawCentreBackdrop (g, frame, {});
        tollvane::header::drawLogoAndSubtitle (g, frame);
        tollvane::settings::drawSettingsPage (g, size.x, size.y);
    }
}

TEST (WindowBackdrop, CachedImageGivesTheSamePixelsAsDrawingDirectly)
{
    const auto frame = tollvane::frame::makeEditorFrame (980, 700);
    const auto tile = tollvane::grain::makeGrainTile (0, 0.8f);

    auto direct = blankImage (980, 700);
    {
        juce::Graphics g (direct);
        tollvane::backdrop::drawWindowBackdrop (g, frame, tile);
    }
    tollvane::backdrop::BackdropCache cache;
    // Building into an empty cache reports a draw.
    ASSERT_TRUE (tollvane::backdrop::ensureBackdrop (cache, frame, 1.0f, tile));
    auto cached = blankImage (980, 700);
    {
        juce::Graphics g (cached);
        tollvane::backdrop::drawCachedBackdrop (g, cache);
    }
    EXPECT_TRUE (sameImage (direct, cached));

    // The grain is really in it: neighbouring centre pixels differ somewhere along a row.
    int changes = 0;
    // Row 300 runs through the GROOVE panel.
    for (int x = 100; x < 400; ++x)
        changes += direct.getPixelAt (x, 300) != direct.getPixelAt (x + 1, 300) ? 1 : 0;
    EXPECT_GT (changes, 100);
}

TEST (WindowBackdrop, RedrawnOnlyForANewSizeScaleOrGrain)
{
    const auto tile = tollvane::grain::makeGrainTile (0, 0.8f);
    tollvane::backdrop::BackdropCache cache;
    // The step lambdas change these by reference before each call to ensureBackdrop.
    int width = 980, height = 700;
    float scale = 1.0f;
    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool redrawn;
    };
    const Step steps[] = {
        { "first paint", [] {}, true },
        { "repaint", [] {}, false },
        { "new height", [&]
          { height = 650; },
          true },
        { "new width", [&]
          { width = 900; },
          true },
        { "high-density display", [&]
          { scale = 2.0f; },
          true },
        { "repaint there", [] {}, false },
        { "grain remade", [&]
          { cache.width = -1; },
          true },
    };
    for (const auto& step : steps)
    {
        step.change();
        EXPECT_EQ (tollvane::backdrop::ensureBackdrop (cache, tollvane::frame::makeEditorFrame (width, height), scale, tile), step.redrawn) << step.what;
    }
    // The final 900 × 650 window at scale 2: the cached image is held in physical pixels.
    EXPECT_EQ (cache.image.getWidth(), 1800);
    EXPECT_EQ (cache.image.getHeight(), 1300);
}

TEST (EditorHeader, LampIsGreenOnlyWhileLit)
{
    const juce::Rectangle<int> bypass (100, 20, 40, 30); // lamp centre at (153, 35)
    auto unlit = blankImage (200, 60);
    auto lit = blankImage (200, 60);
    {
        juce::Graphics g (unlit);
        tollvane::header::drawMidiActivityLamp (g, bypass, false);
    }
    {
        juce::Graphics g (lit);
        tollvane::header::drawMidiActivityLamp (g, bypass, true);
    }
    // Sampled one pixel above the lamp centre.
    const auto off = unlit.getPixelAt (153, 34);
    const auto on = lit.getPixelAt (153, 34);
    EXPECT_LT (off.getGreen(), 0x40);
    EXPECT_GT (on.getGreen(), 0xC0);
    EXPECT_GT (on.getGreen(), on.getRed() + 80);
    // The halo reaches beyond the housing only when lit.
    EXPECT_EQ (unlit.getPixelAt (159, 35).getAlpha(), 0);
    EXPECT_GT (lit.getPixelAt (159, 35).getAlpha(), 0);
}

TEST (EditorHeader, UpdateBadgeIsAnAmberPillNearTheTopRight)
{
    auto image = blankImage (980, 60);
    {
        juce::Graphics g (image);
        tollvane::header::drawUpdateBadge (g, 980, "1.2.0");
    }
    // (790, 12, 150, 20): amber at its left end, nothing outside it.
    const auto inside = image.getPixelAt (795, 22);
    // Amber means high red and low blue.
    EXPECT_GT (inside.getRed(), 0xB0);
    EXPECT_LT (inside.getBlue(), 0x60);
    // x 785 lies left of the pill and x 945 right of its end at 940.
    EXPECT_EQ (image.getPixelAt (785, 22).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (945, 22).getAlpha(), 0);
}
