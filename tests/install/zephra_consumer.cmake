# Builds the example program of zephra's guide as another project would, against the installed
# tree alone (a copy of the source, the prefix as the only place to look), then runs it.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE}/examples/zephra_rose_from_csv.cpp DESTINATION ${WORK})
set(ENV{PKG_CONFIG_PATH} ${PREFIX}/${LIBDIR}/pkgconfig)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CONSUMER} -B ${WORK}/build
                        -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${PREFIX}
                        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DZEPHRA_VERSION=${VERSION}
                        -DEXAMPLE=${WORK}/zephra_rose_from_csv.cpp
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring against the installed zephra failed:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build -j2
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building against the installed zephra failed:\n${out}")
endif()
file(GLOB_RECURSE flags ${WORK}/build/*flags.make ${WORK}/build/*link.txt)
foreach(file IN LISTS flags)
  file(READ ${file} text)
  # The prefix and the work folder may lie below the sources (in a build folder there).
  string(REPLACE "${PREFIX}" "" text "${text}")
  string(REPLACE "${WORK}" "" text "${text}")
  string(FIND "${text}" "${SOURCE}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${file} reaches into the source or build tree:\n${text}")
  endif()
endforeach()
foreach(program rose_cmake rose_pkgconfig)
  execute_process(COMMAND ${WORK}/build/${program} ${SOURCE}/examples/wind_hourly.csv
                          ${WORK}/${program}.jpg
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${program} failed (${rc}): ${err}")
  endif()
  file(READ ${WORK}/${program}.jpg magic LIMIT 3 HEX)
  if(NOT magic STREQUAL "ffd8ff")
    message(FATAL_ERROR "${program} wrote no JPEG image")
  endif()
endforeach()
