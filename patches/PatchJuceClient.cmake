# JUCE's VST3 client crashed the host on damaged private state data (see the patch). Its source
# is copied into the build folder and patched there at configure time, and the client's target
# compiles that copy; the installed JUCE stays as it is.
include (${CMAKE_CURRENT_LIST_DIR}/ReplaceJuceSource.cmake)
set (ZAV_JUCE_PATCH ${CMAKE_CURRENT_LIST_DIR}/juce-vst3-private-state.patch)
set (ZAV_JUCE_CLIENT ${JUCE_MODULES_DIR}/juce_audio_plugin_client)
set (ZAV_PATCHED_CLIENT ${CMAKE_CURRENT_BINARY_DIR}/patched-juce/juce_audio_plugin_client)
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZAV_JUCE_PATCH})
file (COPY ${ZAV_JUCE_CLIENT}/juce_audio_plugin_client_VST3.cpp ${ZAV_JUCE_CLIENT}/utility DESTINATION ${ZAV_PATCHED_CLIENT})
file (MAKE_DIRECTORY ${ZAV_PATCHED_CLIENT}/VST3)
execute_process (COMMAND ${ZAV_PATCH} --silent --output=${ZAV_PATCHED_CLIENT}/VST3/juce_VST3_Wrapper.cpp.new
                         ${ZAV_JUCE_CLIENT}/VST3/juce_VST3_Wrapper.cpp ${ZAV_JUCE_PATCH}
                 RESULT_VARIABLE ZAV_PATCH_RESULT)
if (NOT ZAV_PATCH_RESULT EQUAL 0)
    message (FATAL_ERROR "${ZAV_JUCE_PATCH} does not apply to ${ZAV_JUCE_CLIENT}")
endif()
# Replaced only when it changed, so that configuring again rebuilds nothing.
file (COPY_FILE ${ZAV_PATCHED_CLIENT}/VST3/juce_VST3_Wrapper.cpp.new ${ZAV_PATCHED_CLIENT}/VST3/juce_VST3_Wrapper.cpp ONLY_IF_DIFFERENT)
zav_replace_juce_source (juce_audio_plugin_client_VST3 ${ZAV_JUCE_CLIENT}/juce_audio_plugin_client_VST3.cpp
                         ${ZAV_PATCHED_CLIENT}/juce_audio_plugin_client_VST3.cpp)
