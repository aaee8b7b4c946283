// The standalone app: JUCE's standalone window and plug-in holder, opened with the audio input
// off. The app needs no input (its notes come from MIDI and the on-screen keyboard), and the
// wrapper's default, the input open but muted, shows a feedback warning bar on every start. A
// musician who wants the input turns it on in the window's audio settings, which the app then
// keeps, as it keeps every device choice.
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
class TollvaneStandaloneApp : public juce::JUCEApplication
{
public:
    TollvaneStandaloneApp()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";
#endif
        appProperties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        auto* settings = appProperties.getUserSettings();

        // Only a first start takes these defaults: saved settings hold what the musician chose.
        // With no input channel open there is nothing to mute, so no warning either.
        if (! settings->containsKey (kMuteInputKey))
            settings->setValue (kMuteInputKey, false);
        juce::AudioDeviceManager::AudioDeviceSetup inputOff;
        inputOff.useDefaultInputChannels = false;
        inputOff.inputChannels.clear();

        mainWindow = std::make_unique<juce::StandaloneFilterWindow> (getApplicationName(),
                                                                     juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                                                     settings,
                                                                     false,
                                                                     juce::String(),
                                                                     &inputOff);
        mainWindow->setVisible (true);
    }

    void shutdown() override
    {
        mainWindow = nullptr;
        appProperties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        // A dialog still open (the audio settings) closes first; the quit is asked again after.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, []
                                         {
                                             if (auto* app = juce::JUCEApplicationBase::getInstance())
                                                 app->systemRequestedQuit(); });
        }
        else
        {
            quit();
        }
    }

private:
    // The wrapper's own settings key for its input mute.
    static constexpr const char* kMuteInputKey = "shouldMuteInput";

    juce::ApplicationProperties appProperties;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};
} // namespace

JUCE_CREATE_APPLICATION_DEFINE (TollvaneStandaloneApp)
