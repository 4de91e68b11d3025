# What a Linux desktop expects of an installed program, from packaging/: a
# menu entry, icons, AppStream metadata, manual pages, bash completion and the
# copyright and changelog files. Windows and macOS installs keep the programs
# and the translation only.
if(NOT UNIX OR APPLE)
    return()
endif()

set(QIRA_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(QIRA_DOCS_BUILD_DIR ${CMAKE_BINARY_DIR}/packaging)

install(FILES ${QIRA_PACKAGING_DIR}/qira-dmcode.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QIRA_PACKAGING_DIR}/qira-dmcode.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QIRA_PACKAGING_DIR}/icons/qira-dmcode.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Made from the SVG: rsvg-convert -w 256 -h 256 qira-dmcode.svg -o qira-dmcode-256.png
install(FILES ${QIRA_PACKAGING_DIR}/icons/qira-dmcode-256.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME qira-dmcode.png)
install(FILES ${QIRA_PACKAGING_DIR}/bash-completion/qira-dmcode-cli
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${QIRA_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages carry the project's version; they and the changelog are
# installed gzipped, as Debian wants them (-n: the same bytes on every build).
find_program(QIRA_GZIP gzip REQUIRED)
set(QIRA_GZIPPED_DOCS)
foreach(page qira-dmcode.1 qira-dmcode-cli.1)
    configure_file(${QIRA_PACKAGING_DIR}/man/${page}.in ${QIRA_DOCS_BUILD_DIR}/${page} @ONLY)
    list(APPEND QIRA_GZIPPED_DOCS ${QIRA_DOCS_BUILD_DIR}/${page}.gz)
    install(FILES ${QIRA_DOCS_BUILD_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
configure_file(${QIRA_PACKAGING_DIR}/changelog ${QIRA_DOCS_BUILD_DIR}/changelog COPYONLY)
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
