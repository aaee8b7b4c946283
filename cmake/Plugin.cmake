# The plug-in's shared code target is the one code library: JUCE's modules and every source file
# of the product compile into it once, and the plug-in wrappers, the command-line tool, the tests
# and the benchmarks all link it.

# An identifier only (the reserved .invalid domain never resolves); hosts match it against the binary.
set(TOLLVANE_LV2_URI "http://brasket.invalid/plugins/tollvane-dav")

juce_add_plugin(TollvaneDav
    PRODUCT_NAME "Tollvane Dav"
    VERSION ${PROJECT_VERSION}
    COMPANY_NAME "Brasket"
    BUNDLE_ID "com.Brasket.tollvane_lab_plugin"
    PLUGIN_MANUFACTURER_CODE Brsk
    PLUGIN_CODE Tvdv
    LV2URI "${TOLLVANE_LV2_URI}"
    FORMATS VST3 LV2 Standalone
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    COPY_PLUGIN_AFTER_BUILD FALSE
    VST3_CATEGORIES Instrument Generator)

# The standalone app is JUCE's window with the audio input off at first start (source/standalone).
target_sources(TollvaneDav_Standalone PRIVATE "${PROJECT_SOURCE_DIR}/source/standalone/StandaloneApp.cpp")
target_compile_definitions(TollvaneDav_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)

# The LV2 binary without a space in its name (JUCE 7.0.5 has no option for it).
set_target_properties(TollvaneDav_LV2 PROPERTIES OUTPUT_NAME TollvaneDav PREFIX "")

# JUCE writes the choice parameters' LV2 scale points on a 0–1 scale while their ranges are in
# their own units: put them on the ranges, after JUCE's helper has written the bundle's data. Then
# give the manifest the plug-in's version and drop the empty links to the maker.
find_program(TOLLVANE_BUILD_PYTHON python3 REQUIRED)
function(tollvane_complete_lv2_bundle lv2_target)
    add_custom_command(TARGET ${lv2_target} POST_BUILD
        COMMAND "${TOLLVANE_BUILD_PYTHON}" "${PROJECT_SOURCE_DIR}/cmake/lv2_scale_points.py"
                "$<TARGET_FILE_DIR:${lv2_target}>/dsp.ttl"
        COMMAND "${TOLLVANE_BUILD_PYTHON}" "${PROJECT_SOURCE_DIR}/cmake/lv2_metadata.py"
                "$<TARGET_FILE_DIR:${lv2_target}>" "${PROJECT_VERSION}"
        VERBATIM)
endfunction()
tollvane_complete_lv2_bundle(TollvaneDav_LV2)

file(GLOB_RECURSE tollvane_sources CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/source/processor/*.cpp"
    "${PROJECT_SOURCE_DIR}/source/engine/*.cpp"
    "${PROJECT_SOURCE_DIR}/source/editor/*.cpp"
    "${PROJECT_SOURCE_DIR}/source/rendering/*.cpp")
target_sources(TollvaneDav PRIVATE ${tollvane_sources})

# The voice's ladder recursion keeps its four states in scalar registers: packing their sums into
# vectors puts shuffles on the one chain that bounds the voice's speed.
set_source_files_properties("${PROJECT_SOURCE_DIR}/source/processor/VoiceLadder.cpp" PROPERTIES
    COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU>:-fno-tree-slp-vectorize>;$<$<CXX_COMPILER_ID:Clang>:-fno-slp-vectorize>")

target_include_directories(TollvaneDav PUBLIC "${PROJECT_SOURCE_DIR}/source")

target_compile_definitions(TollvaneDav
    PUBLIC
        # Debian's JUCE ignores LV2URI unless the binary gets the same value.
        "JucePlugin_LV2URI=\"${TOLLVANE_LV2_URI}\""
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=1
        # LV2 hosts load the plug-in without libcurl: resolve it only when a request is made.
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=1
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        # Lets the tests host the built VST3 with JUCE's own classes.
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_LV2=1
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

target_link_libraries(TollvaneDav
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_gui_extra
        PkgConfig::TOLLVANE_CODECS
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# Bit-exact arithmetic: no contraction of a × b + c into a fused multiply-add behind our back;
# the engine calls std::fma where it wants one.
target_compile_options(TollvaneDav PUBLIC -ffp-contract=off)

# The wrappers export only their entry points.
set_target_properties(TollvaneDav PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN TRUE
    POSITION_INDEPENDENT_CODE TRUE)

include("${CMAKE_CURRENT_LIST_DIR}/PluginIdentity.cmake")
tollvane_keep_identity_with_wrappers(TollvaneDav)

# Consumers outside the plug-in (tool, tests, benchmarks) see the module headers the library was
# built with; its interface already carries JUCE's module and configuration definitions.
add_library(tollvane_core INTERFACE)
target_include_directories(tollvane_core INTERFACE $<TARGET_PROPERTY:TollvaneDav,INCLUDE_DIRECTORIES>)
target_link_libraries(tollvane_core INTERFACE TollvaneDav)

# Sanitizer and fuzzing trees compile the same shared code but leave the wrappers out of `all`.
if(NOT TOLLVANE_PLUGIN_FORMATS)
    set_target_properties(TollvaneDav_VST3 TollvaneDav_LV2 TollvaneDav_Standalone PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
