/*
 * Paints a fixed sheet of the plug-in's controls, shown in chosen states, into one image: knobs,
 * bypass switches, button rows, a combo box with its open list, value bubbles and tooltips, in
 * three panels. Sheet wraps the Graphics and owns the QuillfenLookAndFeel that everything is drawn
 * with. Each control is built on the stack, styled by a styleLikeEditor overload, painted at its
 * area and then dropped. All coordinates are in units of the 980 x 664 layout, which
 * renderContactSheet scales into the image.
 */
#include "cli/ContactSheet.h"

#include "editor/BypassFlickSlider.h"
#include "rendering/AssetFonts.h"
#include "rendering/Palette.h"
#include "rendering/QuillfenLookAndFeel.h"

namespace tollvane::cli
{
namespace
{
    namespace palette = tollvane::palette;

    constexpr int kSheetWidth = 980;
    constexpr int kSheetHeight = 664;

    // The colours the editor gives its sliders, buttons and combo boxes.
    void styleLikeEditor (juce::Slider& slider)
    {
        // Rotary with no text box, so only the knob face is painted. The track is the orange
        // accent at partial alpha and the thumb a brighter orange.
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setColour (juce::Slider::trackColourId, palette::accentOrange.withAlpha ((juce::uint8) 0xA6));
        slider.setColour (juce::Slider::thumbColourId, palette::accentOrange.brighter (0.2f));
        slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xFF2A2E35));
    }

    // The base fill is a 60 % blend between two dark colours; the on state of ordinary buttons is
    // this fill brightened by 0.2.
    juce::Colour buttonBase() { return juce::Colour (0xFF15181D).interpolatedWith (juce::Colour (0xFF232117), 0.6f); }

    void styleLikeEditor (juce::TextButton& button)
    {
        // Buttons whose ID starts with "midi-learn-button-" get their own fill and text colours
        // and return early, so the ordinary colours below never reach them.
        if (button.getComponentID().startsWith ("midi-learn-button-"))
        {
            button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xEB1F242A));
            button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFA2C323A));
            button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xE69AA2AD));
            button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFAC7D0DC));
            return;
        }
        button.setColour (juce::TextButton::buttonColourId, buttonBase());
        button.setColour (juce::TextButton::buttonOnColourId, buttonBase().brighter (0.2f));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFD8DDE6));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFEEF3FB));
    }

    void styleLikeEditor (juce::ComboBox& box)
    {
        // The fill is the panel's inner colour blended 60 % toward the colour that buttons blend
        // toward. The outline is that fill taken 45 % of the way to black.
        const auto colour = palette::panelInner.interpolatedWith (juce::Colour (0xFF232117), 0.6f);
        box.setColour (juce::ComboBox::backgroundColourId, colour);
        box.setColour (juce::ComboBox::textColourId, juce::Colour (0xFFECE7DD));
        box.setColour (juce::ComboBox::outlineColourId, colour.interpolatedWith (juce::Colours::black, 0.45f));
        box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xFFD8C39A));
        box.setJustificationType (juce::Justification::centred);
    }

    // Draws onto one borrowed Graphics, which must outlive the Sheet. Calls that move the origin
    // or clip do so inside a ScopedSaveState, so positions never carry over from one call to the
    // next. Each call that draws text sets its own font and colour.
    class Sheet
    {
    public:
        explicit Sheet (juce::Graphics& graphics) : g (graphics) {}

        void panel (juce::Rectangle<int> area, const juce::String& title)
        {
            const auto r = area.toFloat();
            // A vertical gradient, brighter at the top edge and darker at the bottom; both points
            // share the panel's x, so only y varies.
            g.setGradientFill (juce::ColourGradient (palette::panel.brighter (0.08f), r.getX(), r.getY(), palette::panel.darker (0.2f), r.getX(), r.getBottom(), false));
            g.fillRoundedRectangle (r, 8.0f);
            g.setColour (palette::panelOutline.withAlpha (0.7f));
            // Inset by half the 1-unit stroke, so the outline lies inside the area instead of
            // straddling its edge.
            g.drawRoundedRectangle (r.reduced (0.5f), 8.0f, 1.0f);
            g.setFont (makeZoriveFont (12.0f, 1, 0.12f));
            g.setColour (palette::labelToneMain);
            g.drawText (title, area.getX() + 14, area.getY() + 8, area.getWidth() - 28, 16, juce::Justification::centredLeft);
        }

        void caption (const juce::String& text, juce::Rectangle<int> area)
        {
            g.setFont (makeZoriveFont (12.0f, 1, 0.04f));
            g.setColour (palette::labelToneMain);
            g.drawText (text, area, juce::Justification::centred);
        }

        void note (const juce::String& text, juce::Rectangle<int> area)
        {
            g.setFont (makeBodyMonoFont (10.0f, 0, 0.02f));
            g.setColour (palette::textSubtle.withAlpha (0.6f));
            g.drawText (text, area, juce::Justification::centred);
        }

        // Paints a component as its parent would, at `area`.
        void component (juce::Component& c, juce::Rectangle<int> area)
        {
            // The look-and-feel is attached before setBounds, so any layout the component does on
            // resize already uses it. It is detached after painting, so the temporary component
            // keeps no pointer to the sheet's look-and-feel.
            c.setLookAndFeel (&lookAndFeel);
            c.setBounds (area);
            juce::Graphics::ScopedSaveState saved (g);
            // paintEntireComponent paints in the component's own coordinates, so the origin is
            // moved to the area's corner; the saved state undoes the move on return.
            g.setOrigin (area.getPosition());
            c.paintEntireComponent (g, true);
            c.setLookAndFeel (nullptr);
        }

        void knob (const juce::String& id, double minimum, double maximum, double value, juce::Rectangle<int> area, bool enabled = true)
        {
            juce::Slider slider;
            styleLikeEditor (slider);
            slider.setComponentID (id);
            // A range of 2 or less is stepped by 1, so 0..2 gives the three positions 0, 1 and 2
            // of the selector knobs. Wider ranges such as 0..100 stay continuous, with interval 0.
            slider.setRange (minimum, maximum, maximum - minimum <= 2.0 ? 1.0 : 0.0);
            slider.setValue (value, juce::dontSendNotification);
            slider.setEnabled (enabled);
            component (slider, area);
        }

        void bypass (double value, juce::Rectangle<int> area)
        {
            BypassFlickSlider slider;
            styleLikeEditor (slider);
            slider.setComponentID ("bypass-audio");
            slider.setRange (0.0, 1.0, 1.0);
            slider.setValue (value, juce::dontSendNotification);
            component (slider, area);
        }

        // A button in a chosen state, drawn the way juce::TextButton paints itself.
        void button (const juce::String& text, const juce::String& id, juce::Rectangle<int> area, bool on = false, bool highlighted = false, int edges = 0)
        {
            // Unlike component(), this draws the background and text straight through the
            // look-and-feel. That lets a hover be shown by passing highlighted, with no mouse over
            // the button.
            juce::TextButton b (text);
            b.setComponentID (id);
            styleLikeEditor (b);
            b.setClickingTogglesState (true);
            b.setToggleState (on, juce::dontSendNotification);
            b.setConnectedEdges (edges);
            b.setBounds (area);
            juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (area.getPosition());
            // The fill is the on or off colour set by styleLikeEditor, picked by the state asked
            // for.
            const auto colour = b.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
            lookAndFeel.drawButtonBackground (g, b, colour, highlighted, false);
            lookAndFeel.drawButtonText (g, b, highlighted, false);
        }

        void buttonRow (const juce::StringArray& texts, const juce::String& idPrefix, const juce::StringArray& idSuffixes, juce::Point<int> at, int width, int height, int lit)
        {
            // Each button is `width` wide, placed side by side. Every button joins its left
            // neighbour except the first, and its right neighbour except the last. Only index
            // `lit` is on, so an index outside the row lights none. idSuffixes needs an entry for
            // every text. Example: the bar-length row at x 30, width 50, lights index 2, "4", at x
            // 130.
            for (int i = 0; i < texts.size(); ++i)
            {
                int edges = 0;
                if (i > 0)
                    edges |= juce::Button::ConnectedOnLeft;
                if (i < texts.size() - 1)
                    edges |= juce::Button::ConnectedOnRight;
                button (texts[i], idPrefix + idSuffixes[i], { at.x + i * width, at.y, width, height }, i == lit, false, edges);
            }
        }

        void comboWithMenu (juce::Rectangle<int> area)
        {
            juce::ComboBox box;
            styleLikeEditor (box);
            const juce::StringArray keys { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
            // Items get IDs 1 to 12 in this order, so selected ID 2 shows "C#".
            box.addItemList (keys, 1);
            box.setSelectedId (2, juce::dontSendNotification);
            component (box, area);

            // The open list as the combo box shows it: items of the box's height under it.
            const int itemHeight = 24, shown = 6;
            // The list opens 4 below the box. Six items of 24, plus 1 and 8, give a height of 153.
            const juce::Rectangle<int> menu (area.getX(), area.getBottom() + 4, area.getWidth(), itemHeight * shown + 1 + 8);
            juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (menu.getPosition());
            g.reduceClipRegion (0, 0, menu.getWidth(), menu.getHeight());
            juce::PopupMenu::Options options;
            lookAndFeel.drawPopupMenuBackgroundWithOptions (g, menu.getWidth(), menu.getHeight(), options);
            // Items start 4 down. A 9-high separator goes in before the fifth item, and the last
            // item is 8 shorter. The rows end at 4 + 96 + 9 + 24 + 16 = 149, leaving 4 at the
            // bottom of the 153.
            int y = 4;
            for (int i = 0; i < shown; ++i)
            {
                if (i == 4)
                {
                    juce::PopupMenu::Item separator;
                    separator.isSeparator = true;
                    lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, y, menu.getWidth(), 9 }, false, separator, options);
                    y += 9;
                }
                juce::PopupMenu::Item item (keys[i]);
                // The second item, "C#", is ticked to match the box's selection. The third is
                // drawn highlighted and the sixth disabled.
                item.isTicked = i == 1;
                item.isEnabled = i != 5;
                const auto height = i == shown - 1 ? itemHeight - 8 : itemHeight;
                lookAndFeel.drawPopupMenuItemWithOptions (g, { 0, y, menu.getWidth(), height }, i == 2, item, options);
                y += height;
            }
        }

        void bubble (const juce::String& text, juce::Rectangle<int> body, juce::Point<int> tip)
        {
            // An empty BubbleComponent exists only to hand drawBubble a component. The
            // look-and-feel draws the shape between tip and body, and the text is painted over it
            // afterwards.
            struct TextBubble : juce::BubbleComponent
            {
                void getContentSize (int& w, int& h) override { w = h = 0; }
                void paintContent (juce::Graphics&, int, int) override {}
            } component;
            lookAndFeel.drawBubble (g, component, tip.toFloat(), body.toFloat());
            // dummySlider is kept only so that getSliderPopupFont has a slider to ask for the
            // value-bubble font.
            g.setFont (lookAndFeel.getSliderPopupFont (dummySlider));
            g.setColour (palette::textSubtle.brighter (0.2f));
            g.drawText (text, body, juce::Justification::centred);
        }

        void tooltip (const juce::String& text, juce::Point<int> at)
        {
            // The look-and-feel places the tooltip from its text and the point, kept within the
            // whole sheet. It is then drawn at that spot, clipped to its bounds.
            const auto bounds = lookAndFeel.getTooltipBounds (text, at, { 0, 0, kSheetWidth, kSheetHeight });
            juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (bounds.getPosition());
            g.reduceClipRegion (0, 0, bounds.getWidth(), bounds.getHeight());
            lookAndFeel.drawTooltip (g, text, bounds.getWidth(), bounds.getHeight());
        }

    private:
        juce::Graphics& g;
        QuillfenLookAndFeel lookAndFeel;
        juce::Slider dummySlider;
    };

    void drawKnobPanel (Sheet& sheet)
    {
        sheet.panel ({ 16, 16, 948, 190 }, "KNOBS");
        // Four density knobs, 92 wide and 96 apart from x 30, land at 30, 126, 222 and 318. The
        // disabled variation knob takes the next slot, at 414.
        const std::pair<const char*, double> main[] = { { "0 %", 0.0 }, { "35 %", 35.0 }, { "70 %", 70.0 }, { "100 %", 100.0 } };
        int x = 30;
        for (const auto& [label, value] : main)
        {
            sheet.knob ("density-knob", 0.0, 100.0, value, { x, 44, 92, 92 });
            sheet.note (label, { x, 140, 92, 14 });
            x += 96;
        }
        sheet.knob ("variation-knob", 0.0, 100.0, 50.0, { x, 44, 92, 92 }, false);
        sheet.note ("disabled", { x, 140, 92, 14 });
        sheet.caption ("DENSITY", { 30, 164, 480, 16 });

        sheet.knob ("swing-grid", 0.0, 2.0, 1.0, { 520, 36, 124, 120 });
        sheet.caption ("SWING GRID", { 520, 164, 124, 16 });
        sheet.knob ("humanize-profile", 0.0, 2.0, 2.0, { 652, 36, 124, 120 });
        sheet.caption ("HUMANIZE", { 652, 164, 124, 16 });

        sheet.bypass (0.0, { 796, 56, 72, 72 });
        sheet.bypass (1.0, { 874, 56, 72, 72 });
        sheet.caption ("INT", { 796, 140, 72, 16 });
        sheet.caption ("TRACK", { 874, 140, 72, 16 });
        sheet.note ("bypass switch", { 796, 164, 150, 14 });
    }

    void drawButtonPanel (Sheet& sheet)
    {
        sheet.panel ({ 16, 220, 948, 176 }, "BUTTONS");
        sheet.caption ("BAR LENGTH", { 30, 244, 300, 16 });
        // Lit index 2 is the "4" button; the play-type row lights its first button, CHORDS.
        sheet.buttonRow ({ "1", "2", "4", "8", "12", "16" }, "bar-length-", { "1", "2", "4", "8", "12", "16" }, { 30, 264 }, 50, 30, 2);
        sheet.caption ("PLAY TYPE", { 350, 244, 340, 16 });
        sheet.buttonRow ({ "CHORDS", "ARP", "MELODY", "MONO" }, "play-type-", { "chords", "arp", "melody", "mono" }, { 350, 264 }, 85, 30, 0);

        const juce::Point<int> row (30, 312);
        sheet.button ("PLAY", "utility-pill-play", { row.x, row.y, 92, 30 });
        sheet.button (juce::String (juce::CharPointer_UTF8 ("\xe2\x8f\xb9")), "utility-pill-play", { row.x + 100, row.y, 56, 30 }, true);
        sheet.button ("", "loop-button", { row.x + 164, row.y, 46, 30 }, true);
        sheet.button ("GENERATE", "utility-pill-generate", { row.x + 218, row.y, 112, 30 }, false, true);
        sheet.button ("CAPTURE", "utility-pill-capture", { row.x + 338, row.y, 100, 30 }, true);
        sheet.button ("TRN-", "utility-pill-oct-down", { row.x + 446, row.y, 60, 30 }, false, false, juce::Button::ConnectedOnRight);
        sheet.button ("TRN+", "utility-pill-oct-up", { row.x + 506, row.y, 60, 30 }, false, false, juce::Button::ConnectedOnLeft);
        sheet.button ("COPY", "", { row.x + 574, row.y, 56, 30 });
        sheet.button ("", "drag-midi-button", { row.x + 638, row.y, 40, 30 });
        sheet.button ("LOCK", "utility-pill-lock", { row.x + 686, row.y, 76, 30 });
        sheet.button ("", "settings-button", { row.x + 770, row.y - 2, 34, 34 });
        sheet.button ("", "detect-key-button", { row.x + 846, row.y - 24, 54, 54 });
        sheet.caption ("DETECT KEY", { row.x + 818, row.y + 34, 110, 16 });

        sheet.note ("PLAY off, stop and loop lit, GENERATE hovered, CAPTURE on, TRN- and TRN+ joined", { 30, 352, 560, 14 });
        sheet.button ("LEARN", "midi-learn-button-density", { 610, 350, 80, 26 });
        sheet.button ("CC 74", "midi-learn-button-variation", { 698, 350, 80, 26 }, false, true);
    }

    void drawMenuPanel (Sheet& sheet)
    {
        sheet.panel ({ 16, 410, 948, 238 }, "MENUS, BUBBLES AND TOOLTIPS");
        sheet.caption ("KEY", { 30, 434, 120, 16 });
        sheet.comboWithMenu ({ 30, 452, 120, 28 });
        juce::ComboBox section;
        styleLikeEditor (section);
        section.addItemList ({ "Verse", "Chorus", "Drop", "Break" }, 1);
        section.setSelectedId (2, juce::dontSendNotification);
        sheet.caption ("SECTION", { 180, 434, 140, 16 });
        sheet.component (section, { 180, 452, 140, 28 });

        sheet.knob ("velocity-knob", 0.0, 100.0, 82.0, { 380, 480, 92, 92 });
        // Each bubble sits above its knob with its tip inside the knob. For example, the tip at
        // 426, 484 falls within the velocity knob's 380..472 by 480..572.
        sheet.bubble ("82", { 401, 446, 50, 24 }, { 426, 484 });
        sheet.knob ("swing-grid", 0.0, 2.0, 2.0, { 510, 470, 124, 120 });
        sheet.bubble ("TRIPLET", { 536, 436, 72, 24 }, { 572, 480 });
        sheet.tooltip ("Generate a fresh pattern idea", { 660, 470 });
        sheet.tooltip ("Read from DAW: capture incoming MIDI. Press again to stop. Auto-stops after 16 bars.", { 660, 520 });
    }
} // namespace

juce::Image renderContactSheet (float scale)
{
    // The image is the scaled size, rounded, so a scale of 1.5 gives 1470 x 996. It starts cleared
    // and is then filled with the background. The scale transform lets every panel draw in sheet
    // units.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (kSheetWidth * scale), juce::roundToInt (kSheetHeight * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.fillAll (palette::background);

    Sheet sheet (g);
    drawKnobPanel (sheet);
    drawButtonPanel (sheet);
    drawMenuPanel (sheet);
    return image;
}
} // namespace tollvane::cli
