// Feeds arbitrary bytes, decoded as the update check decodes a reply, to the answer reader. No
// answer may crash or hang it, and a version it hands to the badge is always short and plain.
#include "editor/UpdateService.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto answer = juce::String::createStringFromData (data, (int) size);
    if (const auto result = tollvane::readUpdateAnswer (answer))
    {
        const auto& version = result->version;
        if (version.length() > 32 || ! version.containsOnly ("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.+-"))
            std::abort();
        if (result->available && version.isEmpty())
            std::abort();
    }
    return 0;
}
