# The tool's manual page and the package's copyright file, checked against the tool and the assets
# in every build. The Debian package itself is tested by `make package-test`, after `make package`:
# label "package" unpacks it into a scratch folder and checks what is inside; label
# "package-install" installs it for real and removes it again. `make test` runs neither.
find_program(TOLLVANE_TEST_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_test(NAME man_page_matches_help
    COMMAND "${TOLLVANE_TEST_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_man_page.py"
            $<TARGET_FILE:tollvane-dav> "${PROJECT_SOURCE_DIR}/docs/tollvane-dav.1")
add_test(NAME copyright_names_every_asset
    COMMAND "${TOLLVANE_TEST_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_copyright.py"
            "${PROJECT_SOURCE_DIR}/docs/copyright" "${PROJECT_SOURCE_DIR}")

if(TOLLVANE_PLUGIN_FORMATS)
    add_test(NAME lv2_bundle_metadata
        COMMAND "${TOLLVANE_TEST_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_lv2_metadata.py"
                "$<GENEX_EVAL:$<TARGET_PROPERTY:TollvaneDav_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>" "${PROJECT_VERSION}")

    set(tollvane_package_root "${CMAKE_BINARY_DIR}/package-root")
    set(tollvane_package_test "${CMAKE_CURRENT_SOURCE_DIR}/scripts/package_test.sh")

    add_test(NAME package.unpack COMMAND "${tollvane_package_test}" unpack "${TOLLVANE_DEB_FILE}" "${tollvane_package_root}")
    set_tests_properties(package.unpack PROPERTIES FIXTURES_SETUP package_root)

    add_test(NAME package.lv2_found COMMAND "${tollvane_package_test}" lv2 "${tollvane_package_root}")
    add_test(NAME package.lv2_metadata
        COMMAND "${TOLLVANE_TEST_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_lv2_metadata.py"
                "${tollvane_package_root}/usr/lib/lv2/Tollvane Dav.lv2" "${PROJECT_VERSION}")
    add_test(NAME package.midi_lv2_metadata
        COMMAND "${TOLLVANE_TEST_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_lv2_metadata.py"
                "${tollvane_package_root}/usr/lib/lv2/Tollvane Dav MIDI.lv2" "${PROJECT_VERSION}")
    add_test(NAME package.tool_finds_assets
        COMMAND "${tollvane_package_test}" tool "${tollvane_package_root}" $<TARGET_FILE:tollvane-dav>
                "${TOLLVANE_TEST_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/compare_editor_window.py")
    # The same window test as the build's standalone, on the unpacked app; the reference is the
    # build's tool, which has the assets beside it, so an app without its fonts fails.
    add_test(NAME package.standalone_window
        COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/editor_window_test.sh"
                "${tollvane_package_root}/usr/bin/tollvane-dav-standalone" $<TARGET_FILE:tollvane-dav>
                "${TOLLVANE_TEST_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/compare_editor_window.py")
    add_test(NAME package.copyright
        COMMAND "${TOLLVANE_TEST_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_copyright.py"
                "${tollvane_package_root}/usr/share/doc/tollvane-dav/copyright" "${PROJECT_SOURCE_DIR}"
                "${tollvane_package_root}/usr/share/tollvane-dav/assets")
    add_test(NAME package.lintian COMMAND "${tollvane_package_test}" lintian "${TOLLVANE_DEB_FILE}")
    set(tollvane_unpacked_tests package.lv2_found package.lv2_metadata package.midi_lv2_metadata package.tool_finds_assets
        package.standalone_window package.copyright)
    set_tests_properties(package.unpack package.lintian ${tollvane_unpacked_tests} PROPERTIES LABELS package TIMEOUT 180)
    set_tests_properties(${tollvane_unpacked_tests} PROPERTIES FIXTURES_REQUIRED package_root)
    set_tests_properties(package.standalone_window PROPERTIES RUN_SERIAL TRUE)

    add_test(NAME package.install_and_remove
        COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/package_install_test.sh" "${TOLLVANE_DEB_FILE}")
    set_tests_properties(package.install_and_remove PROPERTIES LABELS package-install TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
