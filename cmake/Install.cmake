# What a school installs: the game, its menu entry and icon, what software centres show
# of it, its manual page and its copyright. The static libraries, headers and tests stay
# in the build tree, so nothing else here has an install rule.
include(GNUInstallDirs)

# Debian keeps games apart from other programs (/usr/games, which users' PATH has).
set(PELORIN_INSTALL_GAMESDIR games CACHE STRING "Where the game goes, relative to the prefix")
# The Debian package's documentation directory is named after the package.
set(PELORIN_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/prj-pelorin)

install(TARGETS prj_Pelorin RUNTIME DESTINATION ${PELORIN_INSTALL_GAMESDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/desktop/prj_Pelorin.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/desktop/example.c_seed_8ad4f2cc.pelorin.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icon as desktop/icons/render.sh drew it, at every size it rendered.
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/desktop/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        FILES_MATCHING PATTERN prj_Pelorin.png PATTERN prj_Pelorin.svg)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright DESTINATION ${PELORIN_INSTALL_DOCDIR})

# Manual pages and the changelog are read compressed, at gzip's best and without the
# build's time stamp inside, so that two builds of one tree give the same package.
find_program(GZIP gzip REQUIRED)
set(PELORIN_GZIPPED_DOCS)
foreach(doc "packaging/prj_Pelorin.6|man/prj_Pelorin.6|${CMAKE_INSTALL_MANDIR}/man6"
        "packaging/changelog|doc/changelog|${PELORIN_INSTALL_DOCDIR}")
    string(REPLACE "|" ";" doc "${doc}")
    list(GET doc 0 source)
    list(GET doc 1 copy)
    list(GET doc 2 destination)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/packaging/${copy})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${copy}
        COMMAND ${GZIP} -9nf ${copy}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source} VERBATIM)
    list(APPEND PELORIN_GZIPPED_DOCS ${copy}.gz)
    install(FILES ${copy}.gz DESTINATION ${destination})
endforeach()
# Built with the program: whoever builds only it (`make package` does) can still install.
add_custom_target(pelorin_gzipped_docs DEPENDS ${PELORIN_GZIPPED_DOCS})
add_dependencies(prj_Pelorin pelorin_gzipped_docs)
# The licences of the faces the program carries go with every copy of it, in the
# package's documentation folder.
install(FILES ${PELORIN_FONT_LICENCES} DESTINATION ${PELORIN_INSTALL_DOCDIR})

# The package holds only the program: packing must not build the benchmarks and tests
# first (`make package` builds the program itself before it runs CPack).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# A GoogleTest built from source would otherwise add its libraries and headers.
set(INSTALL_GTEST OFF CACHE BOOL "Install GoogleTest with the program" FORCE)

# The Debian package: `cpack` in a configured build tree, or `make package` from the top.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME prj-pelorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Seed 8ad4f2cc maintainers <maintainers@users.noreply.c-seed-8ad4f2cc.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classroom game: tell your left hand from your right")
# Lines of at most 80 characters, as apt shows them on a terminal.
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvara Sovrati shows a cue to raise the left or the right hand while a
countdown pie fills, then the picture of the right answer. Every round is a
little faster. Made for children learning left from right on a classroom
screen.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Qt and the C++ runtime come from the binary. The scene's faces, the kai face and the
# one with Arial's metrics, are inside the program: no font package is needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Two builds of one commit give the same package, byte for byte: one time for every
# member, and folders whose modes do not depend on the builder's umask.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/CPackProject.cmake)
set(CPACK_PELORIN_SOURCE_DATE_EPOCH ${PELORIN_SOURCE_DATE_EPOCH})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
