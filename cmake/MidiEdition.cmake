# "Tollvane Dav MIDI": the same processor and editor as a second plug-in (VST3 and LV2) that sends
# its notes out as MIDI instead of playing them. Its own name, codes, VST3 class and LV2 URI let
# hosts list both, and a project saved with one never loads the other.
#
# It links the one code library rather than compiling it again; the library keeps the instrument's
# identity macros to its own wrappers (cmake/PluginIdentity.cmake), and this edition sets its own.
if(NOT TOLLVANE_PLUGIN_FORMATS)
    return()
endif()

set(TOLLVANE_MIDI_LV2_URI "http://brasket.invalid/plugins/tollvane-dav-midi")

juce_add_plugin(TollvaneDavMidi
    PRODUCT_NAME "Tollvane Dav MIDI"
    VERSION ${PROJECT_VERSION}
    COMPANY_NAME "Brasket"
    BUNDLE_ID "com.Brasket.tollvane_dav_midi"
    PLUGIN_MANUFACTURER_CODE Brsk
    PLUGIN_CODE Tvdm
    LV2URI "${TOLLVANE_MIDI_LV2_URI}"
    FORMATS VST3 LV2
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    COPY_PLUGIN_AFTER_BUILD FALSE
    VST3_CATEGORIES Instrument Generator)

target_sources(TollvaneDavMidi PRIVATE "${PROJECT_SOURCE_DIR}/source/editions/MidiEditionEntry.cpp")
target_link_libraries(TollvaneDavMidi PRIVATE TollvaneDav)
target_include_directories(TollvaneDavMidi PRIVATE $<TARGET_PROPERTY:TollvaneDav,INCLUDE_DIRECTORIES>)
# Debian's JUCE ignores LV2URI unless the binary gets the same value.
target_compile_definitions(TollvaneDavMidi PUBLIC "JucePlugin_LV2URI=\"${TOLLVANE_MIDI_LV2_URI}\"")
tollvane_keep_identity_with_wrappers(TollvaneDavMidi)

# As for the instrument: a binary name without a space, and the LV2 data completed after JUCE's
# helper has written it.
set_target_properties(TollvaneDavMidi_LV2 PROPERTIES OUTPUT_NAME TollvaneDavMidi PREFIX "")
tollvane_complete_lv2_bundle(TollvaneDavMidi_LV2)
