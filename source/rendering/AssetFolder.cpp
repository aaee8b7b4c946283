#include "rendering/AssetFolder.h"

namespace tollvane::assets
{
juce::File findAssetFolderFor (const juce::File& binary)
{
    const auto binaryFolder = binary.getParentDirectory();
    const auto inBundleResources = binaryFolder.getSiblingFile ("Resources").getChildFile ("assets");
    const auto installedShare = binaryFolder.getSiblingFile ("share").getChildFile ("tollvane-dav").getChildFile ("assets");
    const auto besideBinary = binaryFolder.getChildFile ("assets");
    for (const auto& candidate : { inBundleResources, besideBinary, installedShare })
        if (candidate.isDirectory())
            return candidate;
    return besideBinary;
}

const juce::File& assetFolder()
{
    // On Linux JUCE resolves the "executable" through dladdr on one of its own functions, which
    // are compiled into our library: inside a host this is the plug-in's .so, not the host.
    static const juce::File folder = findAssetFolderFor (juce::File::getSpecialLocation (juce::File::currentExecutableFile));
    return folder;
}
} // namespace tollvane::assets
