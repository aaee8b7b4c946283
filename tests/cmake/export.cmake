# MIDI export checks read the files back with mido (Debian's python3-mido), a reader independent
# of JUCE. Debian's own interpreter is preferred: a python3 earlier in PATH may lack the module.
find_program(TOLLVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TOLLVANE_SYSTEM_PYTHON)
    find_program(TOLLVANE_SYSTEM_PYTHON python3 REQUIRED)
endif()

# The unit tests run tests/scripts/midi_dump.py with it.
target_compile_definitions(tollvane_tests PRIVATE TOLLVANE_PYTHON="${TOLLVANE_SYSTEM_PYTHON}")

add_test(NAME cli_generate_roundtrip
    COMMAND "${TOLLVANE_SYSTEM_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_cli_generate.py" $<TARGET_FILE:tollvane-dav>)
