# Installs the build into a fresh PREFIX and checks what lies there: every file in its place,
# the menu entry pointing into the prefix, one version everywhere, a manual page man reads
# without a warning.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(expected
    bin/korvane
    share/korvane/img/M_logo.png share/korvane/img/HELMARA_logo_plot.png
    share/korvane/img/DropDown_logo.png
    share/applications/korvane.desktop
    share/man/man1/korvane.1.gz
    share/bash-completion/completions/korvane
    share/doc/korvane/copyright share/doc/korvane/changelog.gz
    include/korvane/zephra/zephra.h include/korvane/chart/figure.h include/korvane/table/csv.h
    include/korvane/numeric/histogram.h
    ${LIBDIR}/libkorvane_zephra.a ${LIBDIR}/libkorvane_chart.a ${LIBDIR}/libkorvane_table.a
    ${LIBDIR}/libkorvane_numeric.a
    ${LIBDIR}/cmake/zephra/zephraConfig.cmake ${LIBDIR}/cmake/zephra/zephraConfigVersion.cmake
    ${LIBDIR}/pkgconfig/zephra.pc)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/korvane.png)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${file})
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
# Nothing of the build tree, the tests or the sources beyond the headers.
file(GLOB_RECURSE stray RELATIVE ${PREFIX} ${PREFIX}/*.cpp ${PREFIX}/*CMakeLists.txt
     ${PREFIX}/*_test* ${PREFIX}/*.md)
if(stray)
  message(FATAL_ERROR "installed but not meant to be: ${stray}")
endif()

# The menu entry starts the installed program in the folder that holds img/.
file(READ ${PREFIX}/share/applications/korvane.desktop entry)
foreach(line "Exec=${PREFIX}/bin/korvane --window %f" "Path=${PREFIX}/share/korvane"
        "MimeType=text/csv;" "Icon=korvane")
  string(FIND "${entry}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the menu entry lacks the line ${line}:\n${entry}")
  endif()
endforeach()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/korvane.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
  # Hints are no faults: three main categories are asked for.
  string(REGEX REPLACE "[^\n]*: hint: [^\n]*\n?" "" said "${said}")
  if(NOT rc EQUAL 0 OR NOT said STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${said}")
  endif()
endif()

# One version: the program, the manual page, the CMake package and the pkg-config file.
execute_process(COMMAND ${PREFIX}/bin/korvane --version OUTPUT_VARIABLE said RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT said STREQUAL "korvane ${VERSION}\n")
  message(FATAL_ERROR "korvane --version said '${said}' (${rc}), not korvane ${VERSION}")
endif()
execute_process(COMMAND gzip -dc ${PREFIX}/share/man/man1/korvane.1.gz OUTPUT_VARIABLE page)
file(READ ${PREFIX}/${LIBDIR}/cmake/zephra/zephraConfigVersion.cmake config_version)
file(READ ${PREFIX}/${LIBDIR}/pkgconfig/zephra.pc pc)
function(expect_version what text mark)
  string(FIND "${text}" "${mark}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the ${what} does not name version ${VERSION}")
  endif()
endfunction()
expect_version("manual page" "${page}" "\"korvane ${VERSION}\"")
expect_version("CMake package" "${config_version}" "set(PACKAGE_VERSION \"${VERSION}\")")
expect_version("pkg-config file" "${pc}" "\nVersion: ${VERSION}\n")

find_program(MAN man)
if(MAN)
  execute_process(COMMAND ${MAN} --warnings -l ${PREFIX}/share/man/man1/korvane.1.gz
                  OUTPUT_QUIET ERROR_VARIABLE warnings RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man finds fault with the manual page (${rc}): ${warnings}")
  endif()
endif()
