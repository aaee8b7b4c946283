# The editor's own window in real hosts, driven with xdotool: the LV2 in jalv.gtk3 on the dummy
# JACK server, and the standalone app. Both read the editor's layout from tollvane-dav.
# The clipboard's MIDI is read with Debian's python3-mido: the same interpreter lookup as the export checks.
find_program(TOLLVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TOLLVANE_SYSTEM_PYTHON)
    find_program(TOLLVANE_SYSTEM_PYTHON python3 REQUIRED)
endif()

if(TOLLVANE_PLUGIN_FORMATS)
    add_test(NAME lv2.jalv_gtk_capture_becomes_source
        COMMAND "${PROJECT_SOURCE_DIR}/tests/scripts/lv2_gui_capture_test.sh"
                "$<GENEX_EVAL:$<TARGET_PROPERTY:TollvaneDav_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>" "${TOLLVANE_LV2_URI}"
                $<TARGET_FILE:tollvane-dav>)
    set_tests_properties(lv2.jalv_gtk_capture_becomes_source PROPERTIES TIMEOUT 120 RESOURCE_LOCK "jack;display-clipboard" SKIP_RETURN_CODE 77
        ENVIRONMENT "PYTHON=${TOLLVANE_SYSTEM_PYTHON}")
endif()

if(TOLLVANE_PLUGIN_FORMATS)
    add_test(NAME lv2.jalv_gtk_detect_key_reads_played_phrase
        COMMAND "${PROJECT_SOURCE_DIR}/tests/scripts/lv2_gui_detect_key_test.sh"
                "$<GENEX_EVAL:$<TARGET_PROPERTY:TollvaneDav_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>" "${TOLLVANE_LV2_URI}"
                $<TARGET_FILE:tollvane-dav>)
    set_tests_properties(lv2.jalv_gtk_detect_key_reads_played_phrase PROPERTIES TIMEOUT 120 RESOURCE_LOCK "jack;display-clipboard" SKIP_RETURN_CODE 77
        ENVIRONMENT "PYTHON=${TOLLVANE_SYSTEM_PYTHON}")
endif()

if(TOLLVANE_PLUGIN_FORMATS)
    add_test(NAME standalone.generate_then_copy_gives_a_new_loop
        COMMAND "${PROJECT_SOURCE_DIR}/tests/scripts/standalone_generate_copy_test.sh"
                "$<GENEX_EVAL:$<TARGET_PROPERTY:TollvaneDav_Standalone,JUCE_PLUGIN_ARTEFACT_FILE>>"
                $<TARGET_FILE:tollvane-dav>)
    set_tests_properties(standalone.generate_then_copy_gives_a_new_loop PROPERTIES TIMEOUT 120 RESOURCE_LOCK display-clipboard SKIP_RETURN_CODE 77
        ENVIRONMENT "PYTHON=${TOLLVANE_SYSTEM_PYTHON}")
endif()
