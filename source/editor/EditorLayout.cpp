/*
 * Computes every rectangle of the editor, its settings page and the on-screen keyboard from the
 * window size alone, as functions that keep no state. computeEditorLayout first splits the height
 * into header, remaining area and keyboard strip, and the width into a left knob column and a
 * right combo column (measureRows). placeHeader, placeTopRow and placeUtilityRow then fill in the
 * raw grid, and applyDrops moves chosen groups down last. Every rectangle passes through box, so a
 * cramped window yields zero-sized components rather than negative ones. computeSettingsPageLayout
 * and fitKeyboard are independent of the main layout.
 */
#include "editor/EditorLayout.h"

namespace tollvane::layout
{
namespace
{
    // Narrow windows can produce negative sizes; a component cannot have one.
    Rect box (int x, int y, int w, int h) { return { x, y, juce::jmax (0, w), juce::jmax (0, h) }; }

    // The header controls, the groups and the utility row sit lower than the raw grid by these
    // amounts; the knob groups and the right column twice.
    constexpr int kHeaderDrop = 20;
    // Groups also take the header drop, so they end up 30 px below the raw grid.
    constexpr int kGroupDrop = 10;

    // inner is the width less two 24 px margins; d0 is the same floored at 0. The detect-key
    // caption is centred under its 20 px button: button centre minus half the 72 px caption. The
    // settings button stays 21 px from the right edge at any width.
    void placeHeader (EditorLayout& l, int width)
    {
        const int inner = width - 48;
        const int d0 = juce::jmax (inner, 0);
        l.bypassSlider = box (38, -11, 60, 60);
        l.bypassLabel = box (32, 31, 72, 22);
        l.detectKeyButton = box (d0 - 34, 9, 20, 20);
        l.detectKeyLabel = box (l.detectKeyButton.getX() + l.detectKeyButton.getWidth() / 2 - 72 / 2, 31, 72, 22);
        l.settingsButton = box (width - 21, 12, 18, 18);
    }

    struct Rows
    {
        // hdr, kb and rest split the height top to bottom; inner and d0 are the width less
        // margins; leftW is the knob column's width; topRowH is the knob row's height.
        int hdr, kb, rest, inner, d0, leftW, topRowH;
    };

    // Example, 1000 by 600: hdr 52, kb 98, rest 450, inner 952, rightW 952 / 3 = 317, leftW 635,
    // topRowH 258. Below an inner width of 780 the right column is fixed at 260, so 700 wide gives
    // leftW 392. For very narrow windows leftW can go negative; the callers floor it.
    Rows measureRows (int width, int height)
    {
        Rows r {};
        const int hc = juce::jmax (height, 0);
        r.hdr = juce::jmin (hc, 52);
        r.kb = juce::jmin (hc - r.hdr, 98);
        r.rest = hc - r.hdr - r.kb;
        r.inner = width - 48;
        r.d0 = juce::jmax (r.inner, 0);
        const int rightW = r.inner < 780 ? 260 : r.d0 / 3;
        r.leftW = juce::jmin (r.d0, r.d0 - rightW);
        r.topRowH = juce::jmin (r.rest, 258);
        return r;
    }

    // When the left column is wider than the 582 px knob strip, u centres the strip: leftW 635
    // gives u = 26. Knob tops sit 22 px under the header.
    void placeTopRow (EditorLayout& l, const Rows& r)
    {
        const int t = juce::jmax (r.leftW, 36);
        const int u = t >= 582 ? (t - 582) / 2 : 0;
        const int v = r.hdr + 22;
        const int knobX[] = { 42, 146, 250, 384, 488 };
        for (size_t i = 0; i < l.knobs.size(); ++i)
            l.knobs[i] = box (u + knobX[i], v, 100, 100);

        // Captions overlap the lower 20 px of their knob; HUMANIZE is the longest word.
        for (size_t i = 0; i < 4; ++i)
            l.knobLabels[i] = box (l.knobs[i].getX() - 8, l.knobs[i].getBottom() - 20, l.knobs[i].getWidth() + 16, 22);
        l.knobLabels[4] = box (l.knobs[4].getX() - 10, l.knobs[4].getBottom() - 20, l.knobs[4].getWidth() + 20, 22);

        // Caption bottoms are 102 px below v (100 px knob, caption overlapping by 20 px and 22
        // high), so w is 102. gap then lies between 112 and 124. With topRowH 258: e2 214, gap
        // min(max(112, 152), 124) = 124. A short row (rest 100) gives e2 56 and gap 112.
        const int e2 = r.rest < 44 ? 0 : r.topRowH - 44;
        const int w = juce::jmax (l.knobLabels[4].getBottom(), l.knobLabels[0].getBottom()) - v;
        const int gap = juce::jmin (juce::jmax (juce::jmax (0, w + 10), e2 - 62), juce::jmax (w, -10) + 22);
        const int labelY = v + gap + 5;

        // D is the bar-length group's width, about half the knob column: leftW 635 gives dB 599
        // and D 293. A 192 px button strip is then centred by off 50.
        const int dB = r.leftW < 37 ? 0 : r.leftW - 36;
        const int D = juce::jmin (dB, dB / 2 - 6);
        // e3 is the top row's height left under the group captions; caption height and the gap
        // before the buttons shrink to fit it.
        const int e3 = juce::jmax (e2 - gap, 0);
        const int labelH = juce::jmin (e3, 22);
        l.barLengthLabel = box (42, labelY, D, labelH);
        const int off = D >= 192 ? (D - 192) / 2 : 0;
        const int g = juce::jmin (e3 - labelH, 6);
        const int rowY = labelY + labelH + g;
        for (size_t i = 0; i < l.barLengthButtons.size(); ++i)
            l.barLengthButtons[i] = box (off + 42 + 32 * (int) i, rowY, 32, 34);

        // The play-type group takes what is left of the knob column after the bar-length group:
        // leftW 635 gives tp 300 and buttons 75 wide. Each button takes at most what remains, so
        // when tp is too small the last buttons get zero width instead of overflowing.
        const int tp = juce::jmax (t - D - 42, 0);
        l.playTypeLabel = box (D + 48, labelY, tp, labelH);
        const int bw = juce::jmax (tp / 4, 28);
        const int bh = juce::jmin (e3 - labelH - g, 32);
        int x = D + 48, remaining = tp;
        for (auto& button : l.playTypeButtons)
        {
            const int bwi = juce::jmin (remaining, bw);
            button = box (x, rowY, bwi, bh);
            x += bwi;
            remaining -= bwi;
        }

        // The combo column starts at the knob column's right edge, with rows 54 px apart.
        const int x0 = r.leftW;
        l.keyLabel = box (x0 + 50, r.hdr + 74, 72, 22);
        l.keyBox = box (x0 + 122, r.hdr + 70, 132, 30);
        l.sectionLabel = box (x0 + 50, r.hdr + 128, 72, 22);
        l.sectionBox = box (x0 + 122, r.hdr + 124, 132, 30);
        l.styleLabel = box (x0 + 50, r.hdr + 182, 72, 22);
        l.styleBox = box (x0 + 122, r.hdr + 178, 132, 30);
    }

    // Right-hand buttons are chained from the right edge; OCT+ stands left of OCT-, V+ left of V-.
    void placeUtilityRow (EditorLayout& l, const Rows& r)
    {
        // The row sits just under the top row. Buttons on the right are chained leftwards from a
        // (the inner width, at least 8), each placed from its neighbour's x. Drag MIDI is placed
        // right of copy.
        const int y = r.topRowH + r.hdr + 23;
        const int a = juce::jmax (r.inner, 8);
        l.copyButton = box (a - 44, y, 26, 26);
        l.zoomInButton = box (a - 78, y, 26, 26);
        l.zoomOutButton = box (l.zoomInButton.getX() - 26, y, 26, 26);
        l.transposeUpButton = box (l.zoomOutButton.getX() - 46, y, 44, 26);
        l.transposeDownButton = box (l.zoomOutButton.getX() - 90, y, 44, 26);
        l.dragMidiButton = box (a - 14, y, 26, 26);
        l.octaveDownButton = box (l.transposeDownButton.getX() - 48, y, 40, 26);
        l.octaveUpButton = box (l.octaveDownButton.getX() - 40, y, 40, 26);
        l.verticalZoomOutButton = box (l.octaveUpButton.getX() - 34, y, 26, 26);
        l.verticalZoomInButton = box (l.verticalZoomOutButton.getX() - 26, y, 26, 26);
        l.transformButton = box (l.verticalZoomInButton.getX() - 82, y, 70, 24);
        l.reverseButton = box (l.verticalZoomInButton.getX() - 202, y, 56, 26);
        l.legatoButton = box (l.verticalZoomInButton.getX() - 146, y, 56, 26);

        l.generateButton = box (36, y, 86, 26);
        l.playButton = box (126, y, 60, 26);
        l.loopButton = box (190, y, 52, 26);
        l.captureButton = box (246, y, 64, 26);
        l.lockButton = box (314, y, 50, 26);

        // The piano roll fills what is left under the utility row, less 116 px; for example rest
        // 450 gives 450 - 258 - 116 = 76 px high. The jmax keeps that height at or above 0.
        l.pianoRoll = box (36, r.topRowH + r.hdr + 74, juce::jmax (r.inner, 26) - 26, juce::jmax (r.rest - r.topRowH, 116) - 116);
    }

    // Only y changes. The keyboard, piano roll and settings button are not moved.
    void applyDrops (EditorLayout& l)
    {
        const auto drop = [] (Rect& rect, int dy)
        { rect.translate (0, dy); };
        for (auto* rect : { &l.bypassSlider, &l.bypassLabel, &l.detectKeyButton, &l.detectKeyLabel })
            drop (*rect, kHeaderDrop);

        // The groups and the right column take both drops.
        std::vector<Rect*> groups { &l.barLengthLabel, &l.playTypeLabel, &l.keyLabel, &l.sectionLabel, &l.styleLabel, &l.keyBox, &l.sectionBox, &l.styleBox };
        for (auto& r : l.knobs)
            groups.push_back (&r);
        for (auto& r : l.knobLabels)
            groups.push_back (&r);
        for (auto& r : l.barLengthButtons)
            groups.push_back (&r);
        for (auto& r : l.playTypeButtons)
            groups.push_back (&r);
        for (auto* rect : groups)
            drop (*rect, kHeaderDrop + kGroupDrop);

        for (auto* rect : { &l.generateButton, &l.playButton, &l.loopButton, &l.captureButton, &l.lockButton, &l.reverseButton, &l.legatoButton, &l.transformButton, &l.verticalZoomInButton, &l.verticalZoomOutButton, &l.octaveUpButton, &l.octaveDownButton, &l.transposeDownButton, &l.transposeUpButton, &l.zoomOutButton, &l.zoomInButton, &l.copyButton, &l.dragMidiButton })
            drop (*rect, kHeaderDrop);
    }
} // namespace

// applyDrops must run last, because placeTopRow and placeUtilityRow work in the undropped grid.
// The keyboard sits 20 px above the bottom edge and is 20 px shorter than its strip: height 600
// gives y 482 and height 78.
EditorLayout computeEditorLayout (int width, int height)
{
    EditorLayout l;
    const auto rows = measureRows (width, height);
    placeHeader (l, width);
    l.keyboard = box (42, juce::jmax (height, 0) - rows.kb - 20, rows.inner < 37 ? 0 : rows.inner - 36, rows.kb < 21 ? 0 : rows.kb - 20);
    placeTopRow (l, rows);
    placeUtilityRow (l, rows);
    applyDrops (l);
    return l;
}

// cw is the content width, 40 px less than the width's 48 px margins allow, and 0 when that is 40
// or less. Example, width 600: cw 512, col1 168, gap 20, col2X 232, col2 168, caption widths 98.
SettingsPageLayout computeSettingsPageLayout (int width, int height)
{
    const int cw = width - 48 > 40 ? width - 88 : 0;
    const int hh = height < 33 ? 0 : height - 32;
    const int col1 = juce::jmin (cw, 168);
    const int gap = juce::jmin (cw - col1, 20);
    const int col2X = col1 + gap + 44;
    const int col2 = juce::jmin (cw - col1 - gap, 168);
    const int top = juce::jmin (hh, 44);
    const int top2 = juce::jmin (hh - top, 50);
    const int lw1 = juce::jmin (cw, 98);
    const int lw2 = juce::jmin (cw - col1 - gap, 98);

    // Rows of up to 28 px with 4 px between them, as far as the available height goes.
    int avail = juce::jmin (hh - top, 280) - top2;
    // Example, height 400: hh 368, avail min(324, 280) - 50 = 230, so rows start at 110, 142 and
    // 174, each 28 high. When avail runs out, later spacings and rows get 0.
    std::array<int, 3> rowY {}, rowH {};
    int y = top + top2 + 16;
    for (size_t k = 0; k < rowY.size(); ++k)
    {
        if (k > 0)
        {
            const int spacing = juce::jmin (avail, 4);
            y += spacing;
            avail -= spacing;
        }
        rowY[k] = y;
        rowH[k] = juce::jmin (avail, 28);
        y += rowH[k];
        avail -= rowH[k];
    }

    SettingsPageLayout s;
    // Slots 0 to 2 go in the first column and 3 and 4 in the second, which matches the slot order
    // of the learn rows. Buttons sit 8 px right of their caption when the column allows: 98 + 8 +
    // 44 = 150.
    for (size_t k = 0; k < 3; ++k)
    {
        s.learnLabels[k] = box (44, rowY[k], lw1, rowH[k]);
        s.learnButtons[k] = box (lw1 + juce::jmin (col1 - lw1, 8) + 44, rowY[k] + 3, 62, 22);
    }
    for (size_t k = 0; k < 2; ++k)
    {
        s.learnLabels[3 + k] = box (col2X, rowY[k], lw2, rowH[k]);
        s.learnButtons[3 + k] = box (col2X + lw2 + juce::jmin (col2 - lw2, 8), rowY[k] + 3, 62, 22);
    }
    // The follow-host row is 16 px under the third learn row. Its height is at most 54 and at most
    // what is left of the page.
    const int transportY = rowY[2] + rowH[2] + 16;
    s.followHostRow = box (44, transportY, juce::jmax (juce::jmin (cw, 280), 0), juce::jmax (juce::jmin (hh + 16 - transportY, 54), 0));
    return s;
}

// The top note is clamped to at least the clamped bottom note, but it is computed from the
// unclamped one: lowest -5 with span 72 gives 0 to 67, and lowest 100 gives 100 to 127.
KeyboardFit fitKeyboard (int lowestVisibleNote, int span)
{
    KeyboardFit fit;
    fit.lowestNote = juce::jlimit (0, 127, lowestVisibleNote);
    fit.highestNote = juce::jlimit (fit.lowestNote, 127, lowestVisibleNote + span);
    return fit;
}
} // namespace tollvane::layout
