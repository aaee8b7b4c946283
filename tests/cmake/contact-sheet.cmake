# The contact sheet draws every control kind with the shipped assets; the check reads the PNG back
# with Pillow and makes sure it is the expected size and not blank.
find_program(TOLLVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TOLLVANE_SYSTEM_PYTHON)
    find_program(TOLLVANE_SYSTEM_PYTHON python3 REQUIRED)
endif()

add_test(NAME cli_contact_sheet
    COMMAND "${TOLLVANE_SYSTEM_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_contact_sheet.py" $<TARGET_FILE:tollvane-dav>)
