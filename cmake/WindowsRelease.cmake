# Packs the Windows program's release zip (cmake -P): the program, the README and the
# licence texts in one folder named after the release, as a school downloads it.
# -DEXE= -DREADME= -DLICENSE= -DRUNTIME_LICENSES=name=path|... -DVERSION= -DSTAGE= -DZIP=
# -DRELEASE= (the folder's name).
cmake_minimum_required(VERSION 3.21)

file(REMOVE_RECURSE ${STAGE})
set(folder ${STAGE}/${RELEASE})
file(MAKE_DIRECTORY ${folder}/licenses)

# Texts as Notepad reads them on every Windows 10: lines ending in CR LF, and UTF-8
# marked as such (the Chinese would come out garbled in older builds' ANSI guess).
string(ASCII 239 187 191 utf8_bom)
# CONFIGURE fills in @VERSION@; the licences are copied as they are.
function(write_windows_text source target)
    file(READ ${source} text)
    if(ARGN STREQUAL CONFIGURE)
        string(CONFIGURE "${text}" text @ONLY)
    endif()
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${target} "${utf8_bom}${text}")
endfunction()

file(COPY_FILE ${EXE} ${folder}/prj_Pelorin.exe)
write_windows_text(${README} ${folder}/README.txt CONFIGURE)
write_windows_text(${LICENSE} ${folder}/LICENSE.txt)
set(members ${RELEASE}/prj_Pelorin.exe ${RELEASE}/README.txt ${RELEASE}/LICENSE.txt)
string(REPLACE "|" ";" RUNTIME_LICENSES "${RUNTIME_LICENSES}")
foreach(entry IN LISTS RUNTIME_LICENSES)
    string(REGEX MATCH "^([^=]+)=(.+)$" _ "${entry}")
    write_windows_text(${CMAKE_MATCH_2} ${folder}/licenses/${CMAKE_MATCH_1}.txt)
    list(APPEND members ${RELEASE}/licenses/${CMAKE_MATCH_1}.txt)
endforeach()

# The same sources give the same zip (cmake/ReleaseZip.py): every member carries the
# sources' time (cmake/SourceDate.cmake) and fixed modes, in the order listed above.
include(${CMAKE_CURRENT_LIST_DIR}/SourceDate.cmake)
find_program(PELORIN_PYTHON NAMES python3 REQUIRED)
file(REMOVE ${ZIP})
execute_process(COMMAND ${PELORIN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/ReleaseZip.py ${ZIP}
                        ${PELORIN_SOURCE_DATE_EPOCH} ${STAGE} ${members}
                COMMAND_ERROR_IS_FATAL ANY)
