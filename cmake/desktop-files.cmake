# SPDX-License-Identifier: Apache-2.0
# What a Linux desktop expects of an installed program, from packaging/: a
# menu entry, icons, AppStream metadata, manual pages, bash completion and,
# from debian/, the copyright and changelog files. Windows and macOS installs
# keep the programs and the translation, with the licence and its notice.
if(NOT UNIX OR APPLE)
    install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/NOTICE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
    return()
endif()

set(QIRA_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(QIRA_DOCS_BUILD_DIR ${CMAKE_BINARY_DIR}/packaging)
# The AppStream id: the menu entry, the metadata and the icons are named by it
# (the programs keep their names).
set(QIRA_APP_ID io.github.qira_dmcode.QiraDmcode)

install(FILES ${QIRA_PACKAGING_DIR}/${QIRA_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QIRA_PACKAGING_DIR}/${QIRA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QIRA_PACKAGING_DIR}/icons/${QIRA_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Made from the SVG: rsvg-convert -w 256 -h 256 ${QIRA_APP_ID}.svg -o ${QIRA_APP_ID}-256.png
install(FILES ${QIRA_PACKAGING_DIR}/icons/${QIRA_APP_ID}-256.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME ${QIRA_APP_ID}.png)
install(FILES ${QIRA_PACKAGING_DIR}/bash-completion/qira-dmcode-cli
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
# The Debian package's own copyright file (DEP-5) serves every install, with
# the notice the Apache License asks to pass on.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright ${CMAKE_CURRENT_SOURCE_DIR}/NOTICE
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages carry the project's version; they and the changelog are
# installed gzipped, as Debian wants them (-n: the same bytes on every build).
find_program(QIRA_GZIP gzip REQUIRED)
set(QIRA_GZIPPED_DOCS)
foreach(page qira-dmcode.1 qira-dmcode-cli.1)
    configure_file(${QIRA_PACKAGING_DIR}/man/${page}.in ${QIRA_DOCS_BUILD_DIR}/${page} @ONLY)
    list(APPEND QIRA_GZIPPED_DOCS ${QIRA_DOCS_BUILD_DIR}/${page}.gz)
    install(FILES ${QIRA_DOCS_BUILD_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog ${QIRA_DOCS_BUILD_DIR}/changelog COPYONLY)
list(APPEND QIRA_GZIPPED_DOCS ${QIRA_DOCS_BUILD_DIR}/changelog.gz)
install(FILES ${QIRA_DOCS_BUILD_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

foreach(gzipped ${QIRA_GZIPPED_DOCS})
    string(REGEX REPLACE "\\.gz$" "" plain ${gzipped})
    add_custom_command(OUTPUT ${gzipped}
        COMMAND ${QIRA_GZIP} -9nkf ${plain}
        DEPENDS ${plain}
        VERBATIM)
endforeach()
add_custom_target(qira_docs ALL DEPENDS ${QIRA_GZIPPED_DOCS})
