# PELORIN_SOURCE_DATE_EPOCH: the one time the build's artefacts carry (the members of the
# zip and the .deb), so that the same sources give the same bytes wherever and whenever
# they are built, as Debian's reproducible builds have it: the environment's
# SOURCE_DATE_EPOCH when a packager sets one, else the time of the last commit, else
# (sources without their history, a tarball say) the date of packaging/changelog's
# latest entry. Included by the configuration and by the packing scripts (cmake -P),
# which read it when they pack rather than when the tree was configured.
get_filename_component(pelorin_source_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

set(PELORIN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(NOT PELORIN_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    set(PELORIN_SOURCE_DATE_EPOCH "")
    find_program(PELORIN_GIT git)
    if(PELORIN_GIT)
        # Only this tree's own history: sources unpacked inside another repository's
        # folder would otherwise take that one's last commit.
        execute_process(COMMAND ${PELORIN_GIT} -C ${pelorin_source_root} rev-parse --show-toplevel
                        OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE failed ERROR_QUIET)
        if(NOT failed AND top)
            file(REAL_PATH "${top}" top)
            file(REAL_PATH "${pelorin_source_root}" here)
        endif()
        if(NOT failed AND top STREQUAL here)
            execute_process(COMMAND ${PELORIN_GIT} -C ${pelorin_source_root} log -1 --format=%ct
                            OUTPUT_VARIABLE PELORIN_SOURCE_DATE_EPOCH
                            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        endif()
    endif()
endif()
if(NOT PELORIN_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    # " -- Name <address>  Tue, 15 Dec 2026 12:00:00 +0000", the entry's trailer.
    file(STRINGS ${pelorin_source_root}/packaging/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    if(NOT trailer MATCHES
       "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([-+])([0-9][0-9])([0-9][0-9])$")
        message(FATAL_ERROR "SourceDate.cmake: no SOURCE_DATE_EPOCH, no commit, and no date "
                            "in packaging/changelog's first entry")
    endif()
    set(d ${CMAKE_MATCH_1})
    list(FIND months ${CMAKE_MATCH_2} m)
    math(EXPR m "${m} + 1")
    set(y ${CMAKE_MATCH_3})
    # Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
    if(m LESS_EQUAL 2)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR era "${y} / 400")
    math(EXPR yoe "${y} - ${era} * 400")
    if(m GREATER 2)
        math(EXPR mp "${m} - 3")
    else()
        math(EXPR mp "${m} + 9")
    endif()
    math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
    math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
    math(EXPR days "${era} * 146097 + ${doe} - 719468")
    math(EXPR PELORIN_SOURCE_DATE_EPOCH
         "${days} * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6} - (${CMAKE_MATCH_7}1) * (${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
endif()
