/*
 * Paints the settings page: a dark bordered panel inset 24 px from each side of the editor, then
 * the title, MIDI-learn heading, hint and footer texts placed in rectangles from
 * makeSettingsPageLayout.
 */
#include "rendering/SettingsPage.h"

#include "rendering/AssetFonts.h"
#include "rendering/EditorFrameGeometry.h"
#include "rendering/Palette.h"

namespace tollvane::settings
{
void drawSettingsPage (juce::Graphics& g, int editorWidth, int editorHeight)
{
    // For an editor 600 px wide, the panel is 552 px wide and runs from x 24 to 576.
    const auto innerW = juce::jmax (editorWidth - 48, 0);
    const auto H = juce::jmax (editorHeight, 0);
    g.setColour (juce::Colour (0xFF1A1D22));
    g.fillRect (24, 0, innerW, H);
    g.setColour (juce::Colour (0xFF3A3D42));
    g.drawRect (24, 0, innerW, H, 1);

    const auto layout = tollvane::frame::makeSettingsPageLayout (editorWidth, editorHeight);

    g.setColour (tollvane::palette::labelToneMain);
    g.setFont (makeBodyMonoFont (18.0f, juce::Font::bold, 0.02f));
    g.drawFittedText ("SETTINGS", layout.title, juce::Justification::centredLeft, 1, 0.0f);

    g.setColour (juce::Colour (0xFF9AA2AD));
    g.setFont (makeBodyMonoFont (13.0f, juce::Font::bold, 0.02f));
    g.drawFittedText ("MIDI LEARN", layout.midiLearnHeading, juce::Justification::centredLeft, 1, 0.0f);

    g.setColour (juce::Colour (0xB29AA2AD));
    g.setFont (makeBodyMonoFont (10.0f, juce::Font::plain, 0.01f));
    g.drawFittedText ("Click LEARN, then move a MIDI CC controller to assign it to a knob.", layout.hint, juce::Justification::centredLeft, 1, 0.0f);

    g.setColour (juce::Colour (0x809AA2AD));
    g.setFont (makeBodyMonoFont (9.0f, juce::Font::plain, 0.01f));
    // The loop is bounded by the layout's footer slots and indexes kFooterLines with the same i;
    // each line is drawn bottom-right in its slot.
    for (size_t i = 0; i < layout.footer.size(); ++i)
        g.drawFittedText (kFooterLines[i], layout.footer[i], juce::Justification::bottomRight, 1, 0.0f);
}
} // namespace tollvane::settings
