# Drags the loop out of the standalone app's piano roll into another program's window (a GTK 3
# drop target) under a virtual display of its own, and checks what arrives with mido.
if(TOLLVANE_PLUGIN_FORMATS)
    find_program(TOLLVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
    add_test(NAME drag_out_into_another_program
        COMMAND xvfb-run -a -s "-screen 0 1600x1000x24"
            "${TOLLVANE_SYSTEM_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_drag_out.py"
            "$<TARGET_FILE:TollvaneDav_Standalone>")
    set_tests_properties(drag_out_into_another_program PROPERTIES TIMEOUT 180)
endif()
