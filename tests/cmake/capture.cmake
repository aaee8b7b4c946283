# `tollvane-dav vary` checked from the outside: take files written and results read back with mido
# (Debian's python3-mido), independent of JUCE. The same interpreter lookup as the export checks;
# whichever file runs first caches it.
find_program(TOLLVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TOLLVANE_SYSTEM_PYTHON)
    find_program(TOLLVANE_SYSTEM_PYTHON python3 REQUIRED)
endif()

add_test(NAME cli_vary_roundtrip
    COMMAND "${TOLLVANE_SYSTEM_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_cli_vary.py" $<TARGET_FILE:tollvane-dav>)
