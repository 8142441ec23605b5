# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian changelog made from a CHANGELOG.md (cmake/DebianChangelog.cmake), on small
# changelogs of its own in WORK_DIR: an entry per release with its date, items prefixed with
# their group and wrapped before 80 columns, an entry on top for a build after the newest
# release (with what is unreleased, or a line naming the build), none for the release's own
# build, and a section heading it cannot read refused.
include("${SOURCE_DIR}/cmake/DebianChangelog.cmake")
set(template "${SOURCE_DIR}/packaging/changelog.in")
file(MAKE_DIRECTORY "${WORK_DIR}")
# Run again by itself with BAD set: the changelog it cannot read.
if(DEFINED BAD)
  winnow_debian_changelog("${WORK_DIR}/BAD.md" "${template}" "${WORK_DIR}/bad" "2.0.0" "")
  return()
endif()

function(expect_equal what actual expected)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}:\n--- got\n${actual}\n--- expected\n${expected}")
  endif()
endfunction()

file(WRITE "${WORK_DIR}/CHANGELOG.md" [=[
# Changelog

Text before the first section, with a [link](https://example.org), is no entry.

## [Unreleased]

### Added
- A new `screen` command; and more.

## [1.1.0] - 2027-01-04

### Fixed
- A long item that goes on and on past the end of one line of the Debian changelog, so that
  it wraps onto a second line indented by four.

## [1.0.0] - 2026-12-18

### Added
- The first release.
]=])

winnow_debian_changelog("${WORK_DIR}/CHANGELOG.md" "${template}" "${WORK_DIR}/after"
                        "1.1.0+git5.gabc1234" "Mon, 04 Jan 2027 10:00:00 +0000")
file(READ "${WORK_DIR}/after" after)
expect_equal("a build after the newest release" "${after}" [=[
winnow2 (1.1.0+git5.gabc1234) unstable; urgency=medium

  * Added: A new screen command; and more.

 -- Winnow2 developers <winnow2@example.org>  Mon, 04 Jan 2027 10:00:00 +0000

winnow2 (1.1.0) unstable; urgency=medium

  * Fixed: A long item that goes on and on past the end of one line of the
    Debian changelog, so that it wraps onto a second line indented by four.

 -- Winnow2 developers <winnow2@example.org>  Mon, 04 Jan 2027 00:00:00 +0000

winnow2 (1.0.0) unstable; urgency=medium

  * Added: The first release.

 -- Winnow2 developers <winnow2@example.org>  Fri, 18 Dec 2026 00:00:00 +0000
]=])

winnow_debian_changelog("${WORK_DIR}/CHANGELOG.md" "${template}" "${WORK_DIR}/release"
                        "1.1.0" "Mon, 04 Jan 2027 10:00:00 +0000")
file(READ "${WORK_DIR}/release" release)
string(FIND "${release}" "winnow2 (1.1.0) unstable" first)
expect_equal("the release's own build starts with the release" "${first}" "0")

file(WRITE "${WORK_DIR}/EMPTY.md" "## [Unreleased]\n\n## [2.0.0] - 2028-02-29\n")
winnow_debian_changelog("${WORK_DIR}/EMPTY.md" "${template}" "${WORK_DIR}/empty"
                        "2.0.0+git1.gdef" "Tue, 29 Feb 2028 12:00:00 +0000")
file(READ "${WORK_DIR}/empty" empty)
expect_equal("sections without items" "${empty}" [=[
winnow2 (2.0.0+git1.gdef) unstable; urgency=medium

  * Built from the Winnow2 sources at version 2.0.0+git1.gdef.

 -- Winnow2 developers <winnow2@example.org>  Tue, 29 Feb 2028 12:00:00 +0000

winnow2 (2.0.0) unstable; urgency=medium

  * Release 2.0.0.

 -- Winnow2 developers <winnow2@example.org>  Tue, 29 Feb 2028 00:00:00 +0000
]=])

# A heading that names no version and date stops the build with a message.
file(WRITE "${WORK_DIR}/BAD.md" "## 2.0.0 without brackets\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${SOURCE_DIR} -DWORK_DIR=${WORK_DIR}
                        -DBAD=1 -P "${CMAKE_CURRENT_LIST_FILE}"
                RESULT_VARIABLE status ERROR_VARIABLE message)
if(status EQUAL 0 OR NOT message MATCHES "a section must read")
  message(FATAL_ERROR "an unreadable section heading was taken: ${status} ${message}")
endif()
