# Applies the sanitizer list to everything built in this tree, JUCE included, so that
# instrumented and uninstrumented code never mix.
if(TOLLVANE_SANITIZERS)
    add_compile_options(-fsanitize=${TOLLVANE_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${TOLLVANE_SANITIZERS})
endif()

if(TOLLVANE_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzzers need clang (libFuzzer)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
