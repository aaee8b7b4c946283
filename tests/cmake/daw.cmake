# The built LV2 and VST3, and the MIDI edition's, in headless Ardour. Labelled "daw": `make test` leaves it out and
# `make host-test` (which installs Ardour first) runs it.
if(TOLLVANE_PLUGIN_FORMATS)
    add_test(NAME daw.ardour_session_keeps_values
        COMMAND "${PROJECT_SOURCE_DIR}/tests/daw/ardour_session_test.sh"
                "$<GENEX_EVAL:$<TARGET_PROPERTY:TollvaneDav_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
                "$<GENEX_EVAL:$<TARGET_PROPERTY:TollvaneDav_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
                "$<GENEX_EVAL:$<TARGET_PROPERTY:TollvaneDavMidi_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
                "$<GENEX_EVAL:$<TARGET_PROPERTY:TollvaneDavMidi_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
    set_tests_properties(daw.ardour_session_keeps_values PROPERTIES LABELS daw TIMEOUT 300)
endif()

# A drag from the standalone app onto a MIDI track in Ardour's own window (under a virtual display
# large enough for both), once from a folder whose path needs percent-encoding in the drag's URI.
if(TOLLVANE_PLUGIN_FORMATS)
    find_program(TOLLVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
    add_test(NAME daw.ardour_drag_from_standalone
        COMMAND xvfb-run -a -s "-screen 0 2400x1200x24"
            "${TOLLVANE_SYSTEM_PYTHON}" "${PROJECT_SOURCE_DIR}/tests/daw/ardour_drag_test.py"
            "$<TARGET_FILE:TollvaneDav_Standalone>")
    set_tests_properties(daw.ardour_drag_from_standalone PROPERTIES LABELS daw TIMEOUT 240)
endif()
