# What a school installs: the program and its menu entry. The static libraries, headers
# and tests stay in the build tree, so nothing else here has an install rule.
include(GNUInstallDirs)

install(TARGETS prj_Pelorin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/desktop/prj_Pelorin.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The licences of the faces the program carries go with every copy of it, in the
# package's documentation folder.
install(FILES ${PELORIN_FONT_LICENCES} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/prj-pelorin)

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
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvara Sovrati shows a cue to raise the left or the right hand while a countdown pie
fills, then the picture of the right answer. Every round is a little faster. Made for
children learning left from right on a classroom screen.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Qt and the C++ runtime come from the binary. The scene's kai face is inside the
# program; Liberation Sans stays as the installed twin of Arial that other programs and
# the host's fallbacks find.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
include(CPack)
