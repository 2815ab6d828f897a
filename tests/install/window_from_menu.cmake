# Starts the installed window as the menu entry says, on the offscreen platform: the program
# of its Exec line with --window and a CSV file, in the folder of its Path line. That folder
# must hold the window's three images, the very ones of the sources; the window must start and
# keep running (it is stopped after a few seconds) without a word on standard error.
file(STRINGS ${PREFIX}/share/applications/korvane.desktop exec REGEX "^Exec=")
file(STRINGS ${PREFIX}/share/applications/korvane.desktop path REGEX "^Path=")
string(REGEX REPLACE "^Exec=([^ ]+) .*$" "\\1" program "${exec}")
string(REGEX REPLACE "^Path=" "" folder "${path}")
if(NOT EXISTS "${program}" OR NOT IS_DIRECTORY "${folder}")
  message(FATAL_ERROR "the menu entry names no installed program or folder: ${exec}, ${path}")
endif()
foreach(image M_logo.png HELMARA_logo_plot.png DropDown_logo.png)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${folder}/img/${image}
                          ${SOURCE}/img/${image} RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${folder}/img/${image} is missing or not the window's image")
  endif()
endforeach()

execute_process(COMMAND timeout -s TERM 4 ${program} --window ${SOURCE}/examples/stations.csv
                WORKING_DIRECTORY ${folder} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 124)
  message(FATAL_ERROR "the window did not keep running (exit ${rc}): ${out}${err}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "the window wrote on standard error: ${err}")
endif()
