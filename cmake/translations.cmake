# SPDX-License-Identifier: Apache-2.0
# English interface: translations/en_tr.ts is compiled into translator/en_tr.qm
# beside the executable, where the window looks for it first at run time.
#
# Adding texts: `cmake --build <build> --target qira_update_translations` collects
# the texts of src/ and forms/ into the .ts (new ones come in unfinished), then
# translations/fill_translations.py (run by that target when Python is found)
# fills them from translations/en_glossary.tsv and lists the texts that still
# need an English wording.

set(QIRA_TS_FILE ${CMAKE_CURRENT_SOURCE_DIR}/translations/en_tr.ts)
set(QIRA_QM_DIR ${QIRA_RUNTIME_DIR}/translator)
set(QIRA_QM_FILE ${QIRA_QM_DIR}/en_tr.qm)

# Unfinished entries stay out of the shipped file; the test suite reports them.
add_custom_command(OUTPUT ${QIRA_QM_FILE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QIRA_QM_DIR}
    COMMAND Qt5::lrelease -silent -nounfinished ${QIRA_TS_FILE} -qm ${QIRA_QM_FILE}
    DEPENDS ${QIRA_TS_FILE}
    COMMENT "Compiling translator/en_tr.qm"
    VERBATIM)
add_custom_target(qira_translations ALL DEPENDS ${QIRA_QM_FILE})
add_dependencies(qira-dmcode qira_translations)

# The command-line tool speaks the window's English texts wherever it is
# run from, so the translation is compiled into it.
set(QIRA_CLI_QRC ${CMAKE_BINARY_DIR}/cli_translation.qrc)
file(WRITE ${QIRA_CLI_QRC}
    "<RCC><qresource prefix=\"/cli\"><file alias=\"en_tr.qm\">${QIRA_QM_FILE}</file></qresource></RCC>\n")
set_source_files_properties(${QIRA_CLI_QRC} PROPERTIES SKIP_AUTORCC ON)
set(QIRA_CLI_QRC_CPP ${CMAKE_BINARY_DIR}/qrc_cli_translation.cpp)
add_custom_command(OUTPUT ${QIRA_CLI_QRC_CPP}
    COMMAND Qt5::rcc --name cli_translation --output ${QIRA_CLI_QRC_CPP} ${QIRA_CLI_QRC}
    DEPENDS ${QIRA_CLI_QRC} ${QIRA_QM_FILE}
    VERBATIM)
target_sources(qira-dmcode-cli PRIVATE ${QIRA_CLI_QRC_CPP})
add_dependencies(qira-dmcode-cli qira_translations)
# Installed beside the programs on Windows; elsewhere in the data directory,
# which the window finds from its own directory (TranslationLocation), so a
# moved prefix keeps working.
if(WIN32)
    install(FILES ${QIRA_QM_FILE} DESTINATION ${CMAKE_INSTALL_BINDIR}/translator)
else()
    set(QIRA_INSTALLED_QM_DIR ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}/translator)
    file(RELATIVE_PATH QIRA_QM_DIR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
        ${CMAKE_INSTALL_FULL_DATADIR}/${PROJECT_NAME}/translator)
    set_property(SOURCE src/core/i18n/translationlocation.cpp APPEND PROPERTY
        COMPILE_DEFINITIONS QIRA_INSTALLED_TRANSLATOR_DIR="${QIRA_QM_DIR_FROM_BIN}")
    install(FILES ${QIRA_QM_FILE} DESTINATION ${QIRA_INSTALLED_QM_DIR})
endif()

# Rewrites the .ts only on request, never during a normal build. Locations are
# left out so that edits elsewhere in the sources do not churn the file.
set(QIRA_LUPDATE_ARGS -silent -locations none -no-obsolete
    -source-language zh_CN -target-language en_US
    ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/forms)
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
    set(QIRA_FILL_TRANSLATIONS COMMAND Python3::Interpreter
        ${CMAKE_CURRENT_SOURCE_DIR}/translations/fill_translations.py)
endif()
add_custom_target(qira_update_translations
    COMMAND Qt5::lupdate ${QIRA_LUPDATE_ARGS} -ts ${QIRA_TS_FILE}
    ${QIRA_FILL_TRANSLATIONS}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Updating translations/en_tr.ts from src/ and forms/"
    VERBATIM)

# The test programs are defined later (tests/), so they are wired up once the
# top-level directory has been read.
function(qira_wire_translation_tests)
    if(TARGET tst_translations)
        add_dependencies(tst_translations qira_translations)
        target_compile_definitions(tst_translations PRIVATE
            QIRA_LUPDATE_EXECUTABLE="$<TARGET_FILE:Qt5::lupdate>"
            QIRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
            QIRA_TS_FILE="${QIRA_TS_FILE}"
            QIRA_QM_FILE="${QIRA_QM_FILE}")
    endif()
    if(TARGET tst_translationfile)
        add_dependencies(tst_translationfile qira_translations)
        target_compile_definitions(tst_translationfile PRIVATE
            QIRA_TS_FILE="${QIRA_TS_FILE}" QIRA_QM_FILE="${QIRA_QM_FILE}")
    endif()
    if(TARGET tst_clicommand)
        add_dependencies(tst_clicommand qira_translations)
        target_compile_definitions(tst_clicommand PRIVATE QIRA_QM_FILE="${QIRA_QM_FILE}")
    endif()
    if(TARGET tst_paramdialoglayout)
        add_dependencies(tst_paramdialoglayout qira_translations)
        target_compile_definitions(tst_paramdialoglayout PRIVATE QIRA_QM_FILE="${QIRA_QM_FILE}")
    endif()
    if(TARGET tst_printcheckdialog)
        add_dependencies(tst_printcheckdialog qira_translations)
        target_compile_definitions(tst_printcheckdialog PRIVATE QIRA_QM_FILE="${QIRA_QM_FILE}")
    endif()
    if(TARGET tst_language)
        add_dependencies(tst_language qira_translations)
        target_compile_definitions(tst_language PRIVATE QIRA_QM_FILE="${QIRA_QM_FILE}")
        # This program places and removes translator/en_tr.qm beside itself; a
        # directory of its own keeps the other test programs, which share
        # tests/, in Chinese while it runs in parallel with them.
        set_target_properties(tst_language PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/language)
    endif()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL qira_wire_translation_tests)
