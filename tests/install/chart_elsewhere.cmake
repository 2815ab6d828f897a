# The installed program charts a sample from a folder that is neither the build's nor the
# install's: it needs nothing beside itself.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/examples/wind_hourly.csv DESTINATION ${WORK})
execute_process(COMMAND ${PREFIX}/bin/korvane wind_hourly.csv --kind WindRose --quiet
                        -o rose.png
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE said)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed korvane failed (${rc}): ${said}")
endif()
file(READ ${WORK}/rose.png magic LIMIT 4 HEX)
if(NOT magic STREQUAL "89504e47")
  message(FATAL_ERROR "${WORK}/rose.png is not a PNG image")
endif()
