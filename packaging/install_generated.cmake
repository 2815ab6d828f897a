# Runs at install time (see cmake/install.cmake): writes the files that name the prefix being
# installed into (cmake --install --prefix, or the package's /usr), and installs them.
# Expects KORVANE_PACKAGING (the templates), KORVANE_STAGE (a folder to write into),
# PROJECT_VERSION, KORVANE_RELEASE_DATE (YYYY-MM-DD), KORVANE_MAINTAINER and the folders
# KORVANE_BIN_DIR, KORVANE_DATA_DIR, KORVANE_APPS_DIR, KORVANE_MAN_DIR, KORVANE_DOC_DIR,
# relative to the prefix.

# An Exec argument with characters the desktop entry format reserves is quoted, with `"`, `` ` ``,
# `$` and `\` escaped inside the quotes (and the backslash once more as a string escape).
function(korvane_exec_argument path out)
  if(path MATCHES "^[A-Za-z0-9/._+,:@=-]+$")
    set(${out} "${path}" PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" escaped "${path}")
  string(REPLACE "\\" "\\\\" escaped "${escaped}")
  set(${out} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

# Compressed as Debian wants its manual pages and changelogs: gzip -9, no name or time inside.
function(korvane_gzip file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${file}")
  endif()
endfunction()

function(korvane_install_to dir)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${dir}" TYPE FILE FILES ${ARGN})
endfunction()

korvane_exec_argument("${CMAKE_INSTALL_PREFIX}/${KORVANE_BIN_DIR}/korvane" KORVANE_EXEC)
set(KORVANE_WORKING_DIR "${CMAKE_INSTALL_PREFIX}/${KORVANE_DATA_DIR}")
# The release date as the changelog writes it: "Thu, 17 Dec 2026 00:00:00 +0000". The weekday
# by Zeller's congruence (0 = Saturday), January and February counting as months 13 and 14.
if(NOT KORVANE_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "KORVANE_RELEASE_DATE is not YYYY-MM-DD: ${KORVANE_RELEASE_DATE}")
endif()
set(day_text ${CMAKE_MATCH_3})
math(EXPR year "${CMAKE_MATCH_1}")
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
set(y ${year})
set(m ${month})
if(m LESS 3)
  math(EXPR m "${m} + 12")
  math(EXPR y "${y} - 1")
endif()
math(EXPR weekday "(${day} + (13 * (${m} + 1)) / 5 + ${y} % 100 + (${y} % 100) / 4 + (${y} / 100) / 4 + 5 * (${y} / 100)) % 7")
set(weekdays Sat Sun Mon Tue Wed Thu Fri)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekdays ${weekday} weekday_name)
math(EXPR month_index "${month} - 1")
list(GET months ${month_index} month_name)
set(KORVANE_CHANGELOG_DATE "${weekday_name}, ${day_text} ${month_name} ${year} 00:00:00 +0000")

# A folder of its own per destination, so that two installs at once (a test's and a package's)
# do not share it.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(stage "${KORVANE_STAGE}/install-${destination}")
file(REMOVE_RECURSE "${stage}")
configure_file("${KORVANE_PACKAGING}/korvane.desktop.in" "${stage}/korvane.desktop" @ONLY)
# The manual page may break the folder's name after any slash: a long prefix is one word.
string(REPLACE "/" "/\\:" KORVANE_WORKING_DIR_ROFF "${KORVANE_WORKING_DIR}")
configure_file("${KORVANE_PACKAGING}/korvane.1.in" "${stage}/korvane.1" @ONLY)
configure_file("${KORVANE_PACKAGING}/changelog.in" "${stage}/changelog" @ONLY)
korvane_gzip("${stage}/korvane.1")
korvane_gzip("${stage}/changelog")

korvane_install_to("${KORVANE_APPS_DIR}" "${stage}/korvane.desktop")
korvane_install_to("${KORVANE_MAN_DIR}/man1" "${stage}/korvane.1.gz")
korvane_install_to("${KORVANE_DOC_DIR}" "${stage}/changelog.gz")
