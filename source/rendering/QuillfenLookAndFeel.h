/*
 * Declares a LookAndFeel_V4 subclass that overrides drawing and font hooks for buttons, bubbles,
 * popup menus, combo boxes, labels, rotary sliders and tooltips. The framework calls these
 * overrides while painting and laying out components that use this look. The private helpers are
 * reachable only from within the class.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws every child component of the editor; how a control looks is chosen by its component ID.
// It keeps no state of its own: the drawing depends only on the component and the shared assets.
class QuillfenLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // The class has no data members, so the defaults are all that is needed.
    QuillfenLookAndFeel() = default;
    ~QuillfenLookAndFeel() override = default;

    // The framework paints a button's background first through this hook, then its text through
    // drawButtonText.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;

    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height, const juce::PopupMenu::Options&) override;
    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool isHighlighted, const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) override;
    // The framework uses this border size when sizing the popup menu window around its items.
    int getPopupMenuBorderSize() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    // Places the combo box's own label within the box, in place of the base class's positioning.
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    // Returns BubbleComponent placement flags for where a slider's value popup appears relative to
    // the slider.
    int getSliderPopupPlacement (juce::Slider&) override;

    // Gives the tooltip window's rectangle from the text, mouse position and allowed area;
    // drawTooltip then paints into that rectangle's width and height.
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos, juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    // Only drawPill receives a colour; the other variants take their colours from elsewhere.
    void drawPill (juce::Graphics&, juce::Button&, juce::Colour buttonColour, bool highlighted, bool down);
    void drawSettingsIcon (juce::Graphics&, juce::Button&);
    void drawDragMidiBackground (juce::Graphics&, juce::Button&, bool highlighted, bool down);
    void drawSubtleBackground (juce::Graphics&, juce::Button&, bool highlighted, bool down);
    void drawDetectKeyImage (juce::Graphics&, juce::Button&, const juce::Image&, bool highlighted, bool down);
};
