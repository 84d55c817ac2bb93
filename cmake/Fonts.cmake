# The faces the program carries, so that the scene looks the same on every machine: a
# kai face for the Chinese texts (the Traditional Chinese face of Debian's
# fonts-arphic-ukai) and a face with Arial's metrics (Liberation Sans, fonts-liberation2),
# each cut down with fontTools (Debian's fonttools) to exactly the characters the game
# shows. A program of this build writes those characters from the scene and the rounds,
# so that a changed text changes the faces too.
set(PELORIN_KAI_SOURCE /usr/share/fonts/truetype/arphic/ukai.ttc CACHE FILEPATH
    "The kai face's source: AR PL UKai (fonts-arphic-ukai)")
set(PELORIN_KAI_FACE_NUMBER 2 CACHE STRING
    "The face of the kai source to take: 2 is AR PL UKai TW, the Traditional Chinese one")
set(PELORIN_SANS_SOURCE /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
    CACHE FILEPATH "The sans face's source: Liberation Sans (fonts-liberation2)")
foreach(source PELORIN_KAI_SOURCE PELORIN_SANS_SOURCE)
    if(NOT EXISTS "${${source}}")
        message(FATAL_ERROR "${source}: ${${source}} is missing (make deps installs "
                            "fonts-arphic-ukai and fonts-liberation2)")
    endif()
endforeach()

# Debian's fontTools belongs to Debian's Python, which need not be the first on PATH.
find_program(PELORIN_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(PELORIN_FONT_PYTHON NAMES python3 REQUIRED)
execute_process(COMMAND ${PELORIN_FONT_PYTHON} -c "import fontTools.subset"
                RESULT_VARIABLE fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(fonttools_missing)
    message(FATAL_ERROR "${PELORIN_FONT_PYTHON} cannot import fontTools (make deps installs "
                        "Debian's fonttools)")
endif()

# The characters come from the game itself, run on this build machine: a cross build
# makes the program that writes them with the machine's own compiler first.
if(CMAKE_CROSSCOMPILING)
    include(ExternalProject)
    set(host_tools ${CMAKE_BINARY_DIR}/host-tools)
    set(scene_characters ${host_tools}/pelorin_scene_characters)
    # Under make, the outer build's jobs are shared with the inner one.
    if(CMAKE_GENERATOR MATCHES "Makefiles")
        set(host_build $(MAKE) pelorin_scene_characters)
    else()
        set(host_build ${CMAKE_COMMAND} --build ${host_tools} --target pelorin_scene_characters)
    endif()
    ExternalProject_Add(pelorin_host_tools
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${host_tools}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DPELORIN_QT=OFF -DPELORIN_TESTS=OFF
                   -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
        BUILD_COMMAND ${host_build}
        BUILD_BYPRODUCTS ${scene_characters}
        INSTALL_COMMAND ""
        # Its own build decides whether anything changed.
        BUILD_ALWAYS ON)
    set(scene_characters_target pelorin_host_tools)
else()
    add_executable(pelorin_scene_characters fonts/SceneCharacters.cpp)
    target_link_libraries(pelorin_scene_characters PRIVATE pelorin_game pelorin_warnings)
    set(scene_characters $<TARGET_FILE:pelorin_scene_characters>)
    set(scene_characters_target pelorin_scene_characters)
endif()

set(PELORIN_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
set(kai_characters ${PELORIN_FONT_DIR}/kai-characters.txt)
set(sans_characters ${PELORIN_FONT_DIR}/sans-characters.txt)
add_custom_command(OUTPUT ${kai_characters} ${sans_characters}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PELORIN_FONT_DIR}
    COMMAND ${scene_characters} "Pelorin Kai" ${kai_characters} "Pelorin Sans" ${sans_characters}
    DEPENDS ${scene_characters_target} ${scene_characters}
    COMMENT "Listing the characters the game shows" VERBATIM)

# The web page brings the same faces as WOFF2 files (cmake/Web.cmake puts them in its
# site), whose Brotli compression fontTools takes from Debian's python3-brotli.
set(PELORIN_FONT_WOFF2)
set(woff2_arguments)
if(EMSCRIPTEN)
    execute_process(COMMAND ${PELORIN_FONT_PYTHON} -c "import brotli"
                    RESULT_VARIABLE brotli_missing OUTPUT_QUIET ERROR_QUIET)
    if(brotli_missing)
        message(FATAL_ERROR "${PELORIN_FONT_PYTHON} cannot import brotli, which WOFF2 needs "
                            "(make web-deps installs Debian's python3-brotli)")
    endif()
    set(PELORIN_FONT_WOFF2 ${PELORIN_FONT_DIR}/PelorinKai.woff2
                           ${PELORIN_FONT_DIR}/PelorinSans.woff2)
    set(woff2_arguments --woff2-dir ${PELORIN_FONT_DIR})
endif()

set(EMBEDDED_FONTS_CPP ${PELORIN_FONT_DIR}/EmbeddedFonts.cpp)
add_custom_command(OUTPUT ${EMBEDDED_FONTS_CPP} ${PELORIN_FONT_DIR}/PelorinKai.ttf
                          ${PELORIN_FONT_DIR}/PelorinSans.ttf ${PELORIN_FONT_WOFF2}
    # The faces' times and the date in their names are the sources' (cmake/SourceDate.cmake).
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${PELORIN_SOURCE_DATE_EPOCH}
            ${PELORIN_FONT_PYTHON} ${PROJECT_SOURCE_DIR}/fonts/make_subsets.py
            --cpp ${EMBEDDED_FONTS_CPP} --out-dir ${PELORIN_FONT_DIR} ${woff2_arguments}
            --face kai ${PELORIN_KAI_SOURCE} ${PELORIN_KAI_FACE_NUMBER} ${kai_characters}
                   "Pelorin Kai"
            --face sans ${PELORIN_SANS_SOURCE} 0 ${sans_characters} "Pelorin Sans"
    DEPENDS ${PROJECT_SOURCE_DIR}/fonts/make_subsets.py ${kai_characters} ${sans_characters}
            ${PELORIN_KAI_SOURCE} ${PELORIN_SANS_SOURCE}
    COMMENT "Cutting the faces the program carries" VERBATIM)

add_library(pelorin_fonts STATIC ${EMBEDDED_FONTS_CPP})
target_include_directories(pelorin_fonts PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pelorin_fonts PRIVATE pelorin_warnings)

# The fonts' licences go with every copy of the program.
set(PELORIN_FONT_LICENCES ${PROJECT_SOURCE_DIR}/fonts/licenses/ARPHICPL.TXT
    ${PROJECT_SOURCE_DIR}/fonts/licenses/LiberationSans-OFL.txt)
