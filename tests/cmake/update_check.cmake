# The update check where name lookups get no answer (a private resolver in namespaces of its own).
find_program(TOLLVANE_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TOLLVANE_SYSTEM_PYTHON)
    find_program(TOLLVANE_SYSTEM_PYTHON python3 REQUIRED)
endif()
add_test(NAME update_check_unanswered_dns
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/update_check_unanswered_dns.sh" $<TARGET_FILE:tollvane_tests> "${TOLLVANE_SYSTEM_PYTHON}")
set_tests_properties(update_check_unanswered_dns PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
