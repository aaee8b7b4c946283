# A plug-in's identity macros (JucePlugin_Name, _PluginCode, _ProducesMidiOutput, …) are meant for
# its wrappers, which JUCE compiles per plug-in. JUCE also exports them to everything that links the
# shared code target, which would hand the instrument's identity to the MIDI edition linking the
# same library. This keeps them on the target and its own wrappers only.
function(tollvane_keep_identity_with_wrappers shared_code_target)
    get_target_property(interface_definitions ${shared_code_target} INTERFACE_COMPILE_DEFINITIONS)
    set(identity)
    set(kept)
    set(reexport_found FALSE)
    foreach(definition IN LISTS interface_definitions)
        if(definition MATCHES "^JucePlugin_")
            list(APPEND identity "${definition}")
            continue()
        endif()
        # JUCE re-exports the target's own definitions through a filter that lets the identity pass.
        if(definition MATCHES "EXCLUDE,JucePlugin_Build_\\|JUCE_SHARED_CODE")
            string(REPLACE "EXCLUDE,JucePlugin_Build_|JUCE_SHARED_CODE" "EXCLUDE,JucePlugin_|JUCE_SHARED_CODE"
                   definition "${definition}")
            set(reexport_found TRUE)
        endif()
        list(APPEND kept "${definition}")
    endforeach()
    if(NOT reexport_found)
        message(FATAL_ERROR "JUCE's re-export of ${shared_code_target}'s definitions was not found: check this JUCE version")
    endif()
    set_property(TARGET ${shared_code_target} PROPERTY INTERFACE_COMPILE_DEFINITIONS "${kept}")

    get_target_property(wrappers ${shared_code_target} JUCE_ACTIVE_PLUGIN_TARGETS)
    foreach(wrapper IN LISTS wrappers)
        target_compile_definitions(${wrapper} PRIVATE ${identity})
    endforeach()
endfunction()
