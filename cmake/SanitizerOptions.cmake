# Every program of the sanitizer build carries its sanitizers' settings, so that each
# test, and each program a test starts, checks for leaks and stops at the first finding
# with a stack trace however it is run. Options given in the environment still win.
if(NOT PELORIN_SANITIZE)
    return()
endif()

add_library(pelorin_sanitizer_options OBJECT ${CMAKE_SOURCE_DIR}/support/SanitizerOptions.cpp)
foreach(kind lsan ubsan)
    set(file ${CMAKE_SOURCE_DIR}/tests/${kind}.supp)
    if(EXISTS ${file})
        string(TOUPPER ${kind} KIND)
        target_compile_definitions(pelorin_sanitizer_options PRIVATE
            PELORIN_${KIND}_SUPPRESSIONS="${file}")
    endif()
endforeach()
link_libraries($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:pelorin_sanitizer_options>)
