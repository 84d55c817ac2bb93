# The installer package beside the release zip, build-win/prj_Pelorin-VERSION-x64.msi,
# for schools whose IT deploys software per machine: cmake/WindowsMsi.py builds it with
# Debian's wixl (msitools' msibuild and msiinfo finish and check it) from the folder the
# zip is packed from; packaging/windows/prj_Pelorin.wxs says what goes where.
foreach(tool wixl msibuild msiinfo)
    find_program(PELORIN_${tool} ${tool})
    if(NOT PELORIN_${tool})
        message(FATAL_ERROR "The installer package needs ${tool} (make windows-deps installs "
                            "Debian's wixl and msitools)")
    endif()
endforeach()

# How each later version finds this one to replace it: never to change, or a newer
# package would install beside an older one instead of over it.
set(PELORIN_MSI_UPGRADE_CODE DCB8A552-EDCC-4130-BB6E-719E4EB0593D)
set(PELORIN_MSI ${CMAKE_CURRENT_BINARY_DIR}/prj_Pelorin-${PROJECT_VERSION}-x64.msi)
# All but the version, the work folder and the output: the tests build packages of
# other versions the same way.
set(PELORIN_MSI_COMMAND ${PELORIN_FONT_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WindowsMsi.py
    --release=${CMAKE_CURRENT_BINARY_DIR}/release/${PELORIN_RELEASE}
    --icon=${CMAKE_CURRENT_SOURCE_DIR}/ui/win32/res/prj_Pelorin.ico
    --wxs=${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/prj_Pelorin.wxs
    --upgrade-code=${PELORIN_MSI_UPGRADE_CODE} --source=${CMAKE_CURRENT_SOURCE_DIR}
    --cmake=${CMAKE_COMMAND})
# Run by every build (it takes a fraction of a second): the package's time stamp is the
# sources' (cmake/SourceDate.cmake), the last commit's, which no file dependency follows. An unchanged package is left as it is.
add_custom_target(pelorin_msi ALL
    COMMAND ${PELORIN_MSI_COMMAND} --version=${PROJECT_VERSION}
            --work=${CMAKE_CURRENT_BINARY_DIR}/msi --output=${PELORIN_MSI}
    BYPRODUCTS ${PELORIN_MSI}
    COMMENT "Packing prj_Pelorin-${PROJECT_VERSION}-x64.msi" VERBATIM)
add_dependencies(pelorin_msi pelorin_release_zip)
