# The game in a web page: the scene on the web host (ui/web), compiled to WebAssembly
# with Emscripten, and the page around it. The build gathers the page's files in
# build-web/web-stage/ as they are named in the sources; build-web/site/ is what a static
# web server publishes: the same files, those a browser may keep named by their contents,
# their compressed forms beside them, and the offline cache's list (cmake/WebSite.py).
#   emcmake cmake -S . -B build-web     (see `make web`)
if(PELORIN_QT)
    message(FATAL_ERROR "The web build has no Qt: configure it with -DPELORIN_QT=OFF")
endif()

set(PELORIN_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(PELORIN_WEB_STAGE ${CMAKE_BINARY_DIR}/web-stage)
set(PELORIN_WEB_PAGE ${CMAKE_CURRENT_SOURCE_DIR}/ui/web/page)
set(PELORIN_WEB_LIBRARY ${CMAKE_CURRENT_SOURCE_DIR}/ui/web/library_pelorin.js)

add_library(pelorin_web STATIC ui/web/FontResolver.cpp ui/web/ScenePainter.cpp
    ui/web/WebHost.cpp)
target_link_libraries(pelorin_web PUBLIC pelorin_ui PRIVATE pelorin_warnings)

add_executable(prj_Pelorin prj_Pelorin.cpp ui/web/PlatformHost.cpp)
target_link_libraries(prj_Pelorin PRIVATE pelorin_game pelorin_web pelorin_warnings)
# prj_Pelorin.js and prj_Pelorin.wasm; the page (page/index.html) is our own.
set_target_properties(prj_Pelorin PROPERTIES SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${PELORIN_WEB_STAGE})
target_link_options(prj_Pelorin PRIVATE
    --js-library ${PELORIN_WEB_LIBRARY}
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    # The page's events come in through these.
    -sEXPORTED_FUNCTIONS=_main,_pelorin_web_pointer_down,_pelorin_web_pointer_up,_pelorin_web_pointer_cancel,_pelorin_web_key,_pelorin_web_activation,_pelorin_web_wake,_pelorin_web_frame,_pelorin_web_layout,_pelorin_web_repaint)
set_property(TARGET prj_Pelorin APPEND PROPERTY LINK_DEPENDS ${PELORIN_WEB_LIBRARY})
# The linker's JavaScript optimizer needs acorn, which Debian keeps where only its own
# Node.js looks by default; another Node.js finds it there too.
if(EXISTS /usr/share/nodejs/acorn)
    set_property(TARGET prj_Pelorin PROPERTY RULE_LAUNCH_LINK
        "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()

# The page's own files, as they are, and any other faces it brings (page/fonts.css).
file(GLOB_RECURSE web_page_files CONFIGURE_DEPENDS RELATIVE ${PELORIN_WEB_PAGE}
    ${PELORIN_WEB_PAGE}/*.html ${PELORIN_WEB_PAGE}/*.css ${PELORIN_WEB_PAGE}/*.js
    ${PELORIN_WEB_PAGE}/*.webmanifest ${PELORIN_WEB_PAGE}/icons/*.png
    ${PELORIN_WEB_PAGE}/fonts/*.woff2)
list(REMOVE_ITEM web_page_files fonts.css)
set(web_site_files)
set(web_face_files)
foreach(file IN LISTS web_page_files)
    add_custom_command(OUTPUT ${PELORIN_WEB_STAGE}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${PELORIN_WEB_PAGE}/${file} ${PELORIN_WEB_STAGE}/${file}
        DEPENDS ${PELORIN_WEB_PAGE}/${file} VERBATIM)
    list(APPEND web_site_files ${PELORIN_WEB_STAGE}/${file})
    if(file MATCHES "^fonts/.*\\.woff2$")
        list(APPEND web_face_files ${PELORIN_WEB_STAGE}/${file})
    endif()
endforeach()

# The faces the program carries, cut at build time as for the other hosts (cmake/Fonts.cmake),
# as WOFF2 files that page/fonts.css declares, and their licences beside them.
foreach(face IN LISTS PELORIN_FONT_WOFF2)
    get_filename_component(name ${face} NAME)
    add_custom_command(OUTPUT ${PELORIN_WEB_STAGE}/fonts/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${face} ${PELORIN_WEB_STAGE}/fonts/${name}
        DEPENDS ${face} VERBATIM)
    list(APPEND web_site_files ${PELORIN_WEB_STAGE}/fonts/${name})
    list(APPEND web_face_files ${PELORIN_WEB_STAGE}/fonts/${name})
endforeach()
# fonts.css with each face's characters, read from its file (cmake/FontRanges.py).
add_custom_command(OUTPUT ${PELORIN_WEB_STAGE}/fonts.css
    COMMAND ${PELORIN_FONT_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/FontRanges.py
            --css ${PELORIN_WEB_PAGE}/fonts.css --fonts ${PELORIN_WEB_STAGE}/fonts
            --out ${PELORIN_WEB_STAGE}/fonts.css
    DEPENDS ${PELORIN_WEB_PAGE}/fonts.css ${web_face_files}
            ${CMAKE_CURRENT_SOURCE_DIR}/cmake/FontRanges.py VERBATIM)
list(APPEND web_site_files ${PELORIN_WEB_STAGE}/fonts.css)
foreach(licence IN LISTS PELORIN_FONT_LICENCES)
    get_filename_component(name ${licence} NAME)
    add_custom_command(OUTPUT ${PELORIN_WEB_STAGE}/fonts/licenses/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${licence} ${PELORIN_WEB_STAGE}/fonts/licenses/${name}
        DEPENDS ${licence} VERBATIM)
    list(APPEND web_site_files ${PELORIN_WEB_STAGE}/fonts/licenses/${name})
endforeach()

# The site, written whole from the stage each time: the last build's names go with it.
add_custom_command(OUTPUT ${PELORIN_WEB_SITE}/sw.js
    COMMAND ${PELORIN_FONT_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WebSite.py
            --stage ${PELORIN_WEB_STAGE} --worker ${PELORIN_WEB_PAGE}/sw.js.in
            --site ${PELORIN_WEB_SITE}
    DEPENDS prj_Pelorin ${web_site_files} ${PELORIN_WEB_PAGE}/sw.js.in
            ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WebSite.py
    COMMENT "Naming the page's files by their contents, compressing them, listing them for its offline cache"
    VERBATIM)
add_custom_target(web_site ALL DEPENDS ${PELORIN_WEB_SITE}/sw.js)
# The faces are cut once, for the C++ data of the fonts' library: the site's copies of
# them wait for that, rather than cut them a second time at the same moment.
add_dependencies(web_site pelorin_fonts)
