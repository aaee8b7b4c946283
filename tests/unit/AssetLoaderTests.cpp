// Loaders other than the knob decoder: the wood texture's turn and mirror, the icons' recolouring,
// the typeface choice of the caption family, and where the asset folder is found.
#include "rendering/AssetFolder.h"
#include "rendering/AssetFonts.h"
#include "rendering/SvgIcons.h"
#include "rendering/WoodTexture.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace tollvane::assets;

namespace
{
// The repository's own assets folder, for checks that the shipped files pass the same loaders as
// scratch ones.
juce::File shippedAssets() { return juce::File (TOLLVANE_SOURCE_DIR).getChildFile ("assets"); }

// Every pixel different, so a wrong index shows.
juce::Image numberedImage (juce::Image::PixelFormat format, int w, int h)
{
    juce::Image image (format, w, h, true);
    // Red follows x, green follows y and blue follows both, each cast to 8 bits so that large
    // sizes wrap; pixel (2, 1) is red 90, green 70, blue 15, so a pixel moved to another row or
    // column reads back different in these small images.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (10 + 40 * x), (juce::uint8) (20 + 50 * y), (juce::uint8) (x * 7 + y), (juce::uint8) 255));
    return image;
}

TEST (WoodTexture, TurnsAQuarterClockwisePixelByPixel)
{
    const auto source = numberedImage (juce::Image::ARGB, 5, 3);
    const auto turned = turnQuarterClockwise (source);
    ASSERT_EQ (turned.getWidth(), 3);
    ASSERT_EQ (turned.getHeight(), 5);
    // A clockwise quarter turn sends source (x, y) to (height - 1 - y, x): in the 5 by 3 source,
    // (0, 0) lands at (2, 0) and (4, 2) at (0, 4).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ (turned.getPixelAt (3 - 1 - y, x), source.getPixelAt (x, y)) << x << "," << y;
}

TEST (WoodTexture, MirrorsLeftToRightPixelByPixel)
{
    const auto source = numberedImage (juce::Image::ARGB, 3, 5);
    const auto mirrored = mirrorLeftToRight (source);
    ASSERT_EQ (mirrored.getWidth(), 3);
    ASSERT_EQ (mirrored.getHeight(), 5);
    // Mirroring keeps each row and sends column x to width - 1 - x, so (0, 4) lands at (2, 4) and
    // the middle column stays put.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ (mirrored.getPixelAt (3 - 1 - x, y), source.getPixelAt (x, y)) << x << "," << y;
}

TEST (WoodTexture, RgbSourceGivesArgbCopies)
{
    const auto source = numberedImage (juce::Image::RGB, 4, 2);
    // RGB input comes back with an alpha channel from both operations.
    EXPECT_EQ (turnQuarterClockwise (source).getFormat(), juce::Image::ARGB);
    EXPECT_EQ (mirrorLeftToRight (source).getFormat(), juce::Image::ARGB);
    // Single-channel input keeps its format, so the conversion applies to RGB only.
    EXPECT_EQ (turnQuarterClockwise (numberedImage (juce::Image::SingleChannel, 4, 2)).getFormat(), juce::Image::SingleChannel);
}

TEST (WoodTexture, FileOfFortyByThreeHundredLoadsTurned)
{
    ScratchFolder scratch ("wood");
    const auto file = scratch.get().getChildFile ("wood.png");
    {
        // The stream lives only in this block, so the PNG is flushed and closed before the loader
        // reads it.
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (numberedImage (juce::Image::RGB, 40, 300), out));
    }
    // The file is 40 wide and 300 tall; the loader turns it, so the texture comes back 300 by 40.
    const auto texture = loadWoodTextureFile (file);
    EXPECT_EQ (texture.getWidth(), 300);
    EXPECT_EQ (texture.getHeight(), 40);
    // Mirroring after the turn keeps the 300 by 40 size.
    const auto mirrored = mirrorLeftToRight (texture);
    EXPECT_EQ (mirrored.getWidth(), 300);
    EXPECT_EQ (mirrored.getHeight(), 40);

    // A missing file, a folder and a text file named .png each give an invalid image, which
    // callers can test with isValid.
    EXPECT_FALSE (loadWoodTextureFile (scratch.get().getChildFile ("absent.png")).isValid());
    EXPECT_FALSE (loadWoodTextureFile (scratch.get()).isValid());
    const auto text = scratch.get().getChildFile ("text.png");
    ASSERT_TRUE (text.replaceWithText ("not an image"));
    EXPECT_FALSE (loadWoodTextureFile (text).isValid());
}

TEST (WoodTexture, ShippedTextureStandsUpright)
{
    const auto texture = loadWoodTextureFile (shippedAssets().getChildFile (kWoodTextureFile));
    ASSERT_TRUE (texture.isValid());
    // Checked after loading, so it is the turned texture that must be taller than wide and at
    // least as wide as the cheeks.
    EXPECT_GT (texture.getHeight(), texture.getWidth());
    EXPECT_GE (texture.getWidth(), 24); // the cheeks are 24 px wide
}

// One row of the recolouring table; the name only labels the case in gtest output.
struct RecolourCase
{
    const char* name;
    IconKind kind;
    const char* svg;
    const char* expected; // the tree after recolouring, as written by createDocument
};

// gtest calls this overload to print a parameter, so a failure shows the case name rather than the
// struct's raw bytes.
void PrintTo (const RecolourCase& c, std::ostream* os) { *os << c.name; }

class IconRecolouring : public ::testing::TestWithParam<RecolourCase>
{
};

TEST_P (IconRecolouring, ChangesOnlyWhatTheIconRuleNames)
{
    auto root = juce::parseXML (GetParam().svg);
    ASSERT_NE (root, nullptr);
    recolourIconTree (*root, GetParam().kind);
    // Both sides are written on one line without a header, and the expected text is parsed and
    // rewritten too, so only elements and attributes are compared, not the literals' spacing.
    const auto format = juce::XmlElement::TextFormat().withoutHeader().singleLine();
    EXPECT_EQ (root->toString (format), juce::parseXML (GetParam().expected)->toString (format));
}

// Rules the table pins: loop turns only the exact value currentColor into #eee4d2 and keeps
// explicit colours; settings turns a currentColor fill into #d8c39a, keeps explicit fills, and
// replaces every stroke, even an empty one, except none; matching is case-exact, and style and
// opacity attributes are never rewritten.
INSTANTIATE_TEST_SUITE_P (
    Svg,
    IconRecolouring,
    ::testing::Values (
        RecolourCase { "loop_current_colour", IconKind::loop, R"(<svg stroke="currentColor" fill="currentColor"><path stroke="currentColor"/></svg>)", R"(<svg stroke="#eee4d2" fill="#eee4d2"><path stroke="#eee4d2"/></svg>)" },
        RecolourCase { "loop_keeps_explicit_colours", IconKind::loop, R"(<svg fill="currentColor"><path fill="#ff0000" stroke="#00ff00"/></svg>)", R"(<svg fill="#eee4d2"><path fill="#ff0000" stroke="#00ff00"/></svg>)" },
        RecolourCase { "settings_keeps_explicit_fill", IconKind::settings, R"(<svg fill="currentColor"><path fill="#123456"/></svg>)", R"(<svg fill="#d8c39a"><path fill="#123456"/></svg>)" },
        RecolourCase { "settings_recolours_every_stroke", IconKind::settings, R"(<svg><g><path stroke="#123456"/><circle stroke="red"/></g></svg>)", R"(<svg><g><path stroke="#d8c39a"/><circle stroke="#d8c39a"/></g></svg>)" },
        RecolourCase { "settings_keeps_no_stroke", IconKind::settings, R"(<svg stroke="none"><path stroke="none" fill="none"/></svg>)", R"(<svg stroke="none"><path stroke="none" fill="none"/></svg>)" },
        RecolourCase { "loop_compares_case_exactly", IconKind::loop, R"(<svg stroke="currentcolor" fill="CurrentColor"/>)", R"(<svg stroke="currentcolor" fill="CurrentColor"/>)" },
        RecolourCase { "style_and_opacity_untouched", IconKind::settings, R"(<svg style="stroke:currentColor" opacity="0.5"><path/></svg>)", R"(<svg style="stroke:currentColor" opacity="0.5"><path/></svg>)" },
        RecolourCase { "settings_empty_stroke_is_a_stroke", IconKind::settings, R"(<svg><path stroke=""/></svg>)", R"(<svg><path stroke="#d8c39a"/></svg>)" }),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST (IconFiles, LoadParseOrGiveNothing)
{
    ScratchFolder scratch ("icons");
    const auto write = [&scratch] (const char* name, const char* text)
    {
        const auto file = scratch.get().getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    };
    // Only null or not is checked, so these rows fix what the loader accepts, not how the icon
    // draws.
    EXPECT_NE (loadIconFile (write ("ok.svg", R"(<svg viewBox="0 0 10 10"><path d="M0 0L10 10" stroke="currentColor"/></svg>)"), IconKind::loop), nullptr);
    EXPECT_EQ (loadIconFile (write ("broken.svg", "<svg><path"), IconKind::loop), nullptr);
    EXPECT_EQ (loadIconFile (write ("empty.svg", ""), IconKind::loop), nullptr);
    // Markup our icons never hold is refused before the XML parser sees it.
    EXPECT_EQ (loadIconFile (write ("instruction.svg", "<svg><?pi x?><path/></svg>"), IconKind::loop), nullptr);
    EXPECT_EQ (loadIconFile (write ("picture.svg", R"(<svg><g><image href="data:image/png;base64,AAAA"/></g></svg>)"), IconKind::loop), nullptr);
    // Sixty-five nested groups are refused while 500 groups side by side load, so the limit is on
    // nesting depth, not on element count.
    const auto deep = juce::String ("<svg>") + juce::String::repeatedString ("<g>", 65) + juce::String::repeatedString ("</g>", 65) + "</svg>";
    EXPECT_EQ (loadIconFile (write ("deep.svg", deep.toRawUTF8()), IconKind::loop), nullptr);
    const auto shallow = juce::String ("<svg>") + juce::String::repeatedString ("<g/>", 500) + "</svg>";
    EXPECT_NE (loadIconFile (write ("wide.svg", shallow.toRawUTF8()), IconKind::loop), nullptr);
    // Numbers that would overflow the framework's integer bounds never reach its SVG parser.
    EXPECT_EQ (loadIconFile (write ("huge.svg", R"(<svg viewBox="0 0 24 24"><path d="M0 0L2222222228.98 4"/></svg>)"), IconKind::loop), nullptr);
    // Written with an exponent, a value below the 32-bit integer limit is still refused.
    EXPECT_EQ (loadIconFile (write ("exponent.svg", R"(<svg viewBox="0 0 24 24"><path d="M0 0L1e9 4"/></svg>)"), IconKind::loop), nullptr);
    // Small literals are refused once the viewBox or a transform magnifies them: 24 / 0.0001
    // scales the 20 to 4.8 million, and scale(4000) takes 4000 to 16 million.
    EXPECT_EQ (loadIconFile (write ("tiny.svg", R"(<svg width="24" viewBox="0 0 0.0001 1"><path d="M0 0L20 4"/></svg>)"), IconKind::loop), nullptr);
    EXPECT_EQ (loadIconFile (write ("scaled.svg", R"svg(<svg><g transform="scale(4000)"><path d="M0 0L4000 4"/></g></svg>)svg"), IconKind::loop), nullptr);
    // Fractional coordinates and an explicit stroke colour load.
    EXPECT_NE (loadIconFile (write ("colours.svg", R"(<svg viewBox="0 0 24 24" stroke="#1e3e4f"><path d="M0.5 0L20 4.25"/></svg>)"), IconKind::loop), nullptr);
    // A command left without its number is refused, while a relative h, a number with a leading
    // dot and a comma before the last number load.
    EXPECT_EQ (loadIconFile (write ("open-line.svg", R"(<svg viewBox="0 0 24 24"><path d="M3 11.5V10h4v"/></svg>)"), IconKind::loop), nullptr);
    EXPECT_NE (loadIconFile (write ("lines.svg", R"(<svg viewBox="0 0 24 24"><path d="M3 11.5V10h-4 v .5H, 2"/></svg>)"), IconKind::loop), nullptr);
    // A doctype, and an XML declaration followed by a comment, are accepted, unlike the processing
    // instruction above.
    EXPECT_NE (loadIconFile (write ("doctype.svg", "<!DOCTYPE svg><svg/>"), IconKind::loop), nullptr);
    EXPECT_NE (loadIconFile (write ("comment.svg", "<?xml version=\"1.0\"?><!-- ours --><svg viewBox=\"0 0 4 4\"/>"), IconKind::loop), nullptr);
    // A missing file and a folder give null for either icon kind.
    EXPECT_EQ (loadIconFile (scratch.get().getChildFile ("absent.svg"), IconKind::loop), nullptr);
    EXPECT_EQ (loadIconFile (scratch.get(), IconKind::settings), nullptr);

    // The shipped icons must load under the same rules.
    EXPECT_NE (loadIconFile (shippedAssets().getChildFile (kLoopIconFile), IconKind::loop), nullptr);
    EXPECT_NE (loadIconFile (shippedAssets().getChildFile (kSettingsIconFile), IconKind::settings), nullptr);
}

// Each subset of the three caption-family files, asked for bold and for regular.
class ZoriveTypefaceChoice : public ::testing::TestWithParam<int>
{
};

TEST_P (ZoriveTypefaceChoice, FollowsTheFilesPresent)
{
    // Bit 0 is the regular file, bit 1 semibold and bit 2 bold; mask 5, for example, copies
    // regular and bold but not semibold.
    const auto mask = GetParam();
    const bool hasRegular = (mask & 1) != 0, hasSemiBold = (mask & 2) != 0, hasBold = (mask & 4) != 0;
    ScratchFolder scratch ("zorive");
    const std::pair<bool, const char*> files[] = { { hasRegular, kZoriveRegularFile }, { hasSemiBold, kZoriveSemiBoldFile }, { hasBold, kZoriveBoldFile } };
    // Files are copied from the shipped assets, so each subset is built from real fonts.
    for (const auto& [present, name] : files)
        if (present)
            ASSERT_TRUE (shippedAssets().getChildFile (name).copyFileTo (scratch.get().getChildFile (name)));

    const auto typefaces = loadZoriveTypefaces (scratch.get());
    EXPECT_EQ (typefaces.regular != nullptr, hasRegular);
    EXPECT_EQ (typefaces.semibold != nullptr, hasSemiBold);
    EXPECT_EQ (typefaces.bold != nullptr, hasBold);

    const auto bold = makeZoriveFontFrom (typefaces, 12.0f, juce::Font::bold, 0.04f);
    // Bold text takes the bold file, else the semibold one; with neither, the font asks for the
    // family by name.
    const auto expectedBold = hasBold ? typefaces.bold : typefaces.semibold;
    if (expectedBold != nullptr)
        EXPECT_EQ (bold.getTypefacePtr().get(), expectedBold.get());
    else
        EXPECT_EQ (bold.getTypefaceName(), "GC Zorive");

    const auto regular = makeZoriveFontFrom (typefaces, 12.0f, 0, 0.01f);
    // Plain text uses only the regular file; without it the family name is asked for, even when
    // semibold or bold loaded.
    if (hasRegular)
        EXPECT_EQ (regular.getTypefacePtr().get(), typefaces.regular.get());
    else
        EXPECT_EQ (regular.getTypefaceName(), "GC Zorive"); // never the bold file for plain text

    // Italic does not take part in the choice.
    const auto boldItalic = makeZoriveFontFrom (typefaces, 12.0f, juce::Font::bold | juce::Font::italic, 0.0f);
    EXPECT_EQ (boldItalic.getTypefaceName(), bold.getTypefaceName());
}

// Masks 0 to 7 cover every subset of the three files, the empty one included.
INSTANTIATE_TEST_SUITE_P (Subsets, ZoriveTypefaceChoice, ::testing::Range (0, 8));

TEST (Fonts, SizeAndKerningApplyWithAndWithoutTypeface)
{
    const auto mono = loadTypefaceFile (shippedAssets().getChildFile (kBodyMonoFontFile));
    ASSERT_NE (mono, nullptr);
    // Each check runs with a loaded typeface and with a null pointer, so size and kerning must
    // hold on the fallback font too.
    for (const auto& typeface : { mono, juce::Typeface::Ptr() })
    {
        const auto font = makeFontFrom (typeface, 11.0f, juce::Font::bold, 0.03f);
        EXPECT_FLOAT_EQ (font.getHeight(), 11.0f);
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.03f);
        if (typeface != nullptr)
            EXPECT_EQ (font.getTypefacePtr().get(), typeface.get());
    }
    // With no typeface, the bold style must still be set on the font.
    EXPECT_TRUE (makeFontFrom (nullptr, 11.0f, juce::Font::bold, 0.0f).isBold());
}

TEST (Fonts, MissingFolderOrEmptyFileGivesNoTypeface)
{
    ScratchFolder scratch ("fonts");
    // A missing file, a folder and a zero-byte file each give a null typeface.
    EXPECT_EQ (loadTypefaceFile (scratch.get().getChildFile ("absent.ttf")), nullptr);
    EXPECT_EQ (loadTypefaceFile (scratch.get()), nullptr);
    const auto empty = scratch.get().getChildFile ("empty.ttf");
    ASSERT_TRUE (empty.create());
    EXPECT_EQ (loadTypefaceFile (empty), nullptr);
    // Each shipped font must load; the streamed name tells which one failed.
    for (const auto* name : { kBodyMonoFontFile, kZoriveRegularFile, kZoriveSemiBoldFile, kZoriveBoldFile, kLogoFontFile })
        EXPECT_NE (loadTypefaceFile (shippedAssets().getChildFile (name)), nullptr) << name;
}

TEST (AssetFolder, FoundFromTheBinaryInEachLayout)
{
    ScratchFolder scratch ("asset-folder");
    const auto root = scratch.get();

    // VST3 bundle: Contents/<arch>/binary.so with Contents/Resources/assets.
    const auto vst3Binary = root.getChildFile ("P.vst3/Contents/x86_64-linux/P.so");
    ASSERT_TRUE (root.getChildFile ("P.vst3/Contents/Resources/assets").createDirectory());
    EXPECT_EQ (findAssetFolderFor (vst3Binary), root.getChildFile ("P.vst3/Contents/Resources/assets"));

    // LV2 bundle or standalone app: assets beside the binary.
    ASSERT_TRUE (root.getChildFile ("P.lv2/assets").createDirectory());
    EXPECT_EQ (findAssetFolderFor (root.getChildFile ("P.lv2/P.so")), root.getChildFile ("P.lv2/assets"));

    // Installed tool: bin/tool with share/tollvane-dav/assets.
    ASSERT_TRUE (root.getChildFile ("prefix/share/tollvane-dav/assets").createDirectory());
    EXPECT_EQ (findAssetFolderFor (root.getChildFile ("prefix/bin/tool")), root.getChildFile ("prefix/share/tollvane-dav/assets"));

    // Nothing there: a folder that does not exist, so every file reads as missing.
    const auto none = findAssetFolderFor (root.getChildFile ("bare/tool"));
    EXPECT_FALSE (none.exists());
}
} // namespace
