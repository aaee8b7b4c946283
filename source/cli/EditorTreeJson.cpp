/*
 * Describes the editor's direct children as JSON so its layout can be inspected without a host.
 * Each child is classified by trying framework casts in a fixed order, which also picks the text
 * it shows, and its ID, bounds, state and tooltip are recorded. The root adds the editor's own
 * bounds and the piano roll's area. Only the top level of children is walked, not the children's
 * own children.
 */
#include "cli/EditorTreeJson.h"

#include "editor/BypassFlickSlider.h"
#include "editor/PluginEditor.h"

namespace tollvane::cli
{
namespace
{
    // Bounds as the array [x, y, width, height].
    juce::var boundsToVar (juce::Rectangle<int> r)
    {
        return juce::Array<juce::var> { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
    }

    // The most specific framework class of a child, and the text it shows.
    std::pair<juce::String, juce::String> kindAndText (juce::Component& c)
    {
        // Tests run in order and the first match wins, so BypassFlickSlider takes precedence over
        // the general Slider case and reports no text.
        if (dynamic_cast<BypassFlickSlider*> (&c) != nullptr)
            return { "BypassFlickSlider", {} };
        if (auto* slider = dynamic_cast<juce::Slider*> (&c))
            return { "Slider", slider->getTextFromValue (slider->getValue()) };
        if (dynamic_cast<juce::MidiKeyboardComponent*> (&c) != nullptr)
            return { "MidiKeyboardComponent", {} };
        if (auto* button = dynamic_cast<juce::TextButton*> (&c))
            return { "TextButton", button->getButtonText() };
        if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
            return { "ComboBox", box->getText() };
        if (auto* label = dynamic_cast<juce::Label*> (&c))
            return { "Label", label->getText() };
        if (dynamic_cast<juce::TooltipWindow*> (&c) != nullptr)
            return { "TooltipWindow", {} };
        return { "Component", {} };
    }

    juce::var describeChild (juce::Component& c)
    {
        auto* object = new juce::DynamicObject();
        const auto [kind, text] = kindAndText (c);
        // id prefers the component ID and falls back to the member name when the ID is empty.
        object->setProperty ("id", c.getComponentID().isNotEmpty() ? c.getComponentID() : c.getName());
        object->setProperty ("member", c.getName());
        object->setProperty ("componentID", c.getComponentID());
        object->setProperty ("kind", kind);
        object->setProperty ("bounds", boundsToVar (c.getBounds()));
        object->setProperty ("visible", c.isVisible());
        object->setProperty ("enabled", c.isEnabled());
        object->setProperty ("text", text);
        // toggled is present only for buttons; tooltip is always present and is an empty string
        // for components that are not tooltip clients.
        if (auto* button = dynamic_cast<juce::Button*> (&c))
            object->setProperty ("toggled", button->getToggleState());
        auto* tipped = dynamic_cast<juce::TooltipClient*> (&c);
        object->setProperty ("tooltip", tipped != nullptr ? tipped->getTooltip() : juce::String());
        object->setProperty ("title", c.getTitle());
        return object;
    }
} // namespace

juce::String editorTreeToJson (QuillfenPluginAudioProcessorEditor& editor)
{
    juce::Array<juce::var> children;
    for (auto* child : editor.getChildren())
        children.add (describeChild (*child));

    auto* root = new juce::DynamicObject();
    root->setProperty ("name", editor.getName());
    root->setProperty ("bounds", boundsToVar (editor.getBounds()));
    root->setProperty ("pianoRollBounds", boundsToVar (editor.getPianoRollBounds()));
    root->setProperty ("children", children);
    return juce::JSON::toString (juce::var (root)) + "\n";
}
} // namespace tollvane::cli
