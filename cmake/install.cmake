# What `cmake --install` puts under the prefix (default /usr/local), and the Debian package
# that CPack makes of the same files (prefix /usr):
#   bin/korvane                                 the program
#   share/korvane/img/*.png                     the window's three images; the menu entry starts
#                                               the window in share/korvane, so that they lie in
#                                               its working directory
#   share/applications/korvane.desktop          menu entry and "Open with" for CSV files
#   share/icons/hicolor/<n>x<n>/apps/korvane.png
#   share/man/man1/korvane.1.gz
#   share/bash-completion/completions/korvane
#   share/doc/korvane/                          copyright, changelog
#   include/korvane/{base,numeric,table,chart,zephra}/*.h, lib/libkorvane_*.a,
#   lib/cmake/zephra/, lib/pkgconfig/zephra.pc  zephra for other projects:
#                                               find_package(zephra CONFIG) gives zephra::zephra
include(CMakePackageConfigHelpers)

set(KORVANE_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(KORVANE_STAGE ${PROJECT_BINARY_DIR}/packaging)
set(KORVANE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/korvane)
set(KORVANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/korvane)
set(KORVANE_ICON_SIZES 16 22 24 32 48 64 128 256)

# --- The program and its files ---
install(TARGETS korvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KORVANE_WINDOW_IMAGES} DESTINATION ${KORVANE_DATA_DIR}/img)
foreach(size IN LISTS KORVANE_ICON_SIZES)
  install(FILES ${PROJECT_SOURCE_DIR}/img/icons/korvane-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME korvane.png)
endforeach()

install(FILES ${KORVANE_PACKAGING}/copyright DESTINATION ${KORVANE_DOC_DIR})

# bash-completion reads its completions from <data dir>/bash-completion/completions of every
# folder in XDG_DATA_DIRS (/usr/local/share and /usr/share at least); its pkg-config file names
# the folder, which is used when it lies under the prefix.
set(KORVANE_COMPLETIONS_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --variable=completionsdir
                          --define-variable=prefix=${CMAKE_INSTALL_PREFIX} bash-completion
                  OUTPUT_VARIABLE completions RESULT_VARIABLE rc ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc EQUAL 0 AND completions MATCHES "^${CMAKE_INSTALL_PREFIX}/(.+)$")
    set(KORVANE_COMPLETIONS_DIR ${CMAKE_MATCH_1})
  endif()
endif()
install(FILES ${KORVANE_PACKAGING}/korvane.bash DESTINATION ${KORVANE_COMPLETIONS_DIR}
        RENAME korvane)

# The menu entry names the installed program and its data folder, and so does the manual page:
# they are written at install time, for the prefix actually installed into (cmake --install
# --prefix, the package's /usr), together with the changelog.
install(CODE "
  set(KORVANE_PACKAGING \"${KORVANE_PACKAGING}\")
  set(KORVANE_STAGE \"${KORVANE_STAGE}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(KORVANE_RELEASE_DATE \"${KORVANE_RELEASE_DATE}\")
  set(KORVANE_MAINTAINER \"${KORVANE_MAINTAINER}\")
  set(KORVANE_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")
  set(KORVANE_DATA_DIR \"${KORVANE_DATA_DIR}\")
  set(KORVANE_APPS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  set(KORVANE_MAN_DIR \"${CMAKE_INSTALL_MANDIR}\")
  set(KORVANE_DOC_DIR \"${KORVANE_DOC_DIR}\")
  include(\"${KORVANE_PACKAGING}/install_generated.cmake\")")

# --- zephra and the layers below it, for other projects ---
set(KORVANE_ZEPHRA_TARGETS korvane_zephra korvane_chart korvane_table korvane_numeric korvane_base)
foreach(target IN LISTS KORVANE_ZEPHRA_TARGETS)
  string(REPLACE "korvane_" "" name ${target})
  # zephra::zephra, zephra::chart, ...
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
endforeach()
install(TARGETS ${KORVANE_ZEPHRA_TARGETS} EXPORT zephraTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/base ${PROJECT_SOURCE_DIR}/numeric ${PROJECT_SOURCE_DIR}/table
                  ${PROJECT_SOURCE_DIR}/chart ${PROJECT_SOURCE_DIR}/zephra
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/korvane
        FILES_MATCHING PATTERN "*.h")
set(KORVANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zephra)
install(EXPORT zephraTargets NAMESPACE zephra:: DESTINATION ${KORVANE_CMAKE_DIR})
configure_package_config_file(${KORVANE_PACKAGING}/zephraConfig.cmake.in
                              ${KORVANE_STAGE}/zephraConfig.cmake
                              INSTALL_DESTINATION ${KORVANE_CMAKE_DIR})
write_basic_package_version_file(${KORVANE_STAGE}/zephraConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${KORVANE_STAGE}/zephraConfig.cmake ${KORVANE_STAGE}/zephraConfigVersion.cmake
        DESTINATION ${KORVANE_CMAKE_DIR})

# The pkg-config file finds the prefix from its own place, so the tree may move.
set(KORVANE_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH KORVANE_PC_TO_PREFIX /prefix/${KORVANE_PC_DIR} /prefix)
string(REGEX REPLACE "/$" "" KORVANE_PC_TO_PREFIX "${KORVANE_PC_TO_PREFIX}")
configure_file(${KORVANE_PACKAGING}/zephra.pc.in ${KORVANE_STAGE}/zephra.pc @ONLY)
install(FILES ${KORVANE_STAGE}/zephra.pc DESTINATION ${KORVANE_PC_DIR})

# --- The Debian package: make deb ---
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "HELMARA")
set(CPACK_PACKAGE_CONTACT "${KORVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "charts from CSV files of air-quality and weather records")
set(CPACK_PACKAGE_DESCRIPTION
    "KORVANE turns a CSV file of measurements, such as air-quality or weather
records, into one chart image: line, point, bar, box, scatter, histogram or
wind rose, typeset and written as JPEG, PNG, SVG or PDF. It has a window for
one chart at a time and a command line for many.
.
The package also holds zephra, its wind-rose chart library for C++, as static
libraries with headers, a CMake package (find_package(zephra)) and a
pkg-config file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install runs with the package's own prefix (into a staging folder through DESTDIR), so
# that the menu entry names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, found by dpkg-shlibdeps, and the chart font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Opening the output folder goes through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# What a project building against zephra needs besides the package.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS
    "cmake, g++, pkg-config, qtbase5-dev, libqt5svg5-dev, libjpeg-dev, libpng-dev")
include(CPack)
