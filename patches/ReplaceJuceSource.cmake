# Patches to JUCE are applied to copies of its files in the build folder; the module target then
# compiles the copy in place of its own source file. The installed JUCE stays as it is.
find_program (ZAV_PATCH patch REQUIRED)

# Puts replacement where original stood among a JUCE module target's sources.
function (zav_replace_juce_source target original replacement)
    get_target_property (sources ${target} INTERFACE_SOURCES)
    list (FIND sources ${original} index)
    if (index EQUAL -1)
        message (FATAL_ERROR "${original} is not among the sources of ${target}, where a patch expects it")
    endif()
    list (REMOVE_AT sources ${index})
    list (INSERT sources ${index} "${replacement}")
    set_target_properties (${target} PROPERTIES INTERFACE_SOURCES "${sources}")
endfunction()
