# The same sources give the same bytes, whichever folder they are built in and whenever:
# one time for every artefact (cmake/SourceDate.cmake), and no path of this machine in
# the objects (__FILE__, the debug information, the build-id the linker derives from
# both). The sanitizer build keeps its paths: its reports point at the files.
include(${CMAKE_CURRENT_LIST_DIR}/SourceDate.cmake)
# Kept for the tests that build the same tree again and for CPack, which stamp what
# they make with the time this tree was configured with.
set(PELORIN_SOURCE_DATE_EPOCH ${PELORIN_SOURCE_DATE_EPOCH} CACHE INTERNAL "")

if(NOT PELORIN_SANITIZE)
    # The build tree often lies inside the source tree: its map is given last, which
    # the compiler tries first.
    add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
                        -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
endif()
