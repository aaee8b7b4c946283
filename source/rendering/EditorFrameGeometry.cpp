/*
 * Derives every rectangle of the editor and of its settings page from the window size alone. Each
 * size is clamped to what remains, so a tiny window gives zero-sized parts rather than negative
 * ones.
 */
#include "rendering/EditorFrameGeometry.h"

namespace tollvane::frame
{
EditorFrame makeEditorFrame (int width, int height) noexcept
{
    using juce::jmax;
    using juce::jmin;

    EditorFrame f;
    const auto W = width;
    const auto H = jmax (height, 0);
    f.width = W;
    f.height = H;

    // In a window narrower than 48, the left cheek is filled first. For example, W = 30 gives
    // sideL 24 and sideR 6.
    f.sideL = jmin (W, 24);
    f.sideR = jmin (W - f.sideL, 24);
    f.innerW = jmax (W - 48, 0);

    // The window stacks, from the top, a margin of up to 10, a band of up to 52 and the rest, with
    // the keyboard of up to 98 at the bottom. Since each part takes only what is left, rest never
    // goes below 0.
    f.margin = jmin (H, 10);
    f.band = jmin (H - f.margin, 52);
    // A full band of 52 leaves 48, split into a logo of 38 and a subtitle of 10.
    f.logoH = jmin (jmax (f.band - 4, 0), 38);
    f.subtitleH = jmin (jmax (f.band - 4, 0) - f.logoH, 14);
    // This stays at least 0; the logo box starts at x 40.
    f.logoW = jmax (W - 48, 32) - 32;

    f.keyboardH = jmin (H - f.margin - f.band, 98);
    f.mainTop = f.margin + f.band;
    f.rest = H - f.margin - f.band - f.keyboardH;
    f.topRowH = jmin (jmax (f.rest - 16, 0), 258);
    // With H = 600: rest is 440, topRowH is 258 and rollRowH is 166.
    f.rollRowH = jmax (f.rest - 16, 0) - f.topRowH;

    // Wide windows split the top row two to one; narrower ones keep SHAPE at a fixed width.
    f.rightW = W - 48 >= 780 ? (W - 48) / 3 : 260;
    f.leftW = f.innerW - f.rightW;

    f.leftCheek = { 0, 0, f.sideL, H };
    f.rightCheek = { W - f.sideR, 0, f.sideR, H };
    f.centre = { 24, 0, f.innerW, H };

    // Each panel is inset 4 pixels inside its slot. The jmax with 8 keeps widths and heights at 0
    // or more.
    f.keyboardPanel = { 28, H - f.keyboardH + 4, jmax (W - 48, 8) - 8, jmax (f.keyboardH, 8) - 8 };
    f.groovePanel = { 28, f.mainTop + 12, jmax (f.leftW, 8) - 8, jmax (f.topRowH, 8) - 8 };
    f.shapePanel = { f.leftW + 28, f.mainTop + 12, jmax (f.rightW, 8) - 8, jmax (f.topRowH, 8) - 8 };
    f.pianoRollPanel = { 28, f.mainTop + f.topRowH + 12, jmax (W - 48, 8) - 8, jmax (f.rollRowH, 8) - 8 };
    // For leftW of 0 or more, this centres the 6-pixel groove on x = 24 + leftW, the columns'
    // boundary.
    f.verticalGroove = { (jmax (f.leftW, 0) + f.leftW + 48) / 2 - 3, f.mainTop + 22, 6, jmax (f.topRowH, 15) - 14 };
    f.horizontalGroove = { f.sideL, f.mainTop + f.topRowH + 15, jmax (W - f.sideR - f.sideL, 1), 6 };
    return f;
}

SettingsPageLayout makeSettingsPageLayout (int width, int height) noexcept
{
    using juce::jmin;

    // Z is the height between 16-pixel top and bottom margins, at least 0. Text starts at x 44.
    const auto Z = juce::jmax (height, 0, 32) - 32;
    const auto tw = juce::jmax (width - 48, 40) - 40;
    const auto titleH = jmin (Z, 28);
    const auto r1 = Z - titleH;
    const auto gap = jmin (r1, 16);
    const auto r2 = r1 - gap;
    const auto l1 = jmin (r2, 22);

    SettingsPageLayout s;
    s.title = { 44, 16, tw, titleH };
    s.midiLearnHeading = { 44, 16 + titleH + gap, tw, l1 };
    s.hint = { 44, 16 + titleH + gap + l1, tw, jmin (jmin (r2, 280) - l1, 20) };

    // The footer lines rise from y = Z + 16, using at most 180 pixels and 14 each. A tall page
    // puts the bottom line at Z + 2.
    const auto footerSpace = jmin (Z, 180);
    const auto h1 = jmin (Z, 14);
    const auto h2 = jmin (footerSpace - h1, 14);
    const auto h3 = jmin (footerSpace - h1 - h2, 14);
    s.footer[0] = { 44, Z + 16 - h1, tw, h1 };
    s.footer[1] = { 44, Z + 16 - h1 - h2, tw, h2 };
    s.footer[2] = { 44, Z + 16 - h1 - h2 - h3, tw, h3 };
    return s;
}
} // namespace tollvane::frame
