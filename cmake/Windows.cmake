# The native Windows program: the scene on the Win32 host (Windows API and GDI+
# only), linked statically so that it runs on any Windows 10 or 11 system with
# nothing to install. Cross-built from Linux, it is tested under Wine.
if(PELORIN_QT)
    # The Qt host builds the program instead.
    return()
endif()

enable_language(RC)

set(PELORIN_WIN32_DEFINITIONS UNICODE _UNICODE NOMINMAX
    # Windows 10: the headers declare what the host looks up at run time.
    _WIN32_WINNT=0x0A00 WINVER=0x0A00)

add_library(pelorin_win32 STATIC
    ui/win32/BackBuffer.cpp ui/win32/ButtonPainter.cpp ui/win32/Dib.cpp ui/win32/DpiApi.cpp
    ui/win32/EventLoop.cpp ui/win32/FontResolver.cpp ui/win32/FormWindow.cpp
    ui/win32/PictureCache.cpp ui/win32/ScenePainter.cpp ui/win32/ThemeMetrics.cpp
    ui/win32/Utf16.cpp ui/win32/WakeTimer.cpp ui/win32/Win32Host.cpp
    ui/win32/WindowPlacement.cpp)
target_compile_definitions(pelorin_win32 PUBLIC ${PELORIN_WIN32_DEFINITIONS})
target_link_libraries(pelorin_win32 PUBLIC pelorin_ui pelorin_fonts gdiplus uxtheme shlwapi
    winmm PRIVATE pelorin_warnings)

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

# What the zip holds, checked on the build machine (no Wine needed).
if(CMAKE_HOST_UNIX)
    enable_testing()
    add_test(NAME release_zip
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/win32/release_zip_test.sh ${PELORIN_RELEASE_ZIP}
                $<TARGET_FILE:prj_Pelorin> ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
endif()

# The program under Wine, in a virtual X server with a window manager, clicked and
# checked by its pixels: the window tests of the Linux tree (tests/window), which this
# tree cannot build, drive it with their Wine launcher. The Makefile builds them there
# and names the binary here. The Wine prefix is made once, before the tests that use it.
option(PELORIN_WINE_TESTS "Test the Windows program under Wine (Linux build machines)" OFF)
if(PELORIN_WINE_TESTS AND CMAKE_HOST_UNIX)
    enable_testing()
    set(PELORIN_WINDOW_HARNESS "" CACHE FILEPATH
        "window_tests of a Linux build (tests/window), which drives the program under Wine")
    if(NOT EXISTS "${PELORIN_WINDOW_HARNESS}")
        message(FATAL_ERROR "PELORIN_WINE_TESTS needs PELORIN_WINDOW_HARNESS: the window_tests "
                            "binary of a Linux build with PELORIN_TESTS=ON (make test-windows "
                            "builds one)")
    endif()
    set(WINE_WORK ${CMAKE_CURRENT_BINARY_DIR}/wine-test)
    set(WINE_HARNESS ${PELORIN_WINDOW_HARNESS} --launcher=wine --exe=$<TARGET_FILE:prj_Pelorin>
        --wine-work=${WINE_WORK})
    add_test(NAME wine_prefix COMMAND ${WINE_HARNESS} --prepare-wine-prefix)
    set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 600)
    # Programs that draw into bitmaps under Wine and check them: no display needed.
    function(add_wine_bitmap_test name source)
        add_executable(${name}_test ${source})
        target_link_libraries(${name}_test PRIVATE pelorin_game pelorin_win32
            pelorin_win32_runtime pelorin_warnings)
        add_test(NAME wine_${name} COMMAND ${CMAKE_COMMAND} -E env
                 WINEPREFIX=${WINE_WORK}/prefix WINEDEBUG=-all
                 WINEDLLOVERRIDES=mscoree,mshtml= DISPLAY=
                 wine $<TARGET_FILE:${name}_test>)
        set_tests_properties(wine_${name} PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT 300)
    endfunction()
    # The painter's pies and pictures, and the faces the program carries drawing the button.
    add_wine_bitmap_test(pie_render tests/win32/PieRenderTest.cpp)
    add_wine_bitmap_test(picture_render tests/win32/PictureRenderTest.cpp)
    add_wine_bitmap_test(embedded_font tests/win32/EmbeddedFontTest.cpp)
    # The window's back buffer painted partly with plain GDI, against GDI+ alone.
    add_wine_bitmap_test(device_paint tests/win32/DevicePaintTest.cpp)
    # The window tests that hold for both programs: the start scene, a round, closing, a
    # session without a window manager, the keyboard, and screens the window does not fit
    # at their scale, which the prefix is set to.
    foreach(scenario "start_scene|StartScene.*" "round|Round.*" "close|GameWindow.Closing*"
            "kiosk|Kiosk.*" "keyboard|Keyboard.*:HeldKey.*" "scale|Desktops/Scale.*")
        string(REPLACE "|" ";" scenario "${scenario}")
        list(GET scenario 0 name)
        list(GET scenario 1 filter)
        add_test(NAME wine_${name} COMMAND ${WINE_HARNESS} --gtest_filter=${filter})
        # Each brings its own X display; the prefix's Wine server is one for all, and
        # each test ends it when its program ends: never two at once.
        set_tests_properties(wine_${name} PROPERTIES FIXTURES_REQUIRED wine_prefix
                             RESOURCE_LOCK wine_server TIMEOUT 300
                             ENVIRONMENT_MODIFICATION "DISPLAY=unset:;WAYLAND_DISPLAY=unset:")
    endforeach()
endif()

# Timer accuracy and start-up time of the real program on this host; prints figures
# (bench/win32/run_under_wine.sh runs it under Wine).
add_executable(win32_timer_bench bench/win32/TimerBench.cpp ui/win32/PlatformHost.cpp)
target_link_libraries(win32_timer_bench PRIVATE pelorin_game pelorin_win32 pelorin_win32_runtime
    pelorin_warnings)

# The screen probe's baseline under Wine: a bare Win32 window that draws a round at the
# game's deadlines with plain GDI (bench/win32/run_under_wine.sh runs both).
add_executable(bench_bare_win32_window WIN32 bench/win32/BareWindow.cpp Rounds.cpp)
target_include_directories(bench_bare_win32_window PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_bare_win32_window PRIVATE pelorin_win32_runtime pelorin_warnings)
target_link_options(bench_bare_win32_window PRIVATE -municode)
