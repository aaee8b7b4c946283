# The dependency installer's logic with its system commands stubbed: it must work as root without
# sudo, through sudo otherwise, and do nothing when all is installed. Installs nothing itself.
add_test(NAME install_deps_logic
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_install_deps.sh" "${PROJECT_SOURCE_DIR}/scripts/install-deps.sh")
