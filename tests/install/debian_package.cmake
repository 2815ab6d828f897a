# Makes the Debian package as `make deb` does and checks it: its version, that it depends on
# the runtime libraries and the font but on no build tool, the files it holds (under /usr, none
# under /usr/local), and a menu entry that names /usr.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND cpack -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB deb ${WORK}/korvane_${VERSION}_*.deb)
if(NOT rc EQUAL 0 OR NOT deb)
  message(FATAL_ERROR "cpack made no korvane_${VERSION}_*.deb (${rc}):\n${out}")
endif()

execute_process(COMMAND dpkg-deb -f ${deb} Version OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT version STREQUAL VERSION)
  message(FATAL_ERROR "the package's version is '${version}', not ${VERSION}")
endif()
execute_process(COMMAND dpkg-deb -f ${deb} Depends OUTPUT_VARIABLE depends
                OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(needed fonts-dejavu-core libqt5core5a libqt5gui5 libqt5widgets5 libqt5svg5
        libjpeg62-turbo libpng16-16)
  if(NOT depends MATCHES "(^|, )${needed}( |,|$)")
    message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
  endif()
endforeach()
if(depends MATCHES "-dev( |,|$)|(^|, )(cmake|g\\+\\+|gcc|make|pkg-config)( |,|$)")
  message(FATAL_ERROR "the package depends on a build tool: ${depends}")
endif()

execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE listing)
foreach(file usr/bin/korvane usr/share/applications/korvane.desktop
        usr/share/korvane/img/M_logo.png usr/share/korvane/img/HELMARA_logo_plot.png
        usr/share/korvane/img/DropDown_logo.png usr/share/icons/hicolor/48x48/apps/korvane.png
        usr/share/man/man1/korvane.1.gz usr/share/bash-completion/completions/korvane
        usr/share/doc/korvane/copyright usr/share/doc/korvane/changelog.gz
        usr/include/korvane/zephra/zephra.h usr/${LIBDIR}/libkorvane_zephra.a
        usr/${LIBDIR}/cmake/zephra/zephraConfig.cmake usr/${LIBDIR}/pkgconfig/zephra.pc)
  string(FIND "${listing}" " ./${file}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks /${file}")
  endif()
endforeach()
if(listing MATCHES " \\./usr/local/")
  message(FATAL_ERROR "the package puts files under /usr/local")
endif()

file(MAKE_DIRECTORY ${WORK}/tree)
execute_process(COMMAND dpkg-deb -x ${deb} ${WORK}/tree RESULT_VARIABLE rc)
file(READ ${WORK}/tree/usr/share/applications/korvane.desktop entry)
foreach(line "Exec=/usr/bin/korvane --window %f" "Path=/usr/share/korvane")
  string(FIND "${entry}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package's menu entry lacks ${line}:\n${entry}")
  endif()
endforeach()
