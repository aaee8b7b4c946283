#include "rendering/ExternalFileDrag.h"

namespace tollvane
{
juce::String fileUriForDrag (const juce::String& path)
{
    // Every byte but the unreserved ones and the separators is percent-encoded, so that '#', '%',
    // '?', spaces and non-ASCII names reach the target as the path they are.
    juce::String uri ("file://");
    const auto* bytes = path.toRawUTF8();
    for (size_t i = 0; bytes[i] != 0; ++i)
    {
        const auto c = (unsigned char) bytes[i];
        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 128)
            uri += (char) c;
        else if (c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
            uri += (char) c;
        else
            uri += "%" + juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }
    return uri;
}

ExternalFileDrag ExternalFileDrag::system()
{
    ExternalFileDrag drag;
    drag.start = [] (const juce::StringArray& files, juce::Component& source, std::function<void()> onEnd)
    {
#if JUCE_LINUX || JUCE_BSD
        // The framework's X11 drag passes anything that looks like a URI as it is, but writes a
        // plain path as "file://" plus the raw path: a '#' there is refused by hosts and '%' or a
        // space misread. Hand it valid URIs instead.
        juce::StringArray offered;
        for (const auto& file : files)
            offered.add (fileUriForDrag (file));
#else
        const auto& offered = files;
#endif
        // The target may only copy the file: it stays ours, and we delete it after the drag.
        return juce::DragAndDropContainer::performExternalDragDropOfFiles (offered, false, &source, std::move (onEnd));
    };
    drag.runLater = [] (int milliseconds, std::function<void()> task)
    { juce::Timer::callAfterDelay (milliseconds, std::move (task)); };
    return drag;
}
} // namespace tollvane
