// Asset files that are damaged or hostile (a font cut short, a placeholder text in a font's place,
// icons whose links point in circles or whose numbers overflow) fall back as missing files do,
// while icons as a common vector editor exports them still draw.
#include "rendering/AssetFolder.h"
#include "rendering/AssetFonts.h"
#include "rendering/SvgIcons.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace tollvane::assets;

namespace
{
// Writes damaged font files, and SVG icons both hostile and ordinary, into scratch folders, then
// checks the asset loaders' answers. Fonts cut short or replaced give no typeface, yet a font
// built from them still carries the family name. Two copies of the screenshot tool must paint
// identical pixels, one with damaged fonts beside it and one with no assets. Each icon goes
// through loadIconFile, must be accepted or refused as its case says, and if accepted must paint
// more than ten pixels on a 24 by 24 canvas.
juce::File shippedAssets() { return juce::File (TOLLVANE_SOURCE_DIR).getChildFile ("assets"); }

// Five names, in the same order as the five cases damagedFonts returns, so the screenshot test
// gives each font file a different kind of damage.
const char* const kFontFiles[] = { kBodyMonoFontFile, kZoriveRegularFile, kZoriveSemiBoldFile, kZoriveBoldFile, kLogoFontFile };

// What can stand where a font should be: the start of a real font, another kind of file, a
// version-control pointer file, a few bytes.
std::vector<std::pair<const char*, juce::MemoryBlock>> damagedFonts()
{
    // The damage is cut from real files in the source tree's asset folder, so the truncated cases
    // open with a real font's bytes and lose the rest.
    juce::MemoryBlock font, picture;
    shippedAssets().getChildFile (kZoriveRegularFile).loadFileAsData (font);
    shippedAssets().getChildFile (kWoodTextureFile).loadFileAsData (picture);
    const std::string pointer = "version https://large-files.example.invalid/pointer/v1\noid sha256:4d7a2146\nsize 135764\n";
    // Each case is a name for the trace and the bytes written in a font's place: the first two
    // keep only 1024 and 12 bytes of the font, the third is a whole picture file, and the last two
    // are short text and raw bytes.
    return {
        { "first kilobyte of a font", juce::MemoryBlock (font.getData(), 1024) },
        { "font header only", juce::MemoryBlock (font.getData(), 12) },
        { "picture", picture },
        { "pointer file", juce::MemoryBlock (pointer.data(), pointer.size()) },
        { "four bytes", juce::MemoryBlock ("\0\1\0\0", 4) },
    };
}

juce::uint32 runCli (const juce::File& tool, const juce::StringArray& arguments)
{
    juce::StringArray command { tool.getFullPathName() };
    command.addArray (arguments);
    juce::ChildProcess process;
    // Flags of 0 capture no output; only the exit code and the written picture are used.
    if (! process.start (command, 0))
        return 255;
    process.waitForProcessToFinish (60000);
    return process.getExitCode();
}

// Counts pixels with any alpha after drawing the icon centred in a 24 by 24 transparent image, 576
// pixels in all.
int paintedPixels (juce::Drawable& icon)
{
    juce::Image canvas (juce::Image::ARGB, 24, 24, true);
    {
        // The Graphics is scoped so that it is gone before the pixels are read.
        juce::Graphics g (canvas);
        icon.drawWithin (g, { 0.0f, 0.0f, 24.0f, 24.0f }, juce::RectanglePlacement::centred, 1.0f);
    }
    int painted = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            painted += canvas.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return painted;
}
} // namespace

TEST (DamagedFonts, GiveNoTypefaceAndTheFallbackFont)
{
    ScratchFolder scratch ("damaged-fonts");
    // Each damage case is written over all three weight files, which are then loaded one at a time
    // and as a family.
    for (const auto& [name, bytes] : damagedFonts())
    {
        SCOPED_TRACE (name);
        for (const auto* fileName : { kZoriveRegularFile, kZoriveSemiBoldFile, kZoriveBoldFile })
            ASSERT_TRUE (scratch.get().getChildFile (fileName).replaceWithData (bytes.getData(), bytes.getSize()));

        EXPECT_EQ (loadTypefaceFile (scratch.get().getChildFile (kZoriveRegularFile)), nullptr);
        const auto typefaces = loadZoriveTypefaces (scratch.get());
        EXPECT_EQ (typefaces.regular, nullptr);
        EXPECT_EQ (typefaces.semibold, nullptr);
        EXPECT_EQ (typefaces.bold, nullptr);
        // With every typeface null, the font is still named after the family, so text is drawn
        // with whatever stands in for that name.
        EXPECT_EQ (makeZoriveFontFrom (typefaces, 12.0f, juce::Font::bold, 0.0f).getTypefaceName(), "GC Zorive");
    }
}

// The tool draws the editor with the fonts of the folder beside it: with every font file damaged
// the picture is the one drawn with no asset folder at all.
TEST (DamagedFonts, ScreenshotDrawsAsWithoutTheFiles)
{
    ScratchFolder scratch ("damaged-font-screenshot");
    const auto bare = scratch.get().getChildFile ("bare");
    const auto damaged = scratch.get().getChildFile ("damaged");
    // Two copies of the tool in sibling folders: one with nothing beside it and one with an assets
    // folder of damaged fonts.
    for (const auto& folder : { bare, damaged })
    {
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (juce::File (TOLLVANE_CLI_PATH).copyFileTo (folder.getChildFile ("tollvane-dav")));
        folder.getChildFile ("tollvane-dav").setExecutePermission (true);
    }
    const auto assets = damaged.getChildFile ("assets");
    ASSERT_TRUE (assets.createDirectory());
    const auto fonts = damagedFonts();
    // Font file i receives damage case i, so the five files each fail in a different way.
    for (size_t i = 0; i < std::size (kFontFiles); ++i)
        ASSERT_TRUE (assets.getChildFile (kFontFiles[i]).replaceWithData (fonts[i].second.getData(), fonts[i].second.getSize()));

    // Each copy draws the default editor using its own folder.
    for (const auto& folder : { bare, damaged })
        ASSERT_EQ (runCli (folder.getChildFile ("tollvane-dav"), { "screenshot", "--out", folder.getChildFile ("editor.png").getFullPathName() }), 0u)
            << folder.getFileName();

    const auto expected = juce::ImageFileFormat::loadFrom (bare.getChildFile ("editor.png"));
    const auto picture = juce::ImageFileFormat::loadFrom (damaged.getChildFile ("editor.png"));
    ASSERT_TRUE (expected.isValid());
    ASSERT_EQ (picture.getBounds(), expected.getBounds());
    // The comparison is exact: any glyph drawn differently from the no-asset picture fails the
    // test.
    int differing = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            differing += picture.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

namespace
{
// One SVG text, with whether loadIconFile must accept it.
struct IconCase
{
    const char* name;
    std::string svg;
    bool draws;
};

// Builds long inputs by concatenation: repeated ("<g>", 3) gives "<g><g><g>", and a count of 0 or
// less gives an empty string.
std::string repeated (const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// As three common vector editors write a small stroked icon: editor notes in their own namespaces,
// a layer moved by a transform, exponents, numbers above 4096 in comments and notes, a clip path,
// a style sheet and a document type declaration.
const char* const kEditorLayerFile = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<!-- Created with a vector editor, canvas 8192 x 8192 -->
<svg width="24" height="24" viewBox="0 0 6.35 6.35" version="1.1" id="svg5" ed:version="1.2.2 (b0a8486541, 2022-12-01)" sodipodi:docname="repeat-98765.svg" xmlns:ed="http://example.invalid/ed" xmlns:sodipodi="http://example.invalid/sodipodi" xmlns="http://www.w3.org/2000/svg" xmlns:svg="http://www.w3.org/2000/svg">
  <sodipodi:namedview id="namedview7" pagecolor="#ffffff" ed:zoom="22.627417" ed:window-width="123456"/>
  <defs id="defs2"/>
  <g ed:label="Layer 1" ed:groupmode="layer" id="layer1" transform="translate(-12.5,-40.25)">
    <path style="fill:none;stroke:#000000;stroke-width:0.529167;stroke-linecap:round" d="m 13.2,41.1 h 4.5e-1 c 1.2,0 2.1,0.9 2.1,2.1 v 1.5e0 l -1.058e-5,2" id="path1234" transform="matrix(0.99,0.01,-0.01,0.99,0.1,0.2) rotate(3 1 1)"/>
  </g>
</svg>
)svg";

// A clip path referenced before the defs that define it, a stroke of currentColor, and an arc
// command inside the path data.
const char* const kClipPathFile = R"svg(<svg width="24" height="24" viewBox="0 0 24 24" fill="none" xmlns="http://www.w3.org/2000/svg">
<g clip-path="url(#clip0_1093_20455)">
<path d="M17 1L21 5L17 9M3 11V9a4 4 0 0 1 4-4h14" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>
</g>
<defs>
<clipPath id="clip0_1093_20455">
<rect width="24" height="24" fill="white"/>
</clipPath>
</defs>
</svg>
)svg";

// The stroke comes only from a class rule in a style element, with fill none. An XML declaration,
// a comment and a document type declaration come before the root.
const char* const kStyleSheetFile = R"svg(<?xml version="1.0" encoding="utf-8"?>
<!-- Generator: a vector editor 27.0.0, SVG Export Plug-In . SVG Version: 6.00 Build 0) -->
<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">
<svg version="1.1" id="Layer_1" xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" x="0px" y="0px" viewBox="0 0 24 24" style="enable-background:new 0 0 24 24;" xml:space="preserve">
<style type="text/css">
	.st0{fill:none;stroke:#000000;stroke-width:2;stroke-miterlimit:10;}
</style>
<path class="st0" d="M3,11.5V10c0-1.1,0.9-2,2-2h14"/>
</svg>
)svg";
} // namespace

TEST (HostileIcons, WalkAroundsAreRefusedAndEditorFilesDraw)
{
    // The comment's 28,000 "/>" pieces are not markup, so the real depth is the 28,000 nested
    // groups that follow, and the file must still be refused.
    const auto deepBehindComment = "<svg><!--" + repeated ("/>", 28000) + "-->" + repeated ("<g>", 28000) + repeated ("</g>", 28000) + "</svg>";
    // Refused cases cover reference loops through use, gradients and clip paths; extreme nesting;
    // character and entity references; numbers, colours, strokes and transforms grown too large;
    // tiny dashes; and text. In the float case, eight factors of 1e5 reach 1e40, beyond the
    // largest float of about 3.4e38, before scale(0). The accepted cases are the three editor
    // files and a modest transform.
    const IconCase cases[] = {
        { "use pointing at itself", R"svg(<svg viewBox="0 0 24 24"><use id="u" xlink:href="#u"/></svg>)svg", false },
        { "two uses pointing at each other", R"svg(<svg viewBox="0 0 24 24"><use id="a" xlink:href="#b"/><use id="b" xlink:href="#a"/></svg>)svg", false },
        { "gradient linking itself", R"svg(<svg viewBox="0 0 24 24"><defs><linearGradient id="g" xlink:href="#g"/></defs><rect width="4" height="4" fill="url(#g)"/></svg>)svg", false },
        { "clip path holding a group under its own clip", R"svg(<svg viewBox="0 0 24 24"><g clip-path="url(#c)"><clipPath id="c"><g><rect width="4" height="4"/></g></clipPath><rect width="4" height="4"/></g></svg>)svg", false },
        { "28,000 groups behind a comment of closers", deepBehindComment, false },
        { "numbers in character references", R"svg(<svg viewBox="0 0 24 24"><rect width="&#50;&#50;&#50;&#50;&#50;&#50;&#50;&#50;&#50;&#50;" height="4"/></svg>)svg", false },
        { "named entity", R"svg(<svg viewBox="0 0 24 24"><rect width="4&amp;" height="4"/></svg>)svg", false },
        { "scales multiplying past the integer range", R"svg(<svg viewBox="0 0 24 24"><g transform="scale(1000)"><g transform="scale(1e3)"><path d="M0 0L1000 4" stroke="#fff"/></g></g></svg>)svg", false },
        { "a transform list overflowing floats", R"svg(<svg viewBox="0 0 24 24"><path transform="scale(1e5) scale(1e5) scale(1e5) scale(1e5) scale(1e5) scale(1e5) scale(1e5) scale(1e5) scale(0)" d="M0 0L9 4" stroke="#fff"/></svg>)svg", false },
        { "number past the bound as an exponent", R"svg(<svg viewBox="0 0 24 24"><path d="M0 0L2.5e9 4" stroke="#fff"/></svg>)svg", false },
        { "huge colour component", R"svg(<svg viewBox="0 0 24 24"><rect width="4" height="4" fill="rgb(99999999999,0,0)"/></svg>)svg", false },
        { "huge stroke in a style sheet", R"svg(<svg viewBox="0 0 24 24"><style>.a{stroke-width:1e30}</style><path class="a" d="M0 0L4 4" stroke="#fff"/></svg>)svg", false },
        { "tiny dashes", R"svg(<svg viewBox="0 0 24 24"><path d="M0 0L90000 4" stroke="#fff" stroke-dasharray="0 0.00001"/></svg>)svg", false },
        { "dashes in a style sheet", R"svg(<svg viewBox="0 0 24 24"><style>.d{stroke-dasharray:1e-5}</style><path class="d" d="M0 0L9 4" stroke="#fff"/></svg>)svg", false },
        { "text", R"svg(<svg viewBox="0 0 24 24"><text font-size="9000">x</text></svg>)svg", false },
        { "editor layer file", kEditorLayerFile, true },
        { "clip path file", kClipPathFile, true },
        { "style sheet file", kStyleSheetFile, true },
        { "a modest transform", R"svg(<svg viewBox="0 0 24 24"><g transform="scale(2) translate(1 1)"><path d="M0 0L10 10" stroke="#fff" stroke-width="2"/></g></svg>)svg", true },
    };

    ScratchFolder scratch ("hostile-icons");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = scratch.get().getChildFile ("icon.svg");
        // The same icon.svg is overwritten for each case, so every load reads only that case's
        // text.
        ASSERT_TRUE (file.replaceWithData (c.svg.data(), c.svg.size()));
        const auto icon = loadIconFile (file, IconKind::loop);
        // Acceptance must match the case exactly: a refused file gives null, an accepted one a
        // drawable.
        ASSERT_EQ (icon != nullptr, c.draws);
        if (icon != nullptr)
            EXPECT_GT (paintedPixels (*icon), 10);
    }
}

TEST (HostileIcons, ARefusedFileIsNamedOnceWithWhatItHolds)
{
    ScratchFolder scratch ("named-icon");
    const auto file = scratch.get().getChildFile ("repeat.svg");
    // The use element points at an id that does not exist, yet the file is refused simply for
    // holding a use element.
    ASSERT_TRUE (file.replaceWithText (R"svg(<svg viewBox="0 0 24 24"><use xlink:href="#x"/></svg>)svg"));

    testing::internal::CaptureStderr();
    EXPECT_EQ (loadIconFile (file, IconKind::loop), nullptr);
    // The message names the full path and the element that caused the refusal, once, on one line.
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "Tollvane Dav: icon " + file.getFullPathName().toStdString() + " not used: it holds a <use> element\n");
}
