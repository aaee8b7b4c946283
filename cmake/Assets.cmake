# The editor's fonts, images and icons travel with every binary that draws it: inside the VST3
# bundle (Contents/Resources/assets), inside the LV2 bundle (assets/), beside the standalone app and
# beside the command-line tool. The code finds them from its own binary's path, so the bundles work
# wherever they are copied. The unit tests deliberately get no copy: there every asset is missing
# and the drawn fall-backs are what they see; tests that need the files name the folder.
set(TOLLVANE_ASSET_SOURCE "${PROJECT_SOURCE_DIR}/assets")
file(GLOB_RECURSE tollvane_asset_files CONFIGURE_DEPENDS "${TOLLVANE_ASSET_SOURCE}/*")

# Copies the asset folder to `destination` whenever an asset changes or the folder is missing.
function(tollvane_ship_assets name destination)
    # Also after each build of the target, so a bundle made afresh gets its copy again.
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/assets-${name}.stamp")
    add_custom_command(OUTPUT "${stamp}"
        COMMAND ${CMAKE_COMMAND} -E remove_directory "${destination}"
        COMMAND ${CMAKE_COMMAND} -E copy_directory "${TOLLVANE_ASSET_SOURCE}" "${destination}"
        COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
        DEPENDS ${tollvane_asset_files} ${name}
        COMMENT "Copying the assets for ${name}"
        VERBATIM)
    add_custom_target(${name}_assets ALL DEPENDS "${stamp}")
endfunction()

if(TOLLVANE_PLUGIN_FORMATS)
    tollvane_ship_assets(TollvaneDav_VST3 "$<TARGET_FILE_DIR:TollvaneDav_VST3>/../Resources/assets")
    tollvane_ship_assets(TollvaneDav_LV2 "$<TARGET_FILE_DIR:TollvaneDav_LV2>/assets")
    tollvane_ship_assets(TollvaneDav_Standalone "$<TARGET_FILE_DIR:TollvaneDav_Standalone>/assets")
    tollvane_ship_assets(TollvaneDavMidi_VST3 "$<TARGET_FILE_DIR:TollvaneDavMidi_VST3>/../Resources/assets")
    tollvane_ship_assets(TollvaneDavMidi_LV2 "$<TARGET_FILE_DIR:TollvaneDavMidi_LV2>/assets")
endif()
tollvane_ship_assets(tollvane-dav "$<TARGET_FILE_DIR:tollvane-dav>/assets")
# What the code reads; the origin notes and licences go to the package's copyright file instead,
# the desktop entry and icon to their own places (cmake/Package.cmake).
install(DIRECTORY "${TOLLVANE_ASSET_SOURCE}/" DESTINATION share/tollvane-dav/assets
        PATTERN README.md EXCLUDE PATTERN licenses EXCLUDE PATTERN desktop EXCLUDE)

# The asset decoder reads PNG, JPEG and GIF through the system libraries directly, with error handling
# that returns to our code (see source/rendering/SafeImageDecoding.h).
pkg_check_modules(TOLLVANE_IMAGE_CODECS REQUIRED IMPORTED_TARGET libpng libjpeg libgif)
target_link_libraries(TollvaneDav PRIVATE PkgConfig::TOLLVANE_IMAGE_CODECS)
