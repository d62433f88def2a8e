# JUCE's Linux window peer woke the message thread at the display's rate for as long as a window
# was open, even with nothing to paint (see the patch). The two files it changes are copied into
# the build folder and patched there at configure time, beside a copy of the module's source file,
# which finds them first and everything else of the module where JUCE is installed. Targets that
# set ZAV_PATCHED_JUCE_PEER compile that copy; the others, such as the test host, which stands for
# somebody else's host, compile JUCE's own. The installed JUCE stays as it is.
include (${CMAKE_CURRENT_LIST_DIR}/ReplaceJuceSource.cmake)
set (ZAV_PEER_PATCH ${CMAKE_CURRENT_LIST_DIR}/juce-linux-idle-vblank.patch)
set (ZAV_GUI_BASICS ${JUCE_MODULES_DIR}/juce_gui_basics)
set (ZAV_PATCHED_GUI_BASICS ${CMAKE_CURRENT_BINARY_DIR}/patched-juce/juce_gui_basics)
set (ZAV_PEER_STAGING ${CMAKE_CURRENT_BINARY_DIR}/patched-juce/staging)
set (ZAV_PEER_FILES native/juce_linux_Windowing.cpp windows/juce_VBlankAttachement.cpp)
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZAV_PEER_PATCH})

file (REMOVE_RECURSE ${ZAV_PEER_STAGING})
foreach (file IN LISTS ZAV_PEER_FILES)
    get_filename_component (folder ${file} DIRECTORY)
    file (COPY ${ZAV_GUI_BASICS}/${file} DESTINATION ${ZAV_PEER_STAGING}/juce_gui_basics/${folder})
endforeach()
execute_process (COMMAND ${ZAV_PATCH} --silent --forward -p1 -d ${ZAV_PEER_STAGING} -i ${ZAV_PEER_PATCH}
                 RESULT_VARIABLE ZAV_PATCH_RESULT)
if (NOT ZAV_PATCH_RESULT EQUAL 0)
    message (FATAL_ERROR "${ZAV_PEER_PATCH} does not apply to ${ZAV_GUI_BASICS}")
endif()
# Replaced only when they changed, so that configuring again rebuilds nothing.
foreach (file IN LISTS ZAV_PEER_FILES)
    get_filename_component (folder ${file} DIRECTORY)
    file (MAKE_DIRECTORY ${ZAV_PATCHED_GUI_BASICS}/${folder})
    file (COPY_FILE ${ZAV_PEER_STAGING}/juce_gui_basics/${file} ${ZAV_PATCHED_GUI_BASICS}/${file} ONLY_IF_DIFFERENT)
endforeach()
file (REMOVE_RECURSE ${ZAV_PEER_STAGING})
file (COPY_FILE ${ZAV_GUI_BASICS}/juce_gui_basics.cpp ${ZAV_PATCHED_GUI_BASICS}/juce_gui_basics.cpp ONLY_IF_DIFFERENT)
set_property (SOURCE ${ZAV_PATCHED_GUI_BASICS}/juce_gui_basics.cpp APPEND PROPERTY COMPILE_OPTIONS -iquote${ZAV_GUI_BASICS})

zav_replace_juce_source (juce_gui_basics ${ZAV_GUI_BASICS}/juce_gui_basics.cpp
    "$<IF:$<BOOL:$<TARGET_PROPERTY:ZAV_PATCHED_JUCE_PEER>>,${ZAV_PATCHED_GUI_BASICS}/juce_gui_basics.cpp,${ZAV_GUI_BASICS}/juce_gui_basics.cpp>")
