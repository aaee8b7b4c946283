# The editor in a real window: the standalone app under its own Xvfb display, screenshotted with
# ImageMagick and compared with `tollvane-dav screenshot`. Needs the standalone wrapper, so only
# full builds have it. numpy comes with Debian's interpreter (python3-numpy).
if(TOLLVANE_PLUGIN_FORMATS)
    find_program(TOLLVANE_NUMPY_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
    add_test(NAME editor_window_matches_screenshot
        COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/editor_window_test.sh"
            $<TARGET_FILE:TollvaneDav_Standalone> $<TARGET_FILE:tollvane-dav>
            "${TOLLVANE_NUMPY_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/compare_editor_window.py")
    # The same on a desktop at twice the density, announced as X11 desktops do (Xft.dpi 192).
    add_test(NAME editor_window_matches_screenshot_at_2x
        COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/editor_window_test.sh"
            $<TARGET_FILE:TollvaneDav_Standalone> $<TARGET_FILE:tollvane-dav>
            "${TOLLVANE_NUMPY_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/compare_editor_window.py" 2)
    # Its own display and a real app: keep it away from tests that share the default display.
    set_tests_properties(editor_window_matches_screenshot editor_window_matches_screenshot_at_2x PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)

    # First start with the audio input off: no feedback warning bar above the editor.
    add_test(NAME standalone_starts_without_input_warning
        COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/standalone_input_bar_test.sh"
            $<TARGET_FILE:TollvaneDav_Standalone> "${TOLLVANE_NUMPY_PYTHON}")
    set_tests_properties(standalone_starts_without_input_warning PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
endif()
