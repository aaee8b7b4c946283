#include "rendering/AssetFolder.h"

namespace tollvane::assets
{
juce::File findAssetFolderFor (const juce::File& binary)
{
    const auto binaryFolder = binary.getParentDirectory();
    const auto inBundleResources = binaryFolder.getSiblingFile ("Resources").getChildFile ("assets");
    if (inBundleResources.isDirectory())
        return inBundleResources;
    return binaryFolder.getChildFile ("assets");
}

const juce::File& assetFolder()
{
    // On Linux JUCE resolves the "executable" through dladdr on one of its own functions, which
    // are compiled into our library: inside a host this is the plug-in's .so, not the host.
    static const juce::File folder = findAssetFolderFor (juce::File::getSpecialLocation (juce::File::currentExecutableFile));
    return folder;
}
} // namespace tollvane::assets
