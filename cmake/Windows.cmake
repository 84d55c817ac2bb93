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
    ui/win32/BackBuffer.cpp ui/win32/ButtonPainter.cpp ui/win32/DpiApi.cpp
    ui/win32/EventLoop.cpp ui/win32/FontResolver.cpp ui/win32/FormWindow.cpp
    ui/win32/PictureCache.cpp ui/win32/ScenePainter.cpp ui/win32/ThemeMetrics.cpp
    ui/win32/Utf16.cpp ui/win32/WakeTimer.cpp ui/win32/Win32Host.cpp
    ui/win32/WindowPlacement.cpp)
target_compile_definitions(pelorin_win32 PUBLIC ${PELORIN_WIN32_DEFINITIONS})
target_link_libraries(pelorin_win32 PUBLIC pelorin_ui gdiplus uxtheme shlwapi winmm
    PRIVATE pelorin_warnings)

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
target_include_directories(prj_Pelorin PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ui/win32/res)
target_link_libraries(prj_Pelorin PRIVATE pelorin_game pelorin_win32 pelorin_win32_runtime
    pelorin_warnings)
target_link_options(prj_Pelorin PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
set_property(SOURCE ui/win32/res/prj_Pelorin.rc APPEND PROPERTY OBJECT_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/win32/res/prj_Pelorin.manifest
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/win32/res/prj_Pelorin.ico
    ${CMAKE_CURRENT_SOURCE_DIR}/ui/win32/res/Resources.h)

# The program under Wine, in a virtual X server with a window manager, clicked and
# checked by its pixels. The Wine prefix is made once by the first test.
option(PELORIN_WINE_TESTS "Test the Windows program under Wine (Linux build machines)" OFF)
if(PELORIN_WINE_TESTS AND CMAKE_HOST_UNIX)
    enable_testing()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(WINE_TEST ${CMAKE_CURRENT_SOURCE_DIR}/tests/win32/wine_window_test.py)
    set(WINE_TEST_ARGS --exe $<TARGET_FILE:prj_Pelorin> --work ${CMAKE_CURRENT_BINARY_DIR}/wine-test)
    add_test(NAME wine_prefix COMMAND Python3::Interpreter ${WINE_TEST} ${WINE_TEST_ARGS} prefix)
    set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 600)
    # The painter alone, on a bitmap: no display needed.
    add_executable(win32_pie_render_test tests/win32/PieRenderTest.cpp)
    target_link_libraries(win32_pie_render_test PRIVATE pelorin_win32 pelorin_win32_runtime
        pelorin_warnings)
    add_test(NAME wine_pie_render COMMAND ${CMAKE_COMMAND} -E env
             WINEPREFIX=${CMAKE_CURRENT_BINARY_DIR}/wine-test/prefix WINEDEBUG=-all
             WINEDLLOVERRIDES=mscoree,mshtml= DISPLAY=
             wine $<TARGET_FILE:win32_pie_render_test>)
    set_tests_properties(wine_pie_render PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT 300)
    foreach(scenario start_scene round close)
        add_test(NAME wine_${scenario}
                 COMMAND Python3::Interpreter ${WINE_TEST} ${WINE_TEST_ARGS} ${scenario})
        # One X display for all of them: never two at once.
        set_tests_properties(wine_${scenario} PROPERTIES FIXTURES_REQUIRED wine_prefix
                             RESOURCE_LOCK wine_display TIMEOUT 300)
    endforeach()
endif()

# Timer accuracy and start-up time of the real program on this host; prints figures
# (bench/win32/run_under_wine.sh runs it under Wine).
add_executable(win32_timer_bench bench/win32/TimerBench.cpp ui/win32/PlatformHost.cpp)
target_link_libraries(win32_timer_bench PRIVATE pelorin_game pelorin_win32 pelorin_win32_runtime
    pelorin_warnings)
