# Where the tools' --out can point (regular files, links, standard output, FIFOs, devices, read-only
# folders, a write failing halfway), and how much memory a long render needs.
add_test(NAME cli_output_targets
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_cli_output_targets.sh" $<TARGET_FILE:tollvane-dav>)

find_program(TOLLVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TOLLVANE_SYSTEM_PYTHON)
    find_program(TOLLVANE_SYSTEM_PYTHON python3 REQUIRED)
endif()
add_test(NAME cli_render_memory_stays_flat
    COMMAND "${TOLLVANE_SYSTEM_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_cli_render_memory.py" $<TARGET_FILE:tollvane-dav>)
