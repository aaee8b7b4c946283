# The built LV2 and VST3 in headless Ardour. Labelled "daw": `make test` leaves it out and
# `make host-test` (which installs Ardour first) runs it.
if(TOLLVANE_PLUGIN_FORMATS)
    add_test(NAME daw.ardour_session_keeps_values
        COMMAND "${PROJECT_SOURCE_DIR}/tests/daw/ardour_session_test.sh"
                "$<GENEX_EVAL:$<TARGET_PROPERTY:TollvaneDav_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
                "$<GENEX_EVAL:$<TARGET_PROPERTY:TollvaneDav_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>")
    set_tests_properties(daw.ardour_session_keeps_values PROPERTIES LABELS daw TIMEOUT 300)
endif()
