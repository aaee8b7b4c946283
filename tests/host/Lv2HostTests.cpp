// The built LV2 binary in a minimal host: what the plug-in tells the host about its parameters
// right after being inserted and after a state restore.
#include "Lv2MinimalHost.h"

#include <gtest/gtest.h>

namespace
{
const std::map<std::string, float> kDefaults {
    { "density", 65.0f },
    { "swing", 20.0f },
    { "humanize", 35.0f },
    { "fillLength", 0.0f },
    { "key", 0.0f },
    { "section", 0.0f },
    { "style", 0.0f },
    { "playMode", 2.0f },
    { "variation", 40.0f },
    { "velocity", 80.0f },
    { "audioBypass", 0.0f },
};

std::string bundleOf (const std::string& binary) { return binary.substr (0, binary.find_last_of ('/') + 1); }
} // namespace

TEST (Lv2Host, AnnouncesEveryParameterWhenInsertedAndAfterAStateRestore)
{
    Lv2MinimalHost source (TOLLVANE_LV2_BINARY, bundleOf (TOLLVANE_LV2_BINARY));
    ASSERT_TRUE (source.ok()) << source.failure();
    EXPECT_EQ (source.runBlock(), kDefaults) << "a host that just inserted the plug-in learns every value";
    EXPECT_TRUE (source.runBlock().empty()) << "announced once, not every block";

    const std::map<std::string, float> changes { { "key", 7.0f }, { "density", 12.5f }, { "section", 3.0f } };
    source.setParameters (changes);
    source.runBlock();
    const auto saved = source.saveState();
    ASSERT_FALSE (saved.empty());

    // A reopened session: a fresh instance gets the saved state.
    Lv2MinimalHost reopened (TOLLVANE_LV2_BINARY, bundleOf (TOLLVANE_LV2_BINARY));
    ASSERT_TRUE (reopened.ok()) << reopened.failure();
    reopened.runBlock();
    reopened.restoreState (saved);

    auto expected = kDefaults;
    for (const auto& [id, value] : changes)
        expected[id] = value;
    EXPECT_EQ (reopened.runBlock(), expected) << "after a restore the host learns every value, changed or not";
}
