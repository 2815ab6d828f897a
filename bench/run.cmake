# Run layer: the chart pipeline of a run (read, reshape, draw, save) without the window.
add_executable(bench_run ${CMAKE_CURRENT_LIST_DIR}/bench_run.cpp)
target_link_libraries(bench_run PRIVATE korvane::run Qt5::Gui)

# The WindRose run: 1e6 rows at 100 dpi against reading, 1e5 rows at 3000 dpi against encoding.
add_executable(bench_windrose ${CMAKE_CURRENT_LIST_DIR}/bench_windrose.cpp)
target_link_libraries(bench_windrose PRIVATE korvane::run Qt5::Gui)

# The layout cases (many series, long names, extreme sizes) drawn through the run's chart step.
add_executable(gallery_layout ${CMAKE_CURRENT_LIST_DIR}/gallery_layout.cpp)
target_link_libraries(gallery_layout PRIVATE korvane::run Qt5::Gui)

# A Line chart at 20 x 20 in and 3000 dpi against encoding a plain image of that size alone.
add_executable(bench_large_line ${CMAKE_CURRENT_LIST_DIR}/bench_large_line.cpp)
target_link_libraries(bench_large_line PRIVATE korvane::run Qt5::Gui)
