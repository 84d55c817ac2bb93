# Read by cpack as it packs (CPACK_PROJECT_CONFIG_FILE): the package's members carry the
# time the tree was configured with (cmake/SourceDate.cmake), the same as the faces inside
# the program, unless the packager set one. CPack stamps the .deb's ar and tar members and
# its gzip headers with SOURCE_DATE_EPOCH.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_PELORIN_SOURCE_DATE_EPOCH})
endif()
