# The Debian package (`make package`, CPack's DEB generator): the plug-in bundles of both editions
# where hosts look system-wide, the standalone app and the tool in /usr/bin, one copy of the assets in
# /usr/share/tollvane-dav, a menu entry, the manual pages and the licences.
#
# The bundles' asset folders become links to the shared copy: the code finds its assets from its
# own binary (see source/rendering/AssetFolder.h), so the links keep the bundles working unchanged.
# The links are relative, so a tree unpacked with `dpkg -x` works from wherever it is.
if(NOT TOLLVANE_PLUGIN_FORMATS)
    return()
endif()

# Both editions: the instrument and "Tollvane Dav MIDI".
foreach(plugin TollvaneDav TollvaneDavMidi)
    install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:${plugin}_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
            DESTINATION lib/lv2 USE_SOURCE_PERMISSIONS PATTERN assets EXCLUDE)
    install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:${plugin}_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
            DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS PATTERN assets EXCLUDE)
endforeach()
install(CODE [[
    set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    foreach(name "Tollvane Dav" "Tollvane Dav MIDI")
        file(CREATE_LINK "../../../share/tollvane-dav/assets"
             "${root}/lib/lv2/${name}.lv2/assets" SYMBOLIC)
        file(CREATE_LINK "../../../../../share/tollvane-dav/assets"
             "${root}/lib/vst3/${name}.vst3/Contents/Resources/assets" SYMBOLIC)
    endforeach()
]])

# A name without a space on the command line; it finds the assets in ../share/tollvane-dav.
install(PROGRAMS "$<TARGET_FILE:TollvaneDav_Standalone>" DESTINATION bin RENAME tollvane-dav-standalone)

# CPack strips what install(TARGETS) installs; the bundles and the app are copied as files, so they
# are stripped here in the same way.
install(CODE "set(tollvane_strip \"${CMAKE_STRIP}\")")
install(CODE [[
    if(CMAKE_INSTALL_DO_STRIP)
        set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
        foreach(binary "bin/tollvane-dav-standalone" "lib/lv2/Tollvane Dav.lv2/TollvaneDav.so"
                       "lib/vst3/Tollvane Dav.vst3/Contents/x86_64-linux/Tollvane Dav.so"
                       "lib/lv2/Tollvane Dav MIDI.lv2/TollvaneDavMidi.so"
                       "lib/vst3/Tollvane Dav MIDI.vst3/Contents/x86_64-linux/Tollvane Dav MIDI.so")
            execute_process(COMMAND "${tollvane_strip}" "${root}/${binary}" COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()
]])

install(FILES "${PROJECT_SOURCE_DIR}/assets/desktop/tollvane-dav.desktop" DESTINATION share/applications)
install(FILES "${PROJECT_SOURCE_DIR}/assets/desktop/tollvane-dav.png" DESTINATION share/icons/hicolor/256x256/apps)

# Debian wants manual pages and the changelog compressed without a time stamp (gzip -n).
find_program(TOLLVANE_GZIP gzip REQUIRED)
set(tollvane_package_docs "${CMAKE_CURRENT_BINARY_DIR}/package-docs")
set(tollvane_man_pages tollvane-dav.1 tollvane-dav-standalone.1)
set(tollvane_compressed_docs)
foreach(page IN LISTS tollvane_man_pages)
    add_custom_command(OUTPUT "${tollvane_package_docs}/${page}.gz"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${tollvane_package_docs}"
        COMMAND "${TOLLVANE_GZIP}" -9nc "${PROJECT_SOURCE_DIR}/docs/${page}" > "${tollvane_package_docs}/${page}.gz"
        DEPENDS "${PROJECT_SOURCE_DIR}/docs/${page}"
        VERBATIM)
    list(APPEND tollvane_compressed_docs "${tollvane_package_docs}/${page}.gz")
    install(FILES "${tollvane_package_docs}/${page}.gz" DESTINATION share/man/man1)
endforeach()

# The package's changelog in Debian's format, dated by SOURCE_DATE_EPOCH when it is set.
string(TIMESTAMP tollvane_release_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(TOLLVANE_PACKAGE_MAINTAINER "Brasket <packages@brasket.invalid>")
file(WRITE "${tollvane_package_docs}/changelog"
    "tollvane-dav (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
    "  * Release ${PROJECT_VERSION}.\n\n"
    " -- ${TOLLVANE_PACKAGE_MAINTAINER}  ${tollvane_release_date}\n")
add_custom_command(OUTPUT "${tollvane_package_docs}/changelog.gz"
    COMMAND "${TOLLVANE_GZIP}" -9nc "${tollvane_package_docs}/changelog" > "${tollvane_package_docs}/changelog.gz"
    DEPENDS "${tollvane_package_docs}/changelog"
    VERBATIM)
list(APPEND tollvane_compressed_docs "${tollvane_package_docs}/changelog.gz")
add_custom_target(tollvane_package_docs ALL DEPENDS ${tollvane_compressed_docs})

install(FILES "${PROJECT_SOURCE_DIR}/docs/copyright" "${tollvane_package_docs}/changelog.gz"
        DESTINATION share/doc/tollvane-dav)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE TOLLVANE_DEB_ARCHITECTURE
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT TOLLVANE_DEB_ARCHITECTURE)
    set(TOLLVANE_DEB_ARCHITECTURE amd64)
endif()
set(TOLLVANE_DEB_FILE "${CMAKE_BINARY_DIR}/tollvane-dav_${PROJECT_VERSION}_${TOLLVANE_DEB_ARCHITECTURE}.deb")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tollvane-dav)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MIDI pattern generator plug-in (VST3, LV2) and standalone app")
set(CPACK_PACKAGE_DESCRIPTION
    "From a few controls (density, variation, velocity, swing, humanize, key,\n"
    "section, style, bar length, play type) Tollvane Dav generates a loop of one\n"
    "to sixteen bars in a minor key, plays it through a small built-in\n"
    "synthesiser at the host tempo and hands it out as a Standard MIDI File.\n"
    "It runs as a VST3 and an LV2 plug-in, as a standalone app, and as a\n"
    "command-line tool (tollvane-dav) that generates, varies and renders loops\n"
    "without a host.\n"
    "\n"
    "A second edition of the plug-in, Tollvane Dav MIDI (VST3, LV2), sends the\n"
    "same notes out as MIDI on channel 1 to play any instrument, in time with\n"
    "the host's transport.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${TOLLVANE_DEB_ARCHITECTURE}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOLLVANE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://brasket.invalid/tollvane-dav")
# Library dependencies come from the binaries (dpkg-shlibdeps). The framework opens some libraries
# itself at run time, which no binary names, so they are listed here: X11 and its extension
# library, without which no window opens; the optional X extensions and libcurl (the update
# check) are recommended; JACK is one of the app's audio choices.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libxcursor1, libxinerama1, libxrandr2, libxrender1, libcurl4")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "jackd2")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
# Directories owned by the package are 0755 whatever the build machine's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
