# Real-time safety: the block callback under counting operators new and delete. These replace the
# global operators of their own executable, which ThreadSanitizer's runtime also defines, so the
# test is built everywhere except in ThreadSanitizer trees.
if(NOT TOLLVANE_SANITIZERS MATCHES "thread")
    add_executable(tollvane_realtime_tests
        realtime/AllocationCounter.cpp
        realtime/ProcessBlockAllocationTests.cpp
        support/TestMain.cpp)
    target_include_directories(tollvane_realtime_tests PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(tollvane_realtime_tests PRIVATE tollvane_core GTest::gtest Threads::Threads)
    gtest_discover_tests(tollvane_realtime_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endif()

# The built LV2 in a real host (jalv on a dummy JACK server), with notes from another JACK client.
if(TOLLVANE_PLUGIN_FORMATS)
    add_test(NAME lv2.jalv_plays_notes
        COMMAND "${PROJECT_SOURCE_DIR}/tests/scripts/lv2_audio_test.sh"
                "$<GENEX_EVAL:$<TARGET_PROPERTY:TollvaneDav_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>" "${TOLLVANE_LV2_URI}")
    set_tests_properties(lv2.jalv_plays_notes PROPERTIES TIMEOUT 120 RESOURCE_LOCK jack)
endif()

# `tollvane-dav render`: the loop through the processor into a WAV file, checked with sox.
add_test(NAME cli_render_wav
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check_cli_render.sh" $<TARGET_FILE:tollvane-dav>)
