# The MIDI edition's LV2 in jalv following JACK's transport (jack_transport as timebase master),
# its MIDI output recorded by jack_midi_dump and compared with `tollvane-dav generate`.
find_program(TOLLVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(TOLLVANE_PLUGIN_FORMATS)
    add_test(NAME lv2.midi_edition_follows_jack_transport
        COMMAND "${PROJECT_SOURCE_DIR}/tests/scripts/lv2_midi_edition_transport_test.sh"
                "$<GENEX_EVAL:$<TARGET_PROPERTY:TollvaneDavMidi_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>" "${TOLLVANE_MIDI_LV2_URI}"
                $<TARGET_FILE:tollvane-dav>)
    set_tests_properties(lv2.midi_edition_follows_jack_transport PROPERTIES TIMEOUT 90 RESOURCE_LOCK jack SKIP_RETURN_CODE 77
        ENVIRONMENT "PYTHON=${TOLLVANE_SYSTEM_PYTHON}")
endif()
