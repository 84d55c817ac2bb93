# The native Windows program: the scene on the Win32 host (Windows API and GDI+
# only), linked statically so that it runs on any Windows 10 or 11 system with
# nothing to install. Cross-built from Linux, it is tested under Wine.
if(PELORIN_QT)
    # The Qt host builds the program instead.
    return()
endif()

enable_language(RC)
# No time stamp in the PE header: the same sources link to the same program (the rest
# of cmake/Reproducible.cmake holds for this tree too).
add_link_options(LINKER:--no-insert-timestamp)

set(PELORIN_WIN32_DEFINITIONS UNICODE _UNICODE NOMINMAX
    # Windows 10: the headers declare what the host looks up at run time.
    _WIN32_WINNT=0x0A00 WINVER=0x0A00)

add_library(pelorin_win32 STATIC
    ui/win32/Accessibility.cpp ui/win32/BackBuffer.cpp ui/win32/ButtonPainter.cpp ui/win32/Dib.cpp ui/win32/DpiApi.cpp
    ui/win32/EventLoop.cpp ui/win32/FontResolver.cpp ui/win32/FormWindow.cpp
    ui/win32/PictureCache.cpp ui/win32/ScenePainter.cpp ui/win32/ThemeMetrics.cpp
    ui/win32/Utf16.cpp ui/win32/WakeTimer.cpp ui/win32/Win32Host.cpp
    ui/win32/WindowPlacement.cpp)
target_compile_definitions(pelorin_win32 PUBLIC ${PELORIN_WIN32_DEFINITIONS})
# Assistive technology reaches the window through Active Accessibility (oleacc, and COM
# underneath), system DLLs of every Windows.
target_link_libraries(pelorin_win32 PUBLIC pelorin_ui pelorin_fonts gdiplus uxtheme shlwapi
    winmm oleacc ole32 oleaut32 PRIVATE pelorin_warnings)

# Everything from the compiler's runtime (libstdc++, libgcc, winpthread, and libssp
# for the stack protector and fortified calls of the hardening) goes inside each
# program: the only DLLs it imports are those of Windows itself.
add_library(pelorin_win32_runtime INTERFACE)
target_link_options(pelorin_win32_runtime INTERFACE -static -static-libgcc -static-libstdc++)
if(PELORIN_HAS_fstack_protector_strong)
    target_link_libraries(pelorin_win32_runtime INTERFACE ssp)
endif()

add_executable(prj_Pelorin WIN32 prj_Pelorin.cpp ui/win32/PlatformHost.cpp
    ui/win32/res/prj_Pelorin.rc)
# The resource script finds the fonts' licences there too.
target_include_directories(prj_Pelorin PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ui/win32/res
    ${CMAKE_CURRENT_SOURCE_DIR}/fonts/licenses)
target_link_libraries(prj_Pelorin PRIVATE pelorin_game pelorin_win32 pelorin_win32_runtime
    pelorin_warnings)
target_link_options(prj_Pelorin PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
set_property(SOURCE ui/win32/res/prj_Pelorin.rc APPEND PROPERTY OBJECT_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/win32/res/prj_Pelorin.manifest
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/win32/res/prj_Pelorin.ico
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/win32/res/Resources.h ${PELORIN_FONT_LICENCES})
# The fonts' licences go beside the program as well as inside it: whoever copies the
# build's folder copies them too.
add_custom_command(TARGET prj_Pelorin POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PELORIN_FONT_LICENCES}
            $<TARGET_FILE_DIR:prj_Pelorin>
    VERBATIM)

# The release: build-win/prj_Pelorin-VERSION-win64.zip, the program with a README in
# English and Traditional Chinese and the licence texts: the program's, those of the
# faces it carries, and those of the compiler's runtime linked into it: the MinGW-w64 C runtime and winpthreads, and GCC's
# libstdc++, libgcc and libssp. Debian's copyright files of the cross compiler's packages
# are those texts, for exactly the runtime that was linked.
set(PELORIN_RELEASE prj_Pelorin-${PROJECT_VERSION}-win64)
set(PELORIN_RELEASE_ZIP ${CMAKE_CURRENT_BINARY_DIR}/${PELORIN_RELEASE}.zip)
set(PELORIN_MINGW_RUNTIME_LICENSE /usr/share/doc/mingw-w64-common/copyright CACHE FILEPATH
    "Licence texts of the MinGW-w64 runtime and winpthreads")
set(PELORIN_GCC_RUNTIME_LICENSE /usr/share/doc/gcc-mingw-w64-base/copyright CACHE FILEPATH
    "Licence texts of GCC's runtime libraries for MinGW-w64")
foreach(license PELORIN_MINGW_RUNTIME_LICENSE PELORIN_GCC_RUNTIME_LICENSE)
    if(NOT EXISTS "${${license}}")
        message(FATAL_ERROR "${license}: no ${${license}}; the release zip needs it")
    endif()
endforeach()
set(PELORIN_RELEASE_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/README.txt
    ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WindowsRelease.cmake
    ${CMAKE_CURRENT_SOURCE_DIR}/cmake/SourceDate.cmake ${CMAKE_CURRENT_SOURCE_DIR}/cmake/ReleaseZip.py
    ${PELORIN_MINGW_RUNTIME_LICENSE} ${PELORIN_GCC_RUNTIME_LICENSE} ${PELORIN_FONT_LICENCES})
add_custom_command(OUTPUT ${PELORIN_RELEASE_ZIP}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:prj_Pelorin>
            -DREADME=${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/README.txt
            -DLICENSE=${CMAKE_CURRENT_SOURCE_DIR}/LICENSE
            "-DRUNTIME_LICENSES=MinGW-w64-runtime=${PELORIN_MINGW_RUNTIME_LICENSE}|GCC-runtime=${PELORIN_GCC_RUNTIME_LICENSE}|ARPHICPL=${PROJECT_SOURCE_DIR}/fonts/licenses/ARPHICPL.TXT|LiberationSans-OFL=${PROJECT_SOURCE_DIR}/fonts/licenses/LiberationSans-OFL.txt"
            -DVERSION=${PROJECT_VERSION} -DRELEASE=${PELORIN_RELEASE}
            -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/release -DZIP=${PELORIN_RELEASE_ZIP}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WindowsRelease.cmake
    DEPENDS prj_Pelorin ${PELORIN_RELEASE_SOURCES}
    COMMENT "Packing ${PELORIN_RELEASE}.zip" VERBATIM)
add_custom_target(pelorin_release_zip ALL DEPENDS ${PELORIN_RELEASE_ZIP})
# The installer package beside it.
include(cmake/WindowsMsi.cmake)

# The Windows tree's tests (the release zip, the program under Wine, lint) and its
# benchmarks, each beside its sources.
if(CMAKE_HOST_UNIX)
    enable_testing()
    add_subdirectory(tests/win32)
endif()
add_subdirectory(bench/win32)
