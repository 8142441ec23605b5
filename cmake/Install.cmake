# SPDX-License-Identifier: GPL-3.0-or-later
# Where `make install` and the Debian package put the programs, the user guide and the
# desktop integration: the menu entry, its icon, the worksheet file type, the AppStream
# description, the manual pages and the bash completion.
set(WINNOW_APP_ID org.winnow2.Winnow2)
set(packaging "${PROJECT_SOURCE_DIR}/packaging")
set(generated "${PROJECT_BINARY_DIR}/packaging")

install(TARGETS winnow2-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(WINNOW_BUILD_GUI)
  install(TARGETS winnow2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The guide is compiled into the desktop program; the installed copy is for reading in a
# browser.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/docs/guide/" DESTINATION ${CMAKE_INSTALL_DOCDIR}/guide)

install(FILES "${packaging}/winnow2.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${WINNOW_APP_ID}.desktop)
install(FILES "${packaging}/winnow2.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${WINNOW_APP_ID}.svg)
install(FILES "${packaging}/winnow2-mime.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${WINNOW_APP_ID}.xml)
install(FILES "${packaging}/winnow2-cli.bash"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME winnow2-cli)
install(FILES "${packaging}/copyright" DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The release entry of the AppStream file and the Debian changelog's entry for a build after
# the newest release carry the build's version and the date of its commit (the configure date without git), so a rebuild of the same commit
# gives the same files.
set(release_date "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
                  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE commit_time
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
  endif()
endif()
string(TIMESTAMP WINNOW_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP WINNOW_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${packaging}/winnow2.metainfo.xml" "${generated}/${WINNOW_APP_ID}.metainfo.xml"
               @ONLY)
install(FILES "${generated}/${WINNOW_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The Debian changelog is made from CHANGELOG.md, again whenever that changes.
include("${PROJECT_SOURCE_DIR}/cmake/DebianChangelog.cmake")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
                                                                "${packaging}/changelog.in")
winnow_debian_changelog("${PROJECT_SOURCE_DIR}/CHANGELOG.md" "${packaging}/changelog.in"
                        "${generated}/changelog" "${WINNOW_BUILD_VERSION}" "${WINNOW_CHANGELOG_DATE}")

# Manual pages and the changelog are installed compressed, as Debian keeps them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed "")
foreach(source IN ITEMS "${packaging}/winnow2.1" "${packaging}/winnow2-cli.1"
                        "${generated}/changelog")
  get_filename_component(name "${source}" NAME)
  add_custom_command(OUTPUT "${generated}/${name}.gz"
                     COMMAND "${GZIP_PROGRAM}" -9 -n -c "${source}" > "${generated}/${name}.gz"
                     DEPENDS "${source}" VERBATIM)
  list(APPEND compressed "${generated}/${name}.gz")
endforeach()
add_custom_target(winnow_compressed_documents ALL DEPENDS ${compressed})
install(FILES "${generated}/winnow2.1.gz" "${generated}/winnow2-cli.1.gz"
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${generated}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})
