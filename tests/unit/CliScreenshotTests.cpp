// tollvane-dav screenshot, run as a separate process.
#include "support/EditorTestAccess.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
// Runs the screenshot command as a child process and checks what it writes: a JSON tree of the
// editor's child components and a PNG of the editor. The JSON tests index children by member name
// and read each bounds value as a four-number array. The picture test builds an editor in-process
// with the same density and compares every pixel at three scales. The last two tests check that
// runs with no output, a bad output path or a scale outside one to four end with exit code 2.
juce::uint32 runCli (const juce::StringArray& arguments, const juce::String& program = TOLLVANE_CLI_PATH)
{
    juce::StringArray command { program };
    command.addArray (arguments);
    juce::ChildProcess process;
    // Flags of 0 capture no output, so only the exit code and the files written are checked.
    if (! process.start (command, 0))
        return 255;
    process.waitForProcessToFinish (30000);
    return process.getExitCode();
}

// The children of the JSON tree by member name.
std::map<juce::String, juce::var> childrenByMember (const juce::var& tree)
{
    // Keyed by member name, so two children with the same name would collapse into one and lower
    // the count checked below.
    std::map<juce::String, juce::var> children;
    for (const auto& child : *tree["children"].getArray())
        children[child["member"].toString()] = child;
    return children;
}

juce::Rectangle<int> boundsOf (const juce::var& v)
{
    // The array is read as x, y, width, height, the order Rectangle's constructor takes.
    return { (int) v[0], (int) v[1], (int) v[2], (int) v[3] };
}
} // namespace

TEST (CliScreenshot, DescribesEveryChildAsTheEditorPlacesAndSetsIt)
{
    ScratchFolder folder ("screenshot");
    const auto json = folder.get().getChildFile ("tree.json");
    // --bars 8 and --swing 50 set the state that the bar buttons and the swing caption are checked
    // against below.
    ASSERT_EQ (runCli ({ "screenshot", "--bars", "8", "--swing", "50", "--json", json.getFullPathName() }), 0u);

    const auto tree = juce::JSON::parse (json);
    EXPECT_EQ (boundsOf (tree["pianoRollBounds"]), juce::Rectangle<int> (36, 384, 906, 176));
    EXPECT_EQ (boundsOf (tree["bounds"]), juce::Rectangle<int> (0, 0, 980, 700));
    auto children = childrenByMember (tree);
    // Every child of the editor: 52 controls and captions, 10 learn-row parts, the transport row,
    // the tooltip window.
    EXPECT_EQ (children.size(), 64u);

    // The copy button has no component ID, so its id is expected to fall back to its member name.
    const auto& copy = children["copyButton"];
    EXPECT_EQ (copy["id"].toString(), "copyButton");
    EXPECT_EQ (copy["componentID"].toString(), "");
    EXPECT_EQ (copy["kind"].toString(), "TextButton");
    EXPECT_EQ (copy["tooltip"].toString(), "Copy MIDI pattern to clipboard");
    EXPECT_EQ (boundsOf (copy["bounds"]), juce::Rectangle<int> (888, 353, 26, 26));

    // After --bars 8, only bar option index 3 of the two checked here is toggled.
    EXPECT_TRUE ((bool) children["barLengthButtons[3]"]["toggled"]);
    EXPECT_FALSE ((bool) children["barLengthButtons[0]"]["toggled"]);
    // At swing 50 the swing slider shows TRIPLET and carries the id swing-grid.
    EXPECT_EQ (children["swingSlider"]["text"].toString(), "TRIPLET");
    EXPECT_EQ (children["swingSlider"]["id"].toString(), "swing-grid");
    EXPECT_EQ (children["bypassSlider"]["kind"].toString(), "BypassFlickSlider");
    // On the default page the octave-up button, the learn rows and the follow-host row are hidden.
    EXPECT_FALSE ((bool) children["octaveUpButton"]["visible"]);
    EXPECT_FALSE ((bool) children["learnButtons[0]"]["visible"]);
    EXPECT_FALSE ((bool) children["followHostRow"]["visible"]);
    EXPECT_EQ (children["keyBox"]["text"].toString(), "C");
}

TEST (CliScreenshot, SettingsPageShowsOnlyTheLearnRows)
{
    ScratchFolder folder ("screenshot");
    const auto json = folder.get().getChildFile ("settings.json");
    ASSERT_EQ (runCli ({ "screenshot", "--settings", "--json", json.getFullPathName() }), 0u);
    for (const auto& [member, child] : childrenByMember (juce::JSON::parse (json)))
    {
        // On the settings page a child is visible exactly when it is a learn part, the follow-host
        // row or the settings button.
        const bool shown = member.startsWith ("learn") || member == "followHostRow" || member == "settingsButton";
        EXPECT_EQ ((bool) child["visible"], shown) << member;
    }
}

// The picture is the real editor's: the same pixels as a snapshot of an editor built here, at
// each scale a high-density screen uses. The tests run without the asset folder, so the tool runs
// from a copy that has none beside it either.
TEST (CliScreenshot, PaintsTheEditorItBuilds)
{
    ScratchFolder folder ("screenshot");
    const auto tool = folder.get().getChildFile ("tollvane-dav");
    // The copy sits in an empty scratch folder, away from anything beside the built tool, and is
    // marked executable before it runs.
    ASSERT_TRUE (juce::File (TOLLVANE_CLI_PATH).copyFileTo (tool));
    tool.setExecutePermission (true);

    QuillfenPluginAudioProcessor processor;
    auto* density = processor.apvts.getParameter ("density");
    // Density 80 is set through the parameter to match the --density 80 the tool is given.
    density->setValueNotifyingHost (density->convertTo0to1 (80.0f));
    // The editor is placed in a parent component, as a host window would hold it.
    juce::Component hostWindowContent;
    std::unique_ptr<QuillfenPluginAudioProcessorEditor> editor (static_cast<QuillfenPluginAudioProcessorEditor*> (processor.createEditor()));
    hostWindowContent.addAndMakeVisible (*editor);
    // Called once by hand so the snapshot follows an update pass instead of waiting on the timer.
    editor->timerCallback();

    const struct
    {
        const char* argument;
        float scale;
        juce::Rectangle<int> size;
    } scales[] = {
        { nullptr, 1.0f, { 0, 0, 980, 700 } },
        { "1.5", 1.5f, { 0, 0, 1470, 1050 } },
        { "2", 2.0f, { 0, 0, 1960, 1400 } },
    };
    for (const auto& [argument, scale, size] : scales)
    {
        const auto png = folder.get().getChildFile ("editor.png");
        juce::StringArray arguments { "screenshot", "--density", "80", "--out", png.getFullPathName() };
        if (argument != nullptr)
            arguments.addArray ({ "--scale", argument });
        ASSERT_EQ (runCli (arguments, tool.getFullPathName()), 0u) << scale;
        const auto picture = juce::ImageFileFormat::loadFrom (png);
        ASSERT_EQ (picture.getBounds(), size) << scale;

        // The snapshot is drawn at the same scale, so both images have the same pixel size and can
        // be compared one pixel at a time.
        const auto expected = editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
        int differing = 0;
        for (int y = 0; y < size.getHeight(); ++y)
            for (int x = 0; x < size.getWidth(); ++x)
                differing += picture.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
        // There is no tolerance: one differing pixel fails the scale.
        EXPECT_EQ (differing, 0) << scale;
    }
}

TEST (CliScreenshot, RefusesToRunWithNothingToWrite)
{
    // Neither --out nor --json, --out with no path, and a JSON path in a folder that does not
    // exist each give exit code 2.
    EXPECT_EQ (runCli ({ "screenshot" }), 2u);
    EXPECT_EQ (runCli ({ "screenshot", "--out" }), 2u);
    EXPECT_EQ (runCli ({ "screenshot", "--json", "/no/such/folder/tree.json" }), 2u);
}

TEST (CliScreenshot, RefusesAScaleOutsideOneToFour)
{
    // Values below 1 or above 4, zero, a negative, a word and an empty string are all refused,
    // even with a JSON target given.
    for (const auto* scale : { "0.5", "4.5", "0", "-2", "two", "" })
        EXPECT_EQ (runCli ({ "screenshot", "--scale", scale, "--json", "-" }), 2u) << scale;
}
